/*
 * Builds Brisvane's main window and keeps its option controls in step with the live settings store
 * in both directions. Construction has a fixed order: buildControls creates every widget and
 * registers each option check box through addOption. bindOptions then connects those boxes, the
 * display-mode radio buttons and the merge-count box to the store, and shows the current values.
 * start() begins a short fade-in, centres the window and hands the start-up steps to the session.
 * closeEvent runs the session's exit steps once and then emits exited.
 */
#include "shell/Form1.h"

#include "voice/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Opacity uses a 0–255 scale and rises by 20 every 100 ms. Starting at 150 it goes 170, 190, 210,
// 230; the next tick reaches 250, which is past 235, so it is set to 255 and the fade stops after
// about half a second.
constexpr int FadeStartOpacity = 150;
constexpr int FadeStepOpacity = 20;
constexpr int FadeIntervalMs = 100;
// The list is sized to show this many rows at once; see the height calculation in buildControls.
constexpr int VisibleListLines = 23;

// Each created widget is owned by its Qt parent. The object name is the name the rest of the
// program knows the control by, and a tooltip is set only when one is given.
QLineEdit *lineEdit(const char *name, QWidget *parent, const QString &toolTip = {})
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (!toolTip.isEmpty())
        edit->setToolTip(toolTip);
    return edit;
}

// Same pattern as lineEdit, for push buttons with a caption.
QPushButton *button(const char *name, const QString &caption, QWidget *parent,
                    const QString &toolTip = {})
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    if (!toolTip.isEmpty())
        push->setToolTip(toolTip);
    return push;
}

} // namespace

// buildControls must run before bindOptions, because bindOptions walks m_options, which addOption
// fills. setFixedSize comes after both so sizeHint reflects the finished layouts, and m_modify
// must already exist for the shortcut below.
Form1::Form1(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brisvane  (ver 2.9)"));
    // No minimize or maximize hints are given, and together with the fixed size this keeps the
    // window at one size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    bindOptions();
    setFixedSize(sizeHint());

    // Ctrl+S anywhere in the window does what "Modify" does.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    // Connecting to click() routes the shortcut through the button's own clicked handlers.
    // QAbstractButton::click does nothing while the button is disabled, so Ctrl+S also does
    // nothing then.
    connect(save, &QShortcut::activated, m_modify, &QPushButton::click);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    auto *root = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    root->addLayout(columns);

    // Left: the word list, its orderings and display options.
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // In MultiSelection each click toggles one item without clearing the others, so the selection
    // works as a set of marks on words.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont listFont(QStringLiteral("Times New Roman"));
    listFont.setPointSizeF(10.5);
    listFont.setBold(true);
    m_list->setFont(listFont);
    m_list->setUniformItemSizes(true);
    const QFontMetrics listMetrics(listFont);
    // Height is the font's line height times 23, plus the frame on both sides, plus 4 pixels. For
    // example, a line height of 16 and a frame of 1 gives 368 + 2 + 4 = 374 pixels.
    m_list->setFixedHeight(listMetrics.height() * VisibleListLines + 2 * m_list->frameWidth() + 4);
    m_list->setFixedWidth(260);
    left->addWidget(m_list);

    auto *orderRow = new QHBoxLayout;
    left->addLayout(orderRow);
    // The three ordering buttons pick their ordering from the keyboard modifiers held at the time,
    // as their tooltips list.
    orderRow->addWidget(button("Command14", QStringLiteral("↓"), this,
                               QStringLiteral("升序：按字母排序；Ctrl:按例句匹配度排序；Shift:按语音排序")));
    orderRow->addWidget(button("Command15", QStringLiteral("↑"), this,
                               QStringLiteral("降序：按字母排序；Ctrl:按例句匹配度排序；Shift:按语音排序")));
    orderRow->addWidget(button("Command16", QStringLiteral("→"), this,
                               QStringLiteral("按导入顺序排序；Ctrl:乱序排序；Shift:生成乱序")));
    orderRow->addWidget(button("Command9", QStringLiteral("Del All"), this));

    auto *display = new QGroupBox(QStringLiteral("显示方式"), this);
    display->setObjectName(QStringLiteral("DisplayFrame"));
    auto *displayLayout = new QGridLayout(display);
    m_displayMode = new QButtonGroup(this);
    const QStringList modes = {QStringLiteral("单词"), QStringLiteral("词意"),
                               QStringLiteral("单词+词意")};
    for (int i = 0; i < modes.size(); ++i) {
        auto *option = new QRadioButton(modes[i], display);
        option->setObjectName(QStringLiteral("DisplayMode%1").arg(i + 1));
        // Button ids run from 1 to 3 and match the stored DispMode value. showSetting looks the
        // button up by that number, so a stored 2 checks the second option.
        m_displayMode->addButton(option, i + 1);
        displayLayout->addWidget(option, 0, i);
    }
    // The third mode is hidden but stays in the group, so a stored 3 still checks it, just out of
    // sight.
    m_displayMode->button(3)->hide();
    // addOption registers the box in m_options, so bindOptions later binds it to this setting.
    displayLayout->addWidget(addOption(QStringLiteral("显示词意"), Setting::DispMouse), 1, 0);
    displayLayout->addWidget(addOption(QStringLiteral("词意缓出"), Setting::DispMouseDelay), 1, 1);
    left->addWidget(display);

    // The import panel covers the list while an import runs; hidden otherwise.
    m_importPanel = new QFrame(this);
    m_importPanel->setObjectName(QStringLiteral("ImportPanel"));
    m_importPanel->setFrameShape(QFrame::Box);
    auto *importLayout = new QVBoxLayout(m_importPanel);
    importLayout->addWidget(new QLabel(QStringLiteral("单词导入"), m_importPanel));
    auto *importCaption = new QLabel(m_importPanel);
    importCaption->setObjectName(QStringLiteral("ImportCaption"));
    importLayout->addWidget(importCaption);
    auto *importWord = new QLabel(m_importPanel);
    importWord->setObjectName(QStringLiteral("ImportWord"));
    importLayout->addWidget(importWord);
    auto *importProgress = new QProgressBar(m_importPanel);
    importProgress->setObjectName(QStringLiteral("ImportProgress"));
    importLayout->addWidget(importProgress);
    m_importPanel->hide();

    // Right: the word editor.
    auto *right = new QVBoxLayout;
    columns->addLayout(right);
    auto *editor = new QGridLayout;
    right->addLayout(editor);
    int row = 0;
    // The label goes in column 0. The field spans columns 1–2 unless an extra widget is given, in
    // which case the extra takes column 2; the sentence row uses this for its "..." button. Each
    // call moves down one row.
    auto addRow = [&](const QString &label, QWidget *field, QWidget *extra = nullptr) {
        editor->addWidget(new QLabel(label, this), row, 0);
        editor->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            editor->addWidget(extra, row, 2);
        ++row;
    };
    const QString chooseVoice = QStringLiteral("双击选择语音文件");
    m_word = lineEdit("Text1", this);
    m_meaning = lineEdit("Text2", this);
    m_memoryAids = lineEdit("Text13", this);
    // The memory-aid box can be read but not typed into.
    m_memoryAids->setReadOnly(true);
    m_sentence = lineEdit("Text3", this, QStringLiteral("双击选择朗文例句"));
    m_wordVoice = lineEdit("Text4", this, chooseVoice);
    m_meaningVoice = lineEdit("Text5", this, chooseVoice);
    m_sentenceVoice = lineEdit("Text6", this, chooseVoice);
    m_translationVoice = lineEdit("Text12", this);
    m_startTime = lineEdit("Text9", this);
    m_endTime = lineEdit("Text10", this);
    m_extendedSentence = button("Command10", QStringLiteral("..."), this,
                                QStringLiteral("选择扩展例句"));
    addRow(QStringLiteral("单词"), m_word);
    addRow(QStringLiteral("词意"), m_meaning);
    addRow(QString(), m_memoryAids);
    addRow(QStringLiteral("例句"), m_sentence, m_extendedSentence);
    addRow(QStringLiteral("单词语音"), m_wordVoice);
    addRow(QStringLiteral("词意语音"), m_meaningVoice);
    addRow(QStringLiteral("例句语音"), m_sentenceVoice);
    addRow(QStringLiteral("句意语音"), m_translationVoice);
    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("例句时间：起始点"), this));
    times->addWidget(m_startTime);
    times->addWidget(new QLabel(QStringLiteral("例句时间：结束点"), this));
    times->addWidget(m_endTime);
    m_matchClass = new QLabel(QStringLiteral("0"), this);
    m_matchClass->setObjectName(QStringLiteral("Label17"));
    m_matchClass->setToolTip(QStringLiteral("例句匹配度"));
    times->addWidget(m_matchClass);
    // The time row follows the last addRow row and spans all three editor columns.
    editor->addLayout(times, row++, 0, 1, 3);

    auto *editButtons = new QHBoxLayout;
    right->addLayout(editButtons);
    editButtons->addWidget(button("Command6", QStringLiteral("Load"), this));
    editButtons->addWidget(button("Command12", QStringLiteral("Save"), this));
    editButtons->addWidget(button("Command7", QStringLiteral("Add New"), this));
    // Kept as a member so the Ctrl+S shortcut in the constructor can click it.
    m_modify = button("Command8", QStringLiteral("Modify"), this, QStringLiteral("Ctrl+S"));
    editButtons->addWidget(m_modify);
    m_sentenceManager = button("Command3", QStringLiteral("M"), this, QStringLiteral("例句管理"));
    m_searchSentences = button("Command11", QStringLiteral("S"), this,
                               QStringLiteral("对无例句单词查找例句"));
    editButtons->addWidget(m_sentenceManager);
    editButtons->addWidget(m_searchSentences);

    auto *options = new QGroupBox(this);
    auto *optionGrid = new QGridLayout(options);
    const QList<QPair<QString, Setting>> optionList = {
        {QStringLiteral("字母拼读"), Setting::Spell},
        {QStringLiteral("词意朗读"), Setting::Mean},
        {QStringLiteral("词性朗读"), Setting::WLC},
        {QStringLiteral("例句朗读"), Setting::Sample},
        {QStringLiteral("朗读中文句意"), Setting::ReadSampleCN},
        {QStringLiteral("助记"), Setting::MemAid},
        {QStringLiteral("词根"), Setting::MemRoot},
        {QStringLiteral("模糊查找例句"), Setting::FuzzySearch},
        {QStringLiteral("导入时精确匹配例句"), Setting::LoadAccurate},
        {QStringLiteral("导入时自动查找例句"), Setting::AutoSearch},
    };
    // The options are laid out three to a row: row i/3, column i%3. The ten options fill rows 0–2
    // and leave the last one alone at row 3, column 0.
    for (int i = 0; i < optionList.size(); ++i)
        optionGrid->addWidget(addOption(optionList[i].first, optionList[i].second), i / 3, i % 3);
    right->addWidget(options);
    right->addStretch();

    // Bottom: the batch run.
    auto *run = new QGroupBox(QStringLiteral("MP3 LRC 生成"), this);
    auto *runLayout = new QGridLayout(run);
    m_outputFolder = lineEdit("Text7", run);
    m_mergeCount = lineEdit("Text8", run);
    // At most three characters can be typed, so the merge count can reach 999 at most.
    m_mergeCount->setMaxLength(3);
    m_mergeCount->setFixedWidth(50);
    runLayout->addWidget(new QLabel(QStringLiteral("输出路径"), run), 0, 0);
    runLayout->addWidget(m_outputFolder, 0, 1, 1, 3);
    runLayout->addWidget(button("Command5", QStringLiteral("..."), run), 0, 4);
    runLayout->addWidget(new QLabel(QStringLiteral("合并单词数"), run), 1, 0);
    runLayout->addWidget(m_mergeCount, 1, 1);
    auto *count = new QLabel(QStringLiteral("0/0"), run);
    count->setObjectName(QStringLiteral("RunCount"));
    auto *status = new QLabel(QStringLiteral("(Waiting)"), run);
    status->setObjectName(QStringLiteral("RunStatus"));
    runLayout->addWidget(count, 1, 2);
    runLayout->addWidget(status, 1, 3);
    auto *wordProgress = new QProgressBar(run);
    wordProgress->setObjectName(QStringLiteral("WordProgress"));
    auto *runProgress = new QProgressBar(run);
    runProgress->setObjectName(QStringLiteral("RunProgress"));
    runLayout->addWidget(wordProgress, 2, 0, 1, 4);
    runLayout->addWidget(runProgress, 3, 0, 1, 4);
    // "Do!" spans grid rows 2–3 in column 4, beside both progress bars.
    runLayout->addWidget(button("Command1", QStringLiteral("Do!"), run), 2, 4, 2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(run, 1);
    auto *settingsButton = button("Command2", QStringLiteral("设置"), this);
    auto *exitButton = button("Command13", QString(), this, QStringLiteral("退出"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bottom->addWidget(settingsButton);
    bottom->addWidget(exitButton);
    root->addLayout(bottom);

    // Closing goes through closeEvent, so this button runs the same exit steps as the title-bar
    // close.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
}

// The box's object name is the setting's stored name. m_options keeps the boxes in creation order,
// and each setting has at most one box.
QCheckBox *Form1::addOption(const QString &caption, Setting setting)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(SettingsStore::storedName(setting));
    m_options.append({setting, box});
    return box;
}

// This is a linear search. It returns null for settings that have no box, such as DispMode and
// MergeNum, which is how showSetting moves on to its other branches.
QCheckBox *Form1::optionBox(Setting setting) const
{
    for (const auto &[optionSetting, box] : m_options) {
        if (optionSetting == setting)
            return box;
    }
    return nullptr;
}

// Every option shows the live setting and changes it directly; the settings store writes the
// value at once or at exit as the setting requires.
void Form1::bindOptions()
{
    SettingsStore &settings = m_session.settings();
    // Each lambda captures its setting by value, so every box writes its own setting.
    // std::as_const avoids detaching the QList during the loop.
    for (const auto &[setting, box] : std::as_const(m_options)) {
        const Setting bound = setting;
        connect(box, &QCheckBox::toggled, this,
                [&settings, bound](bool on) { settings.setOn(bound, on); });
        // Shows the stored value at once; showSetting blocks signals, so this does not write the
        // value back.
        showSetting(setting);
    }
    // idToggled fires for the button being unchecked as well as the one being checked. Only the
    // checked one writes, so a switch stores the mode once.
    connect(m_displayMode, &QButtonGroup::idToggled, this, [&settings](int id, bool on) {
        if (on)
            settings.setText(Setting::DispMode, QString::number(id));
    });
    // The text is stored first. If the stored number then reads below 1, for example after typing
    // 0, the box is reset to "1"; that fires textChanged again and stores "1".
    connect(m_mergeCount, &QLineEdit::textChanged, this, [this, &settings](const QString &text) {
        settings.setText(Setting::MergeNum, text);
        // The merge count is never below 1.
        if (settings.number(Setting::MergeNum) < 1)
            m_mergeCount->setText(QStringLiteral("1"));
    });
    // Changes made elsewhere, such as in the settings window, reach these controls through the
    // store's changed signal.
    connect(&settings, &SettingsStore::changed, this, &Form1::showSetting);
    showSetting(Setting::DispMode);
    showSetting(Setting::MergeNum);
}

void Form1::showSetting(Setting setting)
{
    SettingsStore &settings = m_session.settings();
    if (QCheckBox *box = optionBox(setting)) {
        // The blocker keeps setChecked from firing toggled, which would otherwise write the same
        // value back to the store.
        const QSignalBlocker blocker(box);
        box->setChecked(settings.isOn(setting));
    } else if (setting == Setting::DispMode) {
        // button() returns null for a stored value outside 1–3, and then the current check is left
        // as it is.
        if (QAbstractButton *option = m_displayMode->button(settings.integer(Setting::DispMode))) {
            const QSignalBlocker blocker(m_displayMode);
            option->setChecked(true);
        }
    } else if (setting == Setting::MergeNum) {
        // The comparison keeps setText from running while the user types. Otherwise each keystroke
        // would move the cursor to the end and trigger a second store of the same text.
        if (m_mergeCount->text() != settings.text(Setting::MergeNum))
            m_mergeCount->setText(settings.text(Setting::MergeNum));
    }
}

bool Form1::start()
{
    m_opacity = FadeStartOpacity;
    // 150 / 255 is an opacity of about 0.59.
    setWindowOpacity(m_opacity / 255.0);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(FadeIntervalMs);
    connect(m_fadeTimer, &QTimer::timeout, this, &Form1::fadeStep);
    m_fadeTimer->start();

    // Only x changes; the panel keeps its vertical position.
    m_importPanel->move(0, m_importPanel->y());
    // Centres the window on its screen's available area by moving its own centre onto that area's
    // centre.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // A false result means the program must end.
    return m_session.start(*this);
}

void Form1::fadeStep()
{
    m_opacity += FadeStepOpacity;
    // The 235 threshold makes the last step land exactly on 255 instead of overshooting the 0–255
    // scale.
    if (m_opacity > 235) {
        m_opacity = 255;
        m_fadeTimer->stop();
    }
    setWindowOpacity(m_opacity / 255.0);
}

void Form1::setPreviewVolume(int percent)
{
    Q_UNUSED(percent); // the preview player joins the window with the voice previews
}

void Form1::loadSettingsWindow()
{
    // The settings window itself is not built yet; its load reads the voice settings.
    m_session.settings().readVoiceSettings();
}

void Form1::enableLibraryControls(bool enabled)
{
    m_extendedSentence->setEnabled(enabled);
    m_sentenceManager->setEnabled(enabled);
    m_searchSentences->setEnabled(enabled);
}

void Form1::setMainVoiceFolderBox(const QString &folder)
{
    Q_UNUSED(folder); // shown by the settings window once it exists
}

void Form1::buildLessonFilter()
{
    // The lesson filter is built with the sentence library's lesson scope; until then it stays
    // empty, which searches no lessons.
}

void Form1::enableMemoryAidControls(bool enabled)
{
    // Both boxes are created in buildControls through addOption, so optionBox finds them here.
    optionBox(Setting::MemAid)->setEnabled(enabled);
    optionBox(Setting::MemRoot)->setEnabled(enabled);
}

void Form1::listword()
{
    // Filling the list from the word store arrives with the word list view.
}

void Form1::setOutputFolder(const QString &folder)
{
    m_outputFolder->setText(folder);
}

void Form1::createSpeechVoice()
{
    // The speech engine is created with the audio production layer.
}

bool Form1::showFirstWord()
{
    if (m_list->count() == 0)
        return false;
    // NoUpdate makes row 0 the current item without touching the selection, so the list's marks
    // are kept. An empty list returns false.
    m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return true;
}

void Form1::savecheck()
{
    // Selection marks are saved by the word list view once it exists.
}

// The close is accepted first. The hasExited check means a later close, after the exit steps have
// run, neither repeats them nor emits exited a second time.
void Form1::closeEvent(QCloseEvent *event)
{
    // Closing is never refused; the exit steps run once, whichever way the window closes.
    event->accept();
    if (m_session.hasExited())
        return;
    m_session.exit(*this);
    Q_EMIT exited();
}
