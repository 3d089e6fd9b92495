#pragma once

#include "voice/VoiceSettings.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace brisvane {

// "语音设置": the voice settings window over VoiceSettings. Every field shows its live setting
// and hands each edit to the logic at once; a setting changed elsewhere shows here too. The
// close box only hides the window, so it stays loaded for the whole run and edits not yet
// confirmed stay in force. Fields carry their setting's stored name as object name
// ("WordTimes", "Sequence3", ...), the buttons the names given below.
class VoiceSettingsWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit VoiceSettingsWindow(VoiceSettings &logic, QWidget *parent = nullptr);

    VoiceSettings &logic() { return m_logic; }
    // Shows the window without blocking the others, raised when it is already shown.
    void open();

private:
    QGroupBox *buildVoices();
    QGroupBox *buildRates();
    QGroupBox *buildLibraries();
    QWidget *buildRecordingButtons();
    QGroupBox *buildReplacementLists();
    QGroupBox *buildSentences();
    QGroupBox *buildDisplay();
    QGroupBox *buildConversion();
    QGroupBox *buildOutputExtras();
    QGroupBox *buildWordFilter();
    QGroupBox *buildRepetitions();
    QGroupBox *buildSequence();

    QCheckBox *addOption(QWidget *parent, const QString &caption, Setting setting);
    QLineEdit *addTextBox(QWidget *parent, Setting setting, int maxLength);
    QPlainTextEdit *addListBox(QWidget *parent, Setting setting);
    QSlider *addRateSlider(QWidget *parent, Setting setting);
    QPushButton *addButton(QWidget *parent, const char *name, const QString &caption);

    void showSetting(Setting setting);
    void showAllSettings();
    void showVoiceLists();
    void showMainFolder();
    void focusIndexBox(RealVoice voice);

    VoiceSettings &m_logic;
    QHash<Setting, QCheckBox *> m_options;
    QHash<Setting, QLineEdit *> m_textBoxes;
    QHash<Setting, QPlainTextEdit *> m_listBoxes;
    QHash<Setting, QSlider *> m_sliders;
    QComboBox *m_englishVoice = nullptr;
    QComboBox *m_chineseVoice = nullptr;
    QComboBox *m_bitrate = nullptr;
    QComboBox *m_lrcEncoding = nullptr;
    QButtonGroup *m_wordFilter = nullptr;
    QButtonGroup *m_sequence = nullptr;
    QLineEdit *m_mainFolder = nullptr;
    QPushButton *m_chooseMainFolder = nullptr;
};

} // namespace brisvane
