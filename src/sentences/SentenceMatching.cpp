/*
 * Decides whether a sentence is an example of a search phrase, comparing upper-cased text.
 * SearchPhrase splits the phrase once into space-separated words, picks the longest as key word
 * and sets a word-count threshold. match then tries an exact whole-phrase hit before the fuzzy
 * word count, whose switches MatchRules carries. search2 fills those switches from the search
 * window's boxes.
 */
#include "sentences/SentenceMatching.h"

namespace {

bool isLetter(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

// Trims blanks the way the split does: spaces only, tabs and other white space stay.
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

int thresholdFor(int splitCount)
{
    if (splitCount <= 4)
        return 2;
    if (splitCount <= 6)
        return 3;
    if (splitCount <= 12)
        return 4;
    return 5;
}

} // namespace

QString matchCase(const QString &text)
{
    return text.toUpper();
}

int fullword(qsizetype position, const QString &sentence, const QString &word)
{
    if (position <= 0)
        return 0;
    // The left boundary is the sentence start or a non-letter at index position - 2, just before
    // the word; in "A CAT" with "CAT" at 3, index 1 is a space, so left is 1.
    const int left = position == 1 || !isLetter(sentence.at(position - 2)) ? 1 : 0;
    const qsizetype after = position + word.size(); // 1-based
    // after > size means the word ends the sentence; for "A CAT", after is 6 > 5, so right is 1
    // and the total 2.
    const int right = after > sentence.size() || !isLetter(sentence.at(after - 1)) ? 1 : 0;
    return left + right;
}

qsizetype firstPosition(const QString &text, const QString &word)
{
    if (text.isEmpty())
        return 0;
    if (word.isEmpty())
        return 1;
    return text.indexOf(word) + 1;
}

SearchPhrase::SearchPhrase(const QString &phrase)
    : m_phrase(matchCase(phrase))
{
    QString rest = m_phrase;
    qsizetype longest = 0;
    if (!rest.isEmpty()) {
        for (int i = 0; i < MaxSpaces; ++i) {
            const qsizetype space = rest.indexOf(u' ');
            if (space < 0) {
                m_words.append(rest);
                if (rest.size() > longest)
                    m_keyWord = i;
                break;
            }
            const QString entry = trimSpaces(rest.left(space));
            rest = trimSpaces(rest.mid(space + 1));
            ++m_splitCount;
            m_words.append(entry);
            if (entry.size() > longest) {
                longest = entry.size();
                m_keyWord = i;
            }
        }
    }
    // An empty phrase, or one whose split ended at the space limit, has an empty last entry:
    // what follows the last space counted is lost.
    if (m_words.size() == m_splitCount)
        m_words.append(QString());
    // For "THE BIG ELEPHANT": n is 2, the key word is ELEPHANT (entry 2) and the threshold is 2.
    m_threshold = thresholdFor(m_splitCount);
}

qint16 SearchPhrase::match(const QString &sentence, const MatchRules &rules) const
{
    if (!m_phrase.isEmpty()) {
        // Only the first occurrence of the whole phrase counts.
        if (fullword(firstPosition(sentence, m_phrase), sentence, m_phrase) == 2)
            return ExactMatchClass;
    }
    // Fuzzy matching runs for any phrase, or under fuzzyForPhrases only for phrases of several
    // words (n > 0); otherwise only the exact hit counts.
    if (!rules.fuzzyForEveryPhrase && !(rules.fuzzyForPhrases && m_splitCount > 0))
        return NoMatchClass;

    int found = 0;
    int othersTimesTen = 0;
    bool keyFound = false;
    int keyGrade = 0;
    for (int i = 0; i <= m_splitCount; ++i) {
        const QString &entry = m_words.at(i);
        const qsizetype position = firstPosition(sentence, entry);
        if (position == 0)
            continue;
        ++found;
        if (i == m_keyWord) {
            keyFound = true;
            keyGrade = fullword(position, sentence, entry);
        } else if (fullword(position, sentence, entry) == 2) {
            othersTimesTen += 10;
        }
    }
    if (rules.keywordRule && keyGrade == 2 && othersTimesTen == 0)
        othersTimesTen = 5;

    // A one-word phrase passes when its word appears with at least one boundary. Otherwise the key
    // word must appear with another whole word (or the keyword rule's 5), plus the keyword clause
    // or enough found words. For "THE BIG ELEPHANT" in "AN ELEPHANT IS BIG": BIG and ELEPHANT are
    // found, others give 10, and found 2 >= T 2, so the class is 12.
    const bool accepted = (keyGrade > 0 && m_splitCount == 0)
        || (othersTimesTen > 0 && keyFound
            && (rules.keywordClause || (m_splitCount == 0 && found == 1) || found >= m_threshold));
    // othersTimesTen already holds 10 x others, so the class is a whole number.
    return accepted ? qint16(found + othersTimesTen) : NoMatchClass;
}

int search2(const QString &sentence, const QString &phrase, const Search2Boxes &boxes)
{
    MatchRules rules;
    rules.fuzzyForEveryPhrase = boxes.fuzzySearch;
    rules.fuzzyForPhrases = boxes.fuzzySearchForPhrase;
    rules.keywordRule = boxes.keyWordMatch;
    rules.keywordClause = boxes.keyWordMatch;
    return SearchPhrase(phrase).match(matchCase(sentence), rules) != NoMatchClass ? 1 : 0;
}
