#pragma once

#include <QString>
#include <QStringList>

// The sentence matching shared by Brisvane's `search` and Quorlen's `search2`: plain text
// matching on upper-cased text, with word boundaries where a character is not a letter A-Z/a-z.

// Match classes: exact, and none. A fuzzy match has found + 10 x others (found + 5 under the
// keyword rule).
constexpr qint16 ExactMatchClass = 1000;
constexpr qint16 NoMatchClass = 0;

// The case both sides of a match are compared in.
QString matchCase(const QString &text);

// `fullword`: 0, 1 or 2 boundaries around `word` at the 1-based `position` in `sentence`
// (0: the word is absent).
int fullword(qsizetype position, const QString &sentence, const QString &word);

// 1-based position of the first `word` in `text`, 0 when absent. An empty word stands at 1 of
// any text but the empty one.
qsizetype firstPosition(const QString &text, const QString &word);

// What opens the fuzzy test and the keyword rule. Each matcher fills it from its own boxes.
struct MatchRules
{
    // The fuzzy test runs for every phrase.
    bool fuzzyForEveryPhrase = true;
    // The fuzzy test runs for phrases of two or more words.
    bool fuzzyForPhrases = true;
    // The key word alone, as a whole word, counts as half another whole word.
    bool keywordRule = false;
    // The key word and one other whole word suffice, whatever the word count.
    bool keywordClause = false;
};

// A search phrase taken apart once for many sentences: `MatchWords`, the split count n, the
// key word and the word-count threshold T.
class SearchPhrase final
{
public:
    static constexpr int MaxSpaces = 101;

    explicit SearchPhrase(const QString &phrase);

    // The class of the match, NoMatchClass when the sentence is no example of the phrase.
    // `sentence` must be in matchCase().
    qint16 match(const QString &sentence, const MatchRules &rules) const;

    const QString &phrase() const { return m_phrase; }
    // Entries 0 to n; the last is empty when the split stopped at the space limit.
    const QStringList &MatchWords() const { return m_words; }
    int splitCount() const { return m_splitCount; }
    int keyWordPosition() const { return m_keyWord; }
    const QString &keyWord() const { return m_words.at(m_keyWord); }
    int threshold() const { return m_threshold; }

private:
    QString m_phrase; // in matchCase()
    QStringList m_words;
    int m_splitCount = 0;
    int m_keyWord = 0;
    int m_threshold = 2;
};

// The boxes of Quorlen's search window that steer `search2`.
struct Search2Boxes
{
    bool fuzzySearch = false;
    bool fuzzySearchForPhrase = false;
    bool keyWordMatch = false;
};

// `search2`: 1 when `sentence` is an example of `phrase` under the search window's boxes, else 0.
int search2(const QString &sentence, const QString &phrase, const Search2Boxes &boxes);
