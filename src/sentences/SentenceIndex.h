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
// Every sentence `search` accepts holds the phrase's upper-cased key word somewhere (the exact
// test finds the whole phrase, of which the key word is a part; the fuzzy test needs the key
// word found). A key word of letters A-Z alone then lies inside one maximal run of such
// letters of the upper-cased sentence. The index maps each distinct run to the sentences that
// hold it; the sentences of the runs that contain the key word are the only candidates, and
// they are tested with the real matcher in table order. Key words with other characters, and
// the empty key word, are tested against every sentence.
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
    std::vector<const Postings *> postingsContaining(const QString &keyWord) const;
    std::optional<Match> test(qsizetype row, const SearchPhrase &phrase,
                              const MatchRules &rules) const;

    QList<SentenceRecord> m_rows;
    std::vector<QString> m_matchCase; // each sentence in matchCase()
    std::vector<QString> m_runs;      // distinct letter runs
    std::vector<Postings> m_postings; // parallel to m_runs
    // Every suffix of every run, as (run, start), sorted by the suffix's text: the runs that
    // contain a key word are those with a suffix that begins with it.
    std::vector<std::pair<int, int>> m_suffixes;
};
