#pragma once

#include "sentences/LibraryRecords.h"
#include "sentences/SentenceMatching.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The searchable sentences of the library, read once, with an index that finds for a phrase
// the same first match as `search` walking SentenceQuery row by row, without testing every row.
//
// A run is a maximal stretch of letters A-Z in an upper-cased sentence; the index maps each
// distinct run to the sentences that hold it. What `search` accepts always leaves traces in the
// runs, so only the sentences with those traces are candidates, and they are tested with the
// real matcher in table order:
// - The key word occurs in every accepted sentence (the exact test finds the whole phrase, the
//   fuzzy test needs the key word). A key word of letters A-Z lies inside one run.
// - A single word is accepted only where its first occurrence touches a boundary: a run then
//   begins or ends with it.
// - In a phrase (without the keyword rule), another word must be whole at its first occurrence,
//   or the whole phrase must occur, words and all: some run then equals another word.
// Key words with other characters, and the empty key word, are tested against every sentence.
class SentenceIndex final
{
public:
    explicit SentenceIndex(QList<SentenceRecord> sentences);

    struct Match
    {
        qsizetype row; // position in table order
        qint16 matchClass;
    };
    // The first sentence in table order that the phrase matches under `rules`.
    std::optional<Match> firstMatch(const SearchPhrase &phrase, const MatchRules &rules) const;

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const SentenceRecord &row(qsizetype position) const { return m_rows.at(position); }

private:
    using Postings = std::vector<int>; // sentence positions, ascending

    std::optional<Match> scanAll(const SearchPhrase &phrase, const MatchRules &rules) const;
    // The postings of the runs that contain `word`; with `atEdge` only of those that begin or
    // end with it.
    std::vector<const Postings *> postingsContaining(const QString &word, bool atEdge) const;
    // The postings of the runs equal to the words of the phrase other than its key word; none
    // when a word is not made of letters A-Z alone.
    std::optional<std::vector<const Postings *>> postingsOfOtherWords(
        const SearchPhrase &phrase) const;
    std::optional<Match> firstOf(const std::vector<const Postings *> &lists,
        const SearchPhrase &phrase, const MatchRules &rules) const;
    std::optional<Match> test(
        qsizetype row, const SearchPhrase &phrase, const MatchRules &rules) const;

    QList<SentenceRecord> m_rows;
    std::vector<QString> m_matchCase; // each sentence in matchCase()
    std::vector<QString> m_runs; // distinct letter runs
    QHash<QString, int> m_runIds; // position in m_runs
    std::vector<Postings> m_postings; // parallel to m_runs
    // Every suffix of every run, as (run, start), sorted by the suffix's text: the runs that
    // contain a key word are those with a suffix that begins with it.
    std::vector<std::pair<int, int>> m_suffixes;
};
