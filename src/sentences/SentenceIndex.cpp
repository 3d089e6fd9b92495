/*
 * Builds, from the sentences in table order, the match-case text of each, the distinct A-Z runs
 * with the rows that hold them, and a sorted table of every suffix of every run. firstMatch picks
 * candidate rows from that index: runs containing the key word, runs equal to the other words when
 * those hold fewer rows, or all rows when the key word has other characters. firstOf walks the
 * chosen postings in ascending row order and test runs the real matcher, so the first hit is the
 * first in table order.
 */
#include "sentences/SentenceIndex.h"

#include <algorithm>
#include <queue>

namespace {

bool isUpperLetter(QChar c)
{
    // Only ASCII capitals count; lower case and accented letters end a run.
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

bool onlyUpperLetters(const QString &text)
{
    // The empty text is excluded, so an empty key word falls back to scanning every row.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isUpperLetter);
}

} // namespace

SentenceIndex::SentenceIndex(QList<SentenceRecord> sentences)
    : m_rows(std::move(sentences))
{
    m_matchCase.reserve(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        m_matchCase.push_back(matchCase(m_rows.at(row).sentence));
        // Runs are cut from the stored match-case text, the same text test later gives the
        // matcher.
        const QString &text = m_matchCase.back();
        const qsizetype length = text.size();
        // Example: a match-case text "I'M OK" yields the runs "I", "M" and "OK".
        for (qsizetype i = 0; i < length;) {
            if (!isUpperLetter(text.at(i))) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < length && isUpperLetter(text.at(end)))
                ++end;
            const QString run = text.mid(i, end - i);
            auto found = m_runIds.constFind(run);
            if (found == m_runIds.cend()) {
                // A new run's id is its position in m_runs, and m_postings grows in step so the
                // two stay parallel.
                found = m_runIds.insert(run, int(m_runs.size()));
                m_runs.push_back(run);
                m_postings.emplace_back();
            }
            Postings &postings = m_postings[std::size_t(*found)];
            // Rows are walked in ascending order, so comparing with the last entry is enough to
            // list a row that repeats a run, as in "NO NO", once.
            if (postings.empty() || postings.back() != int(row))
                postings.push_back(int(row));
            i = end;
        }
    }

    for (int run = 0; run < int(m_runs.size()); ++run) {
        for (int start = 0; start < int(m_runs[std::size_t(run)].size()); ++start)
            m_suffixes.emplace_back(run, start);
    }
    const auto suffix = [this](const std::pair<int, int> &entry) {
        return QStringView(m_runs[std::size_t(entry.first)]).sliced(entry.second);
    };
    // Sorting by text puts every suffix that begins with a given word in one contiguous stretch,
    // found by a binary search.
    std::sort(m_suffixes.begin(), m_suffixes.end(),
        [&suffix](const auto &a, const auto &b) { return suffix(a) < suffix(b); });
}

std::vector<const SentenceIndex::Postings *> SentenceIndex::postingsContaining(
    const QString &word, bool atEdge) const
{
    const auto suffix = [this](const std::pair<int, int> &entry) {
        return QStringView(m_runs[std::size_t(entry.first)]).sliced(entry.second);
    };
    const QStringView key(word);
    // lower_bound lands on the first suffix not less than the word; those that begin with it
    // follow directly.
    auto it = std::lower_bound(m_suffixes.cbegin(), m_suffixes.cend(), key,
        [&suffix](const auto &entry, QStringView wanted) { return suffix(entry) < wanted; });
    std::vector<int> runs;
    for (; it != m_suffixes.cend() && suffix(*it).startsWith(key); ++it) {
        // Start 0 means the run begins with the word; equal lengths mean the suffix is the word,
        // so the run ends with it. For run "BOOKS" and word "OOK", suffix "OOKS" fails both.
        if (!atEdge || it->second == 0 || suffix(*it).size() == key.size())
            runs.push_back(it->first);
    }
    std::sort(runs.begin(), runs.end());
    // One run can give several matching suffixes, as "ABAB" does for "AB", so runs are made unique
    // before their postings are taken.
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());

    std::vector<const Postings *> postings;
    postings.reserve(runs.size());
    for (const int run : runs)
        postings.push_back(&m_postings[std::size_t(run)]);
    return postings;
}

std::optional<std::vector<const SentenceIndex::Postings *>> SentenceIndex::postingsOfOtherWords(
    const SearchPhrase &phrase) const
{
    std::vector<int> runs;
    // A phrase has splitCount()+1 words, hence the <=.
    for (int i = 0; i <= phrase.splitCount(); ++i) {
        if (i == phrase.keyWordPosition())
            continue;
        const QString &word = phrase.MatchWords().at(i);
        // One word outside A-Z makes this narrowing unusable, and the caller keeps the key word's
        // lists.
        if (!onlyUpperLetters(word))
            return std::nullopt;
        // A word equal to no run adds no list; when no word has one, the result is empty and
        // firstOf finds nothing.
        if (const auto run = m_runIds.constFind(word); run != m_runIds.cend())
            runs.push_back(*run);
    }
    std::sort(runs.begin(), runs.end());
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    std::vector<const Postings *> postings;
    for (const int run : runs)
        postings.push_back(&m_postings[std::size_t(run)]);
    return postings;
}

std::optional<SentenceIndex::Match> SentenceIndex::test(
    qsizetype row, const SearchPhrase &phrase, const MatchRules &rules) const
{
    const qint16 matchClass = phrase.match(m_matchCase[std::size_t(row)], rules);
    // NoMatchClass is the matcher's answer for a rejected sentence.
    if (matchClass == NoMatchClass)
        return std::nullopt;
    return Match { row, matchClass };
}

std::optional<SentenceIndex::Match> SentenceIndex::scanAll(
    const SearchPhrase &phrase, const MatchRules &rules) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (std::optional<Match> match = test(row, phrase, rules))
            return match;
    }
    return std::nullopt;
}

std::optional<SentenceIndex::Match> SentenceIndex::firstMatch(
    const SearchPhrase &phrase, const MatchRules &rules) const
{
    // Key words outside A-Z, and the empty one, cannot be looked up in runs.
    if (!onlyUpperLetters(phrase.keyWord()))
        return scanAll(phrase, rules);
    // A one-word phrase needs a run that begins or ends with the word.
    if (phrase.splitCount() == 0)
        return firstOf(postingsContaining(phrase.keyWord(), true), phrase, rules);

    std::vector<const Postings *> lists = postingsContaining(phrase.keyWord(), false);
    // Either condition alone narrows the candidates down; the fewer of them are tested.
    if (!rules.keywordRule) {
        if (std::optional<std::vector<const Postings *>> others = postingsOfOtherWords(phrase)) {
            const auto total = [](const std::vector<const Postings *> &postings) {
                std::size_t sum = 0;
                for (const Postings *list : postings)
                    sum += list->size();
                return sum;
            };
            // Totals compare by rows listed: other words with 3 and 40 rows beat a key word with
            // 100.
            if (total(*others) < total(lists))
                lists = std::move(*others);
        }
    }
    return firstOf(lists, phrase, rules);
}

std::optional<SentenceIndex::Match> SentenceIndex::firstOf(
    const std::vector<const Postings *> &lists, const SearchPhrase &phrase,
    const MatchRules &rules) const
{
    // One list is already in row order and needs no merge.
    if (lists.size() == 1) {
        for (const int row : *lists.front()) {
            if (std::optional<Match> match = test(row, phrase, rules))
                return match;
        }
        return std::nullopt;
    }

    // The candidates of several runs, merged into table order as they are needed: a common word
    // usually matches early, long before the lists are used up.
    using Head = std::pair<int, std::size_t>; // (row, list), smallest row first
    std::vector<std::size_t> next(lists.size(), 0);
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    for (std::size_t list = 0; list < lists.size(); ++list)
        heads.emplace((*lists[list])[0], list);
    // The heap yields rows in ascending order, so a row held by several lists comes out
    // consecutively and comparing with the last tested row skips its repeats.
    int tested = -1;
    while (!heads.empty()) {
        const auto [row, list] = heads.top();
        heads.pop();
        // Each list's next row enters the heap only when its previous one leaves.
        if (++next[list] < lists[list]->size())
            heads.emplace((*lists[list])[next[list]], list);
        if (row == tested)
            continue;
        tested = row;
        if (std::optional<Match> match = test(row, phrase, rules))
            return match;
    }
    // No lists, or no accepted row, means no match.
    return std::nullopt;
}
