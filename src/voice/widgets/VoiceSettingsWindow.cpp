/*
 * Builds the voice settings window as two columns of group boxes and keeps every control in step
 * with the live settings through VoiceSettings. Controls tied to a setting carry its stored name
 * as object name. Each is kept either in one of four maps (check boxes, line edits, list boxes,
 * sliders) or in its own member. User input goes to the logic at once. Every
 * SettingsStore::changed runs showSetting, which writes the live value back with signals blocked,
 * so the write does not return as a new edit. The voice lists, the main-folder box and the
 * index-box focus follow the logic's own signals, and "确 定" confirms through the logic and hides
 * the window.
 */
#include "voice/widgets/VoiceSettingsWindow.h"

#include "settings/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace brisvane {

namespace {

// The longest text a repetition count box accepts.
constexpr int RepetitionLength = 1;
// The longest text a pause box or the meaning delay box accepts.
constexpr int PauseLength = 3;
// The minimum width of each rate slider, in pixels.
constexpr int SliderWidth = 240;

// The boxes keep Windows line breaks in the live value; the text widget works with "\n".
QString boxText(const QPlainTextEdit *box)
{
    // "a\nb" becomes "a\r\nb", the live value's form, so showSetting can compare the two directly.
    return box->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

QString shownText(const QString &live)
{
    // The reverse of boxText, used when filling a box from the live value.
    return QString(live).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString settingName(Setting setting)
{
    // Object names equal the settings' stored names, so each control can be found by its setting.
    return SettingsStore::storedName(setting);
}

} // namespace

VoiceSettingsWindow::VoiceSettingsWindow(VoiceSettings &logic, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("VoiceSettingsWindow"));
    setWindowTitle(QStringLiteral("语音设置"));

    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // Each column is filled from top to bottom in the order of these calls.
    left->addWidget(buildVoices());
    left->addWidget(buildRates());
    left->addWidget(buildLibraries());
    left->addWidget(buildRecordingButtons());
    left->addWidget(buildReplacementLists());
    left->addWidget(buildOutputExtras());
    left->addStretch();

    right->addWidget(buildSentences());
    right->addWidget(buildDisplay());
    right->addWidget(buildConversion());
    right->addWidget(buildWordFilter());
    right->addWidget(buildRepetitions());
    right->addWidget(buildSequence());
    right->addStretch();
    QPushButton *confirm = addButton(this, "ConfirmButton", QStringLiteral("确 定"));
    right->addWidget(confirm);
    // The settings are confirmed before the window hides.
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_logic.confirm();
        hide();
    });

    // Every live change, whether made in this window or elsewhere, is mirrored back into its
    // control.
    connect(&m_logic.settings(), &SettingsStore::changed, this, &VoiceSettingsWindow::showSetting);
    connect(
        &m_logic, &VoiceSettings::voiceListsChanged, this, &VoiceSettingsWindow::showVoiceLists);
    connect(
        &m_logic, &VoiceSettings::mainFolderChanged, this, &VoiceSettingsWindow::showMainFolder);
    connect(&m_logic, &VoiceSettings::indexBoxFocusRequested, this,
        &VoiceSettingsWindow::focusIndexBox);

    // Settings are shown first, while the voice boxes are still empty and can only be set to -1.
    // showVoiceLists then fills the boxes and selects VOICE1 and VOICEC again.
    showAllSettings();
    showVoiceLists();
    showMainFolder();
    // The size is fixed only after every widget is filled, so it fits the voice names and texts
    // just shown.
    setFixedSize(sizeHint());
}

void VoiceSettingsWindow::open()
{
    show();
    raise();
    activateWindow();
}

QGroupBox *VoiceSettingsWindow::buildVoices()
{
    auto *frame = new QGroupBox(QStringLiteral("TTS 语音"), this);
    auto *grid = new QGridLayout(frame);
    // The voice combo boxes are in none of the setting maps; showSetting handles VOICE1 and VOICEC
    // through their positions in the logic's lists.
    m_englishVoice = new QComboBox(frame);
    m_englishVoice->setObjectName(settingName(Setting::VOICE1));
    m_chineseVoice = new QComboBox(frame);
    m_chineseVoice->setObjectName(settingName(Setting::VOICEC));
    for (QComboBox *list : { m_englishVoice, m_chineseVoice }) {
        // Keeps each voice box at least 28 characters wide, however short its entries are.
        list->setMinimumContentsLength(28);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    grid->addWidget(new QLabel(QStringLiteral("英文"), frame), 0, 0);
    grid->addWidget(m_englishVoice, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("中文"), frame), 1, 0);
    grid->addWidget(m_chineseVoice, 1, 1, 1, 2);
    grid->addWidget(addOption(frame, QStringLiteral("中英文混合朗读"), Setting::ECTTS), 2, 1);
    grid->addWidget(
        addOption(frame, QStringLiteral("朗读全部词意(中文+英语)"), Setting::MeanAll), 2, 2);
    // activated fires only for user choices, so setCurrentIndex in showSetting does not echo back.
    // The position indexes the name list directly, because load6 builds the shown lists in step
    // with the name lists.
    connect(m_englishVoice, &QComboBox::activated, &m_logic, &VoiceSettings::chooseEnglishVoice);
    connect(m_chineseVoice, &QComboBox::activated, &m_logic, &VoiceSettings::chooseChineseVoice);
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildRates()
{
    auto *frame = new QGroupBox(QStringLiteral("TTS 语速"), this);
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    auto *captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("slower"), frame));
    captions->addStretch();
    captions->addWidget(new QLabel(QStringLiteral("normal"), frame));
    captions->addStretch();
    captions->addWidget(new QLabel(QStringLiteral("faster"), frame));
    grid->addLayout(captions, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("英文"), frame), 1, 0);
    // The slider's range comes from the setting's catalogue entry in addRateSlider.
    grid->addWidget(addRateSlider(frame, Setting::EnTTSRate), 1, 1);
    // The small red mark between the sliders shows where "normal" is.
    auto *middle = new QFrame(frame);
    middle->setObjectName(QStringLiteral("MiddleMark"));
    middle->setFixedSize(3, 8);
    middle->setStyleSheet(QStringLiteral("background-color: red;"));
    // The mark is centred under the slider column, where "normal" stands.
    grid->addWidget(middle, 2, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("中文"), frame), 3, 0);
    grid->addWidget(addRateSlider(frame, Setting::ChTTSRate), 3, 1);
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildLibraries()
{
    auto *frame = new QGroupBox(QStringLiteral("真人语音库"), this);
    auto *grid = new QGridLayout(frame);
    const QList<std::tuple<RealVoice, QString, const char *>> libraries = {
        { RealVoice::Word, QStringLiteral("英语"), "ChooseIDX" },
        { RealVoice::Meaning, QStringLiteral("中文"), "ChooseIDXCN" },
        { RealVoice::Sentence, QStringLiteral("例句"), "ChooseIDXSample" },
    };
    int row = 0;
    for (const auto &[voice, caption, chooserName] : libraries) {
        grid->addWidget(new QLabel(caption, frame), row, 0);
        // A length of 0 leaves the box unlimited and at its natural width, since it holds a full
        // file path.
        QLineEdit *box = addTextBox(frame, RealVoiceLibrary::indexSetting(voice), 0);
        box->setMinimumWidth(300);
        grid->addWidget(box, row, 1);
        QPushButton *choose = addButton(frame, chooserName, QStringLiteral("..."));
        choose->setFixedWidth(32);
        grid->addWidget(choose, row, 2);
        // A plain copy of the binding, made for the lambda to capture.
        const RealVoice chosen = voice;
        connect(choose, &QPushButton::clicked, this,
            [this, chosen] { m_logic.chooseIndexFile(chosen); });
        ++row;
    }

    auto *mainFolderCaption = new QLabel(QStringLiteral("Longman例句\n真人语音主目录"), frame);
    grid->addWidget(mainFolderCaption, row, 0);
    // The main-folder box is not a setting and is not in m_textBoxes; showMainFolder fills it and
    // enables it.
    m_mainFolder = new QLineEdit(frame);
    m_mainFolder->setObjectName(QStringLiteral("MainVoiceFolder"));
    grid->addWidget(m_mainFolder, row, 1);
    m_chooseMainFolder = addButton(frame, "ChooseMainVoiceFolder", QStringLiteral("..."));
    m_chooseMainFolder->setFixedWidth(32);
    grid->addWidget(m_chooseMainFolder, row, 2);
    // textEdited fires only for typing, so the setText in showMainFolder does not come back here.
    connect(m_mainFolder, &QLineEdit::textEdited, &m_logic, &VoiceSettings::editMainFolder);
    connect(m_chooseMainFolder, &QPushButton::clicked, &m_logic, &VoiceSettings::chooseMainFolder);
    ++row;
    grid->addWidget(
        addOption(frame, QStringLiteral("导入时检查语音文件"), Setting::CheckFile), row, 1);
    return frame;
}

QWidget *VoiceSettingsWindow::buildRecordingButtons()
{
    auto *row = new QWidget(this);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<RealVoice, QString, const char *>> recordings = {
        { RealVoice::Word, QStringLiteral("英语录音"), "RecordWord" },
        { RealVoice::Meaning, QStringLiteral("中文录音"), "RecordMeaning" },
        { RealVoice::Sentence, QStringLiteral("例句录音"), "RecordSentence" },
    };
    for (const auto &[voice, caption, name] : recordings) {
        QPushButton *record = addButton(row, name, caption);
        buttons->addWidget(record);
        const RealVoice mode = voice;
        // The window hides only when record returns true. Otherwise it stays, and focusIndexBox
        // moves the focus to the index box that is missing its file.
        connect(record, &QPushButton::clicked, this, [this, mode] {
            if (m_logic.record(mode))
                hide();
        });
    }
    return row;
}

QGroupBox *VoiceSettingsWindow::buildReplacementLists()
{
    auto *frame = new QGroupBox(
        QStringLiteral("单词、词性替换设置(TTS有效) 格式   n.=名词;v.=动词;"), this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("单词"), frame), 0, 0, Qt::AlignTop);
    // The list boxes store their text with Windows line breaks; boxText and shownText convert
    // between the two forms.
    QPlainTextEdit *words = addListBox(frame, Setting::SLCtext);
    words->setFixedHeight(48);
    grid->addWidget(words, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("词性"), frame), 1, 0, Qt::AlignTop);
    QPlainTextEdit *partsOfSpeech = addListBox(frame, Setting::WLCtext);
    partsOfSpeech->setFixedHeight(80);
    grid->addWidget(partsOfSpeech, 1, 1);
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildSentences()
{
    auto *frame = new QGroupBox(QStringLiteral("例句"), this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(addOption(frame, QStringLiteral("使用扩展例句"), Setting::UseExtSample), 0, 0);
    grid->addWidget(
        addOption(frame, QStringLiteral("使用朗文例句"), Setting::UseLongmanSample), 1, 0);
    grid->addWidget(addOption(frame, QStringLiteral("不生成例句LRC"), Setting::NoSampleLRC), 2, 0);
    QPushButton *lessons = addButton(frame, "ChooseLessons", QStringLiteral("课文选择"));
    QPushButton *manager = addButton(frame, "StartLibraryManager", QStringLiteral("例句管理"));
    grid->addWidget(lessons, 0, 1);
    grid->addWidget(manager, 1, 1);
    connect(lessons, &QPushButton::clicked, &m_logic, &VoiceSettings::chooseLessons);
    connect(manager, &QPushButton::clicked, &m_logic, &VoiceSettings::startLibraryManager);
    // "例句截取快速生成" (SplitSampleRapid) has no visible control.
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildDisplay()
{
    auto *frame = new QGroupBox(QStringLiteral("显示方式设置"), this);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(
        addOption(frame, QStringLiteral("单词列表框箭头键显示上一单词"), Setting::ArrowKey));
    // The box stands in the blank stretch of the caption "词意缓出时间           秒".
    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(new QLabel(QStringLiteral("词意缓出时间"), frame));
    // The delay box takes up to PauseLength (3) characters, centred.
    delayRow->addWidget(addTextBox(frame, Setting::Delaytime, PauseLength));
    delayRow->addWidget(new QLabel(QStringLiteral("秒"), frame));
    delayRow->addStretch();
    column->addLayout(delayRow);
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildConversion()
{
    auto *frame = new QGroupBox(QStringLiteral("音频转换参数"), this);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("MP3生成比特率(Kbps)"), frame));
    m_bitrate = new QComboBox(frame);
    m_bitrate->setObjectName(settingName(Setting::Mp3Rate));
    // Items follow the order of Mp3Bitrates. The setting stores the item's position, not the
    // kilobits: choosing the third item stores "2", and showSetting selects by that same position.
    for (const int kilobits : Mp3Bitrates)
        m_bitrate->addItem(QString::number(kilobits));
    row->addWidget(m_bitrate);
    row->addStretch();
    connect(m_bitrate, &QComboBox::activated, this,
        [this](int position) { m_logic.edit(Setting::Mp3Rate, QString::number(position)); });
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildOutputExtras()
{
    auto *frame = new QGroupBox(QStringLiteral("MP3与LRC输出"), this);
    auto *grid = new QGridLayout(frame);
    QCheckBox *tags = addOption(frame, QStringLiteral("MP3内含歌词（ID3标签）"), Setting::Mp3Tags);
    tags->setToolTip(
        QStringLiteral("在每个MP3文件里写入LRC的全部文字和时间，供能显示歌词的播放器使用"));
    grid->addWidget(tags, 0, 0, 1, 3);
    QCheckBox *loudness = addOption(
        frame, QStringLiteral("统一音量（录音与合成语音一样响）"), Setting::MatchLoudness);
    grid->addWidget(loudness, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("LRC文件编码"), frame), 2, 0);
    m_lrcEncoding = new QComboBox(frame);
    m_lrcEncoding->setObjectName(settingName(Setting::LrcEncoding));
    // GBK is at position 0 and UTF-8 at position 1; these are the positions showSetting picks from
    // lrcInUtf8.
    m_lrcEncoding->addItems({ QStringLiteral("GBK"), QStringLiteral("UTF-8") });
    m_lrcEncoding->setToolTip(QStringLiteral("手机和新的播放器多用UTF-8"));
    grid->addWidget(m_lrcEncoding, 2, 1);
    grid->setColumnStretch(2, 1);
    connect(m_lrcEncoding, &QComboBox::activated, this, [this](int position) {
        // The setting takes the item's text, "GBK" or "UTF-8", not its position.
        m_logic.edit(Setting::LrcEncoding, m_lrcEncoding->itemText(position));
    });
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildWordFilter()
{
    auto *frame = new QGroupBox(QStringLiteral("MP3生成单词筛选"), this);
    auto *row = new QHBoxLayout(frame);
    m_wordFilter = new QButtonGroup(frame);
    const QList<QPair<QString, QString>> choices = {
        { QStringLiteral("全部单词"), QStringLiteral("将全部单词制作成MP3") },
        { QStringLiteral("选中的单词"), QStringLiteral("将选中的单词制作成MP3") },
        { QStringLiteral("未选中单词"), QStringLiteral("将未选中的单词制作成MP3") },
    };
    // Ids start at 1 to match WordSelect's values 1 to 3, and the object names get the same
    // numbers.
    int choice = 1;
    for (const auto &[caption, tip] : choices) {
        auto *option = new QRadioButton(caption, frame);
        option->setObjectName(settingName(Setting::WordSelect) + QString::number(choice));
        option->setToolTip(tip);
        m_wordFilter->addButton(option, choice++);
        row->addWidget(option);
    }
    // idToggled fires both for the button losing the check and for the one gaining it. Acting only
    // on checked calls chooseWordFilter once per change.
    connect(m_wordFilter, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_logic.chooseWordFilter(id);
    });
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildRepetitions()
{
    auto *frame = new QGroupBox(QStringLiteral("朗读次数和时间间隔(秒)"), this);
    auto *grid = new QGridLayout(frame);
    const QStringList columns = { QStringLiteral("单词"), QStringLiteral("字母"),
        QStringLiteral("词意"), QStringLiteral("例句"), QStringLiteral("句意") };
    for (int column = 0; column < columns.size(); ++column)
        grid->addWidget(new QLabel(columns.at(column), frame), 0, column + 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("次数"), frame), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("间隔"), frame), 2, 0);

    // The count columns follow the captions for word, letter, meaning and sentence; the
    // translation column has no count box of its own.
    const QList<Setting> repetitions
        = { Setting::WordTimes, Setting::LetterTimes, Setting::MeanTimes, Setting::SampleTimes };
    for (int column = 0; column < repetitions.size(); ++column) {
        QLineEdit *box = addTextBox(frame, repetitions.at(column), RepetitionLength);
        // The sentence's count covers the sentence and its translation.
        grid->addWidget(box, 1, column + 1, 1, column == 3 ? 2 : 1);
    }
    const QList<Setting> pauses = { Setting::WordSpaceTime, Setting::LetterSpaceTime,
        Setting::MeanSpaceTime, Setting::SampleSpaceTime, Setting::MeancnSpaceTime };
    // There are five pauses, one under each caption, including the translation's.
    for (int column = 0; column < pauses.size(); ++column)
        grid->addWidget(addTextBox(frame, pauses.at(column), PauseLength), 2, column + 1);
    return frame;
}

QGroupBox *VoiceSettingsWindow::buildSequence()
{
    auto *frame = new QGroupBox(QStringLiteral("朗读顺序"), this);
    auto *column = new QVBoxLayout(frame);
    m_sequence = new QButtonGroup(frame);
    const QStringList orders = { QStringLiteral("单词→字母→例句→词意"),
        QStringLiteral("单词→字母→词意→例句"), QStringLiteral("单词→字母→单词→例句→词意"),
        QStringLiteral("单词→字母→单词→词意→例句"), QStringLiteral("词意→单词→字母→例句") };
    // Ids 1 to 5 are the Sequence values, in the order listed.
    for (int choice = 1; choice <= orders.size(); ++choice) {
        auto *option = new QRadioButton(orders.at(choice - 1), frame);
        option->setObjectName(settingName(Setting::Sequence) + QString::number(choice));
        m_sequence->addButton(option, choice);
        column->addWidget(option);
    }
    // Follows the same checked-only rule as the word filter, so each change writes the sequence
    // once.
    connect(m_sequence, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_logic.edit(Setting::Sequence, QString::number(id));
    });
    column->addWidget(
        addOption(frame, QStringLiteral("例句：先朗读例句中的中文句意"), Setting::CNSample));
    return frame;
}

QCheckBox *VoiceSettingsWindow::addOption(QWidget *parent, const QString &caption, Setting setting)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(settingName(setting));
    // Registered so showSetting can find the box by its setting.
    m_options.insert(setting, box);
    // toggled also fires when code calls setChecked, which is why showSetting blocks the box's
    // signals.
    connect(box, &QCheckBox::toggled, this,
        [this, setting](bool on) { m_logic.setOption(setting, on); });
    return box;
}

QLineEdit *VoiceSettingsWindow::addTextBox(QWidget *parent, Setting setting, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(settingName(setting));
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
        // The width is maxLength+2 digit widths plus 12 pixels. A pause box (3 characters) is five
        // '0' widths plus 12.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(u'0') * (maxLength + 2) + 12);
        box->setAlignment(Qt::AlignHCenter);
    }
    m_textBoxes.insert(setting, box);
    // textEdited fires only for user typing, unlike textChanged, so the setText in showSetting
    // cannot re-enter edit.
    connect(box, &QLineEdit::textEdited, this, [this, setting](const QString &text) {
        m_logic.edit(setting, text);
        // A rule may have put another text in the box ("1" for a blank count).
        showSetting(setting);
    });
    return box;
}

QPlainTextEdit *VoiceSettingsWindow::addListBox(QWidget *parent, Setting setting)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(settingName(setting));
    m_listBoxes.insert(setting, box);
    // textChanged fires on each keystroke and also on setPlainText from code; showSetting blocks
    // the latter. The box is captured so its text can be read.
    connect(box, &QPlainTextEdit::textChanged, this,
        [this, box, setting] { m_logic.edit(setting, boxText(box)); });
    return box;
}

QSlider *VoiceSettingsWindow::addRateSlider(QWidget *parent, Setting setting)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(settingName(setting));
    const SettingEntry &entry = settingEntry(setting);
    // The range comes from the setting's catalogue entry, so the slider cannot go outside the
    // values that entry allows.
    slider->setRange(entry.lowest, entry.highest);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    slider->setMinimumWidth(SliderWidth);
    m_sliders.insert(setting, slider);
    // valueChanged fires at every step while dragging, and each step is written to the live
    // setting.
    connect(slider, &QSlider::valueChanged, this,
        [this, setting](int value) { m_logic.edit(setting, QString::number(value)); });
    return slider;
}

QPushButton *VoiceSettingsWindow::addButton(
    QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

void VoiceSettingsWindow::showSetting(Setting setting)
{
    const SettingsStore &settings = m_logic.settings();
    const QString live = settings.text(setting);
    // The setting is matched to whichever kind of control it was registered with; a setting with
    // no control, such as SplitSampleRapid, matches no branch and changes nothing.
    if (QCheckBox *box = m_options.value(setting)) {
        const QSignalBlocker block(box);
        box->setChecked(settings.isOn(setting));
    } else if (QLineEdit *box = m_textBoxes.value(setting)) {
        // The text is written only when it differs, so a box being typed into keeps its cursor.
        if (box->text() != live) {
            const QSignalBlocker block(box);
            box->setText(live);
        }
    } else if (QPlainTextEdit *box = m_listBoxes.value(setting)) {
        // The comparison is made in the Windows line-break form; the value is turned back into
        // "\n" only for showing.
        if (boxText(box) != live) {
            const QSignalBlocker block(box);
            box->setPlainText(shownText(live));
        }
    } else if (QSlider *slider = m_sliders.value(setting)) {
        const QSignalBlocker block(slider);
        slider->setValue(settings.integer(setting));
    } else if (setting == Setting::Mp3Rate) {
        // No blocker is needed here: this combo box connects only activated, which setCurrentIndex
        // does not emit. The same holds for the voice boxes below.
        m_bitrate->setCurrentIndex(settings.integer(setting));
    } else if (setting == Setting::LrcEncoding) {
        m_lrcEncoding->setCurrentIndex(settings.lrcInUtf8() ? 1 : 0);
    } else if (setting == Setting::WordSelect || setting == Setting::Sequence) {
        QButtonGroup *group = setting == Setting::WordSelect ? m_wordFilter : m_sequence;
        // A stored value with no matching button, such as 0, leaves the group as it is.
        if (QAbstractButton *option = group->button(settings.integer(setting))) {
            // The group is blocked rather than the button, because the group's idToggled is the
            // connected signal.
            const QSignalBlocker block(group);
            option->setChecked(true);
        }
    } else if (setting == Setting::VOICE1) {
        m_englishVoice->setCurrentIndex(m_logic.englishVoiceIndex());
    } else if (setting == Setting::VOICEC) {
        m_chineseVoice->setCurrentIndex(m_logic.chineseVoiceIndex());
    }
}

void VoiceSettingsWindow::showAllSettings()
{
    // Every catalogue entry is shown; entries without a control fall through showSetting.
    for (const SettingEntry &entry : settingCatalogue())
        showSetting(entry.setting);
}

void VoiceSettingsWindow::showVoiceLists()
{
    for (auto [list, names] : { std::pair { m_englishVoice, m_logic.englishVoicesShown() },
             std::pair { m_chineseVoice, m_logic.chineseVoicesShown() } }) {
        // Each list is refilled as a whole, and clear leaves no selection, so VOICE1 and VOICEC
        // are selected again below.
        list->clear();
        list->addItems(names);
    }
    showSetting(Setting::VOICE1);
    showSetting(Setting::VOICEC);
}

void VoiceSettingsWindow::showMainFolder()
{
    // Compared first, so the box's own edit, echoed back through mainFolderChanged, does not reset
    // the cursor.
    if (m_mainFolder->text() != m_logic.mainFolder())
        m_mainFolder->setText(m_logic.mainFolder());
    // The box and its chooser are enabled together, by the same flag.
    m_mainFolder->setEnabled(m_logic.mainFolderEnabled());
    m_chooseMainFolder->setEnabled(m_logic.mainFolderEnabled());
}

void VoiceSettingsWindow::focusIndexBox(RealVoice voice)
{
    // buildLibraries registered each of the three index boxes through addTextBox under its index
    // setting.
    QLineEdit *box = m_textBoxes.value(RealVoiceLibrary::indexSetting(voice));
    // The message stood over the main window, which may now cover this one.
    raise();
    activateWindow();
    box->setFocus();
    // The text is selected, so typing replaces the path.
    box->selectAll();
}

} // namespace brisvane
