#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class MediaPlayer;
class Prompt;
class RecordStore;
class SentenceMatcher;
class SettingsStore;
struct ProgramState;

// A candidate of the chooser. Extended mode: a lesson sentence with its recording's full path
// and its times as text. Dictionary mode: a dictionary sentence with its recording relative to
// the main voice folder and no times.
struct ChooserCandidate
{
    QString sentence;
    QString recording;
    QString starttime;
    QString endtime;
};

// What "选择" gives the word editor: the texts of its sentence, sentence-voice, start and end
// boxes.
struct ChosenSentence
{
    QString sentence;
    QString recording;
    QString starttime;
    QString endtime;
};

// The chooser window as the logic sees it: it shows what the logic tells it and reports the
// user's actions to the logic.
class SentenceChooserView
{
public:
    virtual ~SentenceChooserView() = default;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setSearchText(const QString &text) = 0;
    virtual QString searchText() const = 0;
    // Replaces the list's lines; none is current afterwards.
    virtual void setCandidates(const QStringList &sentences) = 0;
    virtual void setVoiceFile(const QString &path) = 0;
    // Dictionary mode hides the search controls and the match boxes and lengthens the list.
    virtual void setDictionaryLayout(bool dictionary) = 0;
    // The three match boxes: "Fuzzy Search", "KeyWord Match" (checked, enabled) and
    // "Fuzzy Search for Phrase ".
    virtual void showMatchBoxes(bool fuzzy, bool keyWord, bool keyWordEnabled, bool phraseFuzzy)
        = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
};

// The sentence chooser: picks a word's example sentence by hand from the lesson sentences the
// lesson filter searches (extended mode) or from the word's dictionary sentences (dictionary
// mode), plays a candidate's recording and hands the choice back through `chosen`.
class SentenceChooser final : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Extended, Dictionary };

    static constexpr int StopMilliseconds = 200;

    // `player` may be null: "T" then plays nothing.
    SentenceChooser(RecordStore &library, const ProgramState &state, SettingsStore &settings,
        Prompt &prompt, SentenceMatcher &matcher, MediaPlayer *player, QObject *parent = nullptr);

    void setView(SentenceChooserView *view) { m_view = view; }

    // The ways in. False when the window did not open: the library is not in use, it holds no
    // sentence for the mode (the user has been told) or the store failed.
    bool openExtended(const QString &word);
    bool openDictionary(const QString &word);

    // "NewSearch" and Enter in the search box.
    void newSearch();
    // A click on a row (-1: none).
    void selectRow(int row);
    // "T".
    void play();
    // The stop timer's tick; public so that tests can drive it.
    void stopTick();
    // "选择".
    void choose();
    void rowDoubleClicked(int row);
    // The user closed the window: a way out that writes nothing.
    void windowClosed();

    // The match boxes as clicked; each writes its setting.
    void fuzzyClicked(bool checked);
    void keyWordClicked(bool checked);
    void phraseFuzzyClicked(bool checked);

    bool isOpen() const { return m_open; }
    Mode mode() const { return m_mode; }
    const QList<ChooserCandidate> &candidates() const { return m_candidates; }
    int currentRow() const { return m_currentRow; }
    QString voiceFile() const { return m_voiceFile; }
    bool stopTimerActive() const { return m_stopTimer.isActive(); }

    // The choice of "选择" and of a double-click, before the window closes.
    std::function<void(const ChosenSentence &)> chosen;
    // The window has opened (true) or closed (false): the main window is disabled while it shows.
    std::function<void(bool)> showingChanged;
    // "Set": the lesson scope window's turn.
    std::function<void()> lessonScopeRequested;

private:
    bool fillExtended(const QString &phrase);
    // The list's lines: the candidates' sentences.
    QStringList candidateSentences() const;
    void showMatchBoxes();
    void setVoiceFile(const QString &path);
    void show(const QString &word, const QString &modeText);
    void close();
    void reportFailure() const;

    RecordStore &m_library;
    const ProgramState &m_state;
    SettingsStore &m_settings;
    Prompt &m_prompt;
    SentenceMatcher &m_matcher;
    MediaPlayer *m_player;
    SentenceChooserView *m_view = nullptr;

    bool m_open = false;
    Mode m_mode = Mode::Extended;
    QList<ChooserCandidate> m_candidates;
    int m_currentRow = -1;
    QString m_voiceFile;
    QTimer m_stopTimer;
};
