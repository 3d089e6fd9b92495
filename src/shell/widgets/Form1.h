#pragma once

#include "audio/BatchRunDisplay.h"
#include "settings/SettingsCatalogue.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListWindow.h"
#include "shell/widgets/EditorWidgets.h"

#include <QHash>
#include <QWidget>

#include <memory>

class MeaningPopup;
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
class MediaPlayer;
class SoundOutput;
class WordWorkspace;

namespace brisvane {

class ListWidgetView;
class MeaningPopupPanel;
class WordListBox;

// Brisvane's main window: the word list on the left, the word editor on the right, the batch
// controls at the bottom. It wires its widgets to the core: the live settings, the word list
// logic and the batch run; the work itself is done by the core's classes. Controls carry the names
// the rest of the program knows them by (List1, Text1, Command6, ...) as object names.
class Form1 final : public QWidget,
                    public SessionSteps,
                    public WordListWindow,
                    public BatchRunDisplay
{
    Q_OBJECT
public:
    // The player and the sound output are the core's from now on; either may be null (tests).
    Form1(BrisvaneCore &core, MediaPlayer *player, SoundOutput *soundOutput,
        QWidget *parent = nullptr);
    ~Form1() override;

    // Starts the fade-in and runs the start-up steps; false when the program must end.
    bool start();

    BrisvaneCore &core() { return m_core; }
    QCheckBox *optionBox(Setting setting) const;
    WordWorkspace &words() { return m_core.words(); }
    MeaningPopup &meaningPopup() { return *m_popup; }
    // "Load" shows a text word list in the preview dialog before it stores anything. Off by
    // default: the file is then read in the shape it shows, as the command line reads it.
    void setImportPreviewShown(bool shown) { m_importPreviewShown = shown; }

    // SessionSteps
    void loadSettingsWindow() override;
    void setMainVoiceFolderBox(const QString &folder) override;
    void enableLibraryControls(bool enabled) override;
    void enableMemoryAidControls(bool enabled) override;
    void setOutputFolder(const QString &folder) override;

    // WordListWindow
    void setImportControlsEnabled(bool enabled) override;
    void setExportControlsEnabled(bool enabled) override;
    void showImportPanel() override;
    void hideImportPanel() override;
    void setImportCaption(const QString &caption) override;
    void setImportWord(const QString &word) override;
    void setImportProgressVisible(bool visible) override;
    void setImportProgress(int percent) override;
    void setImportWordVisible(bool visible) override;
    // Shared by the word list's long operations and the batch run: a close asked for meanwhile
    // makes them stop at their next step.
    void processEvents() override;
    bool stopRequested() const override { return m_closeRequested; }
    void hideMeaningPopup() override;
    void endHintAndKeyboardPopup() override;
    void hideListHint() override;
    void setListBusy(bool busy) override;
    void openExtendedSentenceChooser() override;
    bool previewImport(ImportPreview &preview) override;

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
    // Double-click on the sentence box: the dictionary sentence chooser's turn.
    void dictionarySentenceChooserRequested();
    // "M": the library manager is to be started.
    void libraryManagerRequested();
    // "设置": the settings window is to show.
    void settingsWindowRequested();
    // Start-up: the settings window is to load hidden, and its main voice folder box to show
    // the sentence library's folder.
    void settingsWindowLoadRequested();
    void mainVoiceFolderRead(const QString &folder);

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
    void setControlsEnabled(
        const QList<QWidget *> &controls, bool enabled, QHash<QWidget *, bool> *before);

    BrisvaneCore &m_core;
    QTimer *m_fadeTimer = nullptr;
    int m_opacity = 150;

    WordListBox *m_list = nullptr;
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
    QPushButton *m_previewWord = nullptr;
    QPushButton *m_previewMeaning = nullptr;
    QPushButton *m_previewSentence = nullptr;
    QPushButton *m_previewTranslation = nullptr;
    // The four voice-file boxes whose double-click opens the chooser.
    QHash<QObject *, EditorBox> m_voiceBoxes;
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
    MeaningPopupPanel *m_popupPanel = nullptr;
    MeaningPopup *m_popup = nullptr;

    // Keyboard state when an ordering button was released.
    Qt::KeyboardModifiers m_releaseModifiers;
    bool m_releaseModifiersKnown = false;
    int m_longOperations = 0;
    bool m_closeRequested = false;
    bool m_importPreviewShown = false;
    QHash<QWidget *, bool> m_enabledBeforeImport;
    QHash<QWidget *, bool> m_enabledBeforeExport;
    QHash<QWidget *, bool> m_enabledBeforeRun;
    QLabel *m_runCount = nullptr;
    QLabel *m_runStatus = nullptr;
    QProgressBar *m_wordProgress = nullptr;
    QProgressBar *m_runProgress = nullptr;
};

} // namespace brisvane
