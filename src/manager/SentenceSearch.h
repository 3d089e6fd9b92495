#pragma once

#include "manager/EntryList.h"
#include "manager/SentenceBoxes.h"
#include "manager/SentencePlayback.h"
#include "sentences/SentenceMatching.h"

#include <QList>
#include <QObject>
#include <QString>

class MediaPlayer;
class Prompt;
class RecordStore;
struct LessonFilter;

namespace quorlen {

// A line of the result list: "id : sentence", with what the edit area and "T" need.
struct SearchRow
{
    qint32 id = 0;
    QString sentence;
    QString starttime;
    QString endtime;
    QString file;

    QString line() const;
};

// The sentence search: finds library sentences by a word or phrase, plays them, corrects their
// text and times and deletes them. It lists either the matches among the sentences of the
// searched lessons (`search2`), or every sentence of the library with the current line moving
// from match to match (`FindInList`).
class SentenceSearch final : public QObject
{
    Q_OBJECT
public:
    // `player` may be null: "T" then plays nothing. `filter` is the program's lesson filter,
    // which the lesson scope window rebuilds.
    SentenceSearch(RecordStore &library, const LessonFilter &filter, Prompt &prompt,
        MediaPlayer *player, QObject *parent = nullptr);

    EntryList &results() { return m_results; }
    const QList<SearchRow> &rows() const { return m_rows; }
    const SentenceBoxes &boxes() const { return m_boxes; }
    SentencePlayback &playback() { return m_playback; }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text) { m_searchText = text; }
    // The match boxes, unchecked at start and never stored. "KeyWord Match" is enabled only
    // while "Fuzzy Search" is checked; its check mark stays and `search2` obeys it regardless.
    const Search2Boxes &matchBoxes() const { return m_matchBoxes; }
    void setFuzzySearch(bool checked) { m_matchBoxes.fuzzySearch = checked; }
    void setKeyWordMatch(bool checked) { m_matchBoxes.keyWordMatch = checked; }
    void setFuzzySearchForPhrase(bool checked) { m_matchBoxes.fuzzySearchForPhrase = checked; }
    bool keyWordMatchEnabled() const { return m_matchBoxes.fuzzySearch; }
    // "Display Match Sentence only ", checked at start.
    bool displayMatchOnly() const { return m_displayMatchOnly; }

    // The window opens afresh: an empty search text, the match boxes as at start, an empty edit
    // area, and a first "New Search", which lists every sentence of the searched lessons.
    void open();
    // The window closes: playing stops.
    void close();
    bool isOpen() const { return m_open; }

    // "New Search", and Enter in the search box.
    void newSearch();
    // "Search Next".
    void searchNext();
    // The match-only box was clicked: unchecked lists every sentence of the library.
    void setDisplayMatchOnly(bool checked);
    // Makes current the first line from `firstRow` on that matches the search text; the
    // current line stays when none does.
    void FindInList(int firstRow);

    void chooseRow(int index);
    // The user typed into the edit area.
    void setBoxes(const SentenceBoxes &boxes);
    // "T", and a double-click on a line (which chooses it first).
    void play();
    void playRow(int index);
    // "Modify".
    void modify();
    // "Del （Ctrl+X）" asks first; Ctrl+X in the window does not.
    void deleteSentence();
    void deleteSentenceWithoutAsking();

Q_SIGNALS:
    // The edit area shows other texts.
    void boxesChanged();

private:
    void setRows(const QList<SearchRow> &rows);
    bool lineMatches(const QString &line, const QString &exact, const SearchPhrase &phrase) const;
    void reportFailure() const;

    RecordStore &m_library;
    const LessonFilter &m_filter;
    Prompt &m_prompt;
    SentencePlayback m_playback;
    EntryList m_results;
    QList<SearchRow> m_rows;
    SentenceBoxes m_boxes;
    QString m_searchText;
    Search2Boxes m_matchBoxes;
    bool m_displayMatchOnly = true;
    bool m_open = false;
};

} // namespace quorlen
