#pragma once

#include "audio/BatchRunDisplay.h"
#include "shell/EditorWidgets.h"
#include "shell/Session.h"
#include "shell/SentenceLookup.h"
#include "shell/WordListWindow.h"
#include "voice/SettingsCatalogue.h"

#include <QHash>
#include <QWidget>

#include <memory>

class ListWidgetView;
class MeaningPopup;
class MeaningPopupPanel;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QtMediaPlayer;
class QtSoundOutput;
class MediaPlayer;
class BatchRun;
struct AudioWorkContext;
class WavClips;
class WordWorkspace;

// Brisvane's main window: the word list on the left, the word editor on the right, the batch
// controls at the bottom. It wires its widgets to the session, the live settings and the word
// list logic; the work itself is done by the logic classes. Controls carry the names the rest
// of the program knows them by (List1, Text1, Command6, ...) as object names.
class Form1 final : public QWidget,
                    public SessionSteps,
                    public WordListWindow,
                    public BatchRunDisplay
{
    Q_OBJECT
public:
    explicit Form1(Session &session, QWidget *parent = nullptr);
    ~Form1() override;

    // Starts the fade-in and runs the start-up steps; false when the program must end.
    bool start();

    Session &session() { return m_session; }
    // The player of the voice previews and sentence choosers.
    MediaPlayer &previewPlayer();
    QCheckBox *optionBox(Setting setting) const;
    WordWorkspace &words() { return *m_words; }
    MeaningPopup &meaningPopup() { return *m_popup; }

    // SessionSteps
    void setPreviewVolume(int percent) override;
    void loadSettingsWindow() override;
    void enableLibraryControls(bool enabled) override;
    void setMainVoiceFolderBox(const QString &folder) override;
    void buildLessonFilter() override;
    void enableMemoryAidControls(bool enabled) override;
    void listword() override;
    void setOutputFolder(const QString &folder) override;
    void createSpeechVoice() override;
    bool showFirstWord() override;
    void savecheck() override;

    // WordListWindow
    void setImportControlsEnabled(bool enabled) override;
    void setExportControlsEnabled(bool enabled) override;
    void showImportPanel() override;
    void hideImportPanel() override;
    void setImportCaption(const QString &caption) override;
    void setImportWord(const QString &word) override;
    void setImportProgressVisible(bool visible) override;
    // Shared by the word list's long operations and the batch run: a close asked for meanwhile
    // makes them stop at their next step.
    void processEvents() override;
    bool stopRequested() const override { return m_closeRequested; }
    void hideMeaningPopup() override;
    void endHintAndKeyboardPopup() override;
    void hideListHint() override;
    void setListBusy(bool busy) override;
    void openExtendedSentenceChooser() override;

    // BatchRunDisplay
    void setRunning(bool running) override;
    void setCountText(const QString &text) override;
    void setStatusText(const QString &text) override;
    void setWordProgress(int percent) override;
    void setOverallProgress(int percent) override;

Q_SIGNALS:
    // The exit steps have run; the program ends now.
    void exited();
    // Double-click or Enter in the word list: the extended sentence chooser's turn.
    void extendedSentenceChooserRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QCheckBox *addOption(const QString &caption, Setting setting);
    void bindOptions();
    void bindWordList();
    void showSetting(Setting setting);
    void fadeStep();
    void listKeyReleased(int key);
    void runBatch();
    // Runs a long operation that handles events meanwhile; a close asked for during it takes
    // effect once it is over.
    template <typename Work> void runLong(Work work);
    void setControlsEnabled(const QList<QWidget *> &controls, bool enabled,
                            QHash<QWidget *, bool> *before);

    Session &m_session;
    QtMediaPlayer *m_player = nullptr;
    QtSoundOutput *m_soundOutput = nullptr;
    QTimer *m_fadeTimer = nullptr;
    int m_opacity = 150;

    QListWidget *m_list = nullptr;
    QFrame *m_importPanel = nullptr;
    QLabel *m_importCaption = nullptr;
    QLabel *m_importWord = nullptr;
    QProgressBar *m_importProgress = nullptr;
    QLineEdit *m_word = nullptr;
    QLineEdit *m_meaning = nullptr;
    QPlainTextEdit *m_memoryAids = nullptr;
    QLineEdit *m_sentence = nullptr;
    QLineEdit *m_wordVoice = nullptr;
    QLineEdit *m_meaningVoice = nullptr;
    QLineEdit *m_sentenceVoice = nullptr;
    QLineEdit *m_translationVoice = nullptr;
    QLineEdit *m_startTime = nullptr;
    QLineEdit *m_endTime = nullptr;
    QLabel *m_matchClass = nullptr;
    QLineEdit *m_outputFolder = nullptr;
    QLineEdit *m_mergeCount = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_addNew = nullptr;
    QPushButton *m_modify = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_orderAscending = nullptr;
    QPushButton *m_orderDescending = nullptr;
    QPushButton *m_orderByImport = nullptr;
    QPushButton *m_chooseOutputFolder = nullptr;
    QPushButton *m_extendedSentence = nullptr;
    QPushButton *m_sentenceManager = nullptr;
    QPushButton *m_searchSentences = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QPushButton *m_run = nullptr;
    QGroupBox *m_displayFrame = nullptr;
    QButtonGroup *m_displayMode = nullptr;
    QList<QPair<Setting, QCheckBox *>> m_options;

    EditorWidgets m_editorBoxes;
    std::unique_ptr<ListWidgetView> m_listView;
    // The sentence library's lookups join the program later; until then nothing is looked up.
    NoSentenceLookup m_sentenceLookup;
    std::unique_ptr<WordWorkspace> m_words;
    MeaningPopupPanel *m_popupPanel = nullptr;
    MeaningPopup *m_popup = nullptr;

    // Keyboard state when an ordering button was released.
    Qt::KeyboardModifiers m_releaseModifiers;
    bool m_releaseModifiersKnown = false;
    int m_longOperations = 0;
    bool m_closeRequested = false;
    QHash<QWidget *, bool> m_enabledBeforeImport;
    QHash<QWidget *, bool> m_enabledBeforeExport;
    QHash<QWidget *, bool> m_enabledBeforeRun;
    QLabel *m_runCount = nullptr;
    QLabel *m_runStatus = nullptr;
    QProgressBar *m_wordProgress = nullptr;
    QProgressBar *m_runProgress = nullptr;
    // Made on the first "Do!" and kept: the run remembers the user's MP3 choice.
    std::unique_ptr<WavClips> m_wavClips;
    std::unique_ptr<AudioWorkContext> m_audioContext; // the run keeps a reference to it
    std::unique_ptr<BatchRun> m_batchRun;
};
