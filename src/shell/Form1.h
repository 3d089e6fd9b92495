#pragma once

#include "shell/Session.h"
#include "voice/SettingsCatalogue.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// Brisvane's main window: the word list on the left, the word editor on the right, the batch
// controls at the bottom. It wires its widgets to the session and the live settings; the work
// itself is done by the logic classes. Controls carry the names the rest of the program knows
// them by (List1, Text1, Command6, ...) as object names.
class Form1 final : public QWidget, public SessionSteps
{
    Q_OBJECT
public:
    explicit Form1(Session &session, QWidget *parent = nullptr);
    ~Form1() override;

    // Starts the fade-in and runs the start-up steps; false when the program must end.
    bool start();

    Session &session() { return m_session; }
    QCheckBox *optionBox(Setting setting) const;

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

Q_SIGNALS:
    // The exit steps have run; the program ends now.
    void exited();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    QCheckBox *addOption(const QString &caption, Setting setting);
    void bindOptions();
    void showSetting(Setting setting);
    void fadeStep();

    Session &m_session;
    QTimer *m_fadeTimer = nullptr;
    int m_opacity = 150;

    QListWidget *m_list = nullptr;
    QFrame *m_importPanel = nullptr;
    QLineEdit *m_word = nullptr;
    QLineEdit *m_meaning = nullptr;
    QLineEdit *m_memoryAids = nullptr;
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
    QPushButton *m_extendedSentence = nullptr;
    QPushButton *m_sentenceManager = nullptr;
    QPushButton *m_searchSentences = nullptr;
    QPushButton *m_modify = nullptr;
    QButtonGroup *m_displayMode = nullptr;
    QList<QPair<Setting, QCheckBox *>> m_options;
};
