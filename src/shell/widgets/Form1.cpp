/*
 * Builds the program's main window: the word list with its ordering buttons and display options,
 * the word editor, the option check boxes, the batch-run group and an import panel that covers the
 * top area during imports. The constructor builds the widgets, attaches the window to the core as
 * the list view, the editor boxes and three further front roles, then creates the meaning popup
 * and binds settings and user actions. Editing, ordering, importing and running go to the core's
 * words() workspace and preview, and requests for the other windows leave as signals. runLong
 * counts the long actions, so that a close arriving during one is held until the count is back to
 * zero.
 */
#include "shell/widgets/Form1.h"

#include "base/ProgramState.h"
#include "platform/widgets/SerifFont.h"
#include "settings/SettingsStore.h"
#include "shell/MeaningPopup.h"
#include "shell/WordWorkspace.h"
#include "shell/widgets/ImportPreviewDialog.h"
#include "shell/widgets/ListWidgetView.h"
#include "shell/widgets/MeaningPopupPanel.h"
#include "shell/widgets/WordListBox.h"
#include "voice/VoicePreview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace brisvane {

namespace {

// Fade-in values on a 0–255 scale: opacity starts at 150 and rises by 20 every 100 ms until
// fadeStep snaps it to 255.
constexpr int FadeStartOpacity = 150;
constexpr int FadeStepOpacity = 20;
constexpr int FadeIntervalMs = 100;
// Number of rows the list's height is fitted to.
constexpr int VisibleListLines = 23;

// Makes a named line edit; the tooltip is set only when one is given.
QLineEdit *lineEdit(const char *name, QWidget *parent, const QString &toolTip = {})
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The program sets no limit on the texts it keeps.
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (!toolTip.isEmpty())
        edit->setToolTip(toolTip);
    return edit;
}

// Makes a named push button; as with lineEdit, an empty tooltip leaves none.
QPushButton *button(
    const char *name, const QString &caption, QWidget *parent, const QString &toolTip = {})
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    if (!toolTip.isEmpty())
        push->setToolTip(toolTip);
    return push;
}

// True when widget is ancestor itself or lies anywhere below it; a null widget gives false.
bool isWithin(const QWidget *widget, const QWidget *ancestor)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == ancestor)
            return true;
    }
    return false;
}

} // namespace

Form1::Form1(BrisvaneCore &core, MediaPlayer *player, SoundOutput *soundOutput, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brisvane  (ver 2.9)"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();

    // The view wraps the list built above, so buildControls must run first; core.attach then
    // receives it together with m_editorBoxes, whose widgets are bound only later in bindWordList.
    m_listView = std::make_unique<ListWidgetView>(m_list);
    core.attach(
        BrisvaneFront { *m_listView, m_editorBoxes, *this, *this, *this, player, soundOutput });
    m_popupPanel = new MeaningPopupPanel(this, m_list);
    // The popup and the bindings that follow come after core.attach and use words() and m_popup,
    // so they must stay after these lines.
    m_popup = new MeaningPopup(words().context(), words().editor, *m_popupPanel, this);

    bindOptions();
    bindWordList();
    // Fixed to the layout's hint once every control exists, so the window cannot be resized.
    setFixedSize(sizeHint());

    // Ctrl+S anywhere in the window does what "Modify" does.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    // Going through click() reuses Modify's own handler, and a disabled Modify button (during an
    // import, export or run) makes the shortcut do nothing as well.
    connect(save, &QShortcut::activated, m_modify, &QPushButton::click);
}

Form1::~Form1() = default;

// Creates and lays out the left list area, the right editor area, the bottom run area and the
// hidden import panel; apart from the exit button, nothing is connected here.
void Form1::buildControls()
{
    auto *root = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    root->addLayout(columns);

    // Left: the word list, its orderings and display options.
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    m_list = new WordListBox(this);
    m_list->setObjectName(QStringLiteral("List1"));
    QFont listFont = timesNewRomanFont(10.5);
    listFont.setBold(true);
    m_list->setFont(listFont);
    m_list->setUniformItemSizes(true);
    // Sizes the list so that exactly VisibleListLines rows show.
    ListWidgetView::showLines(m_list, VisibleListLines);
    m_list->setFixedWidth(260);
    left->addWidget(m_list);

    auto *orderRow = new QHBoxLayout;
    left->addLayout(orderRow);
    // The Ctrl and Shift variants named in these tooltips are resolved when the button is clicked,
    // by orderKey in bindWordList.
    m_orderAscending = button("Command14", QStringLiteral("↓"), this,
        QStringLiteral("升序：按字母排序；Ctrl:按例句匹配度排序；Shift:按语音排序"));
    m_orderDescending = button("Command15", QStringLiteral("↑"), this,
        QStringLiteral("降序：按字母排序；Ctrl:按例句匹配度排序；Shift:按语音排序"));
    m_orderByImport = button("Command16", QStringLiteral("→"), this,
        QStringLiteral("按导入顺序排序；Ctrl:乱序排序；Shift:生成乱序"));
    m_deleteAll = button("Command9", QStringLiteral("Del All"), this);
    orderRow->addWidget(m_orderAscending);
    orderRow->addWidget(m_orderDescending);
    orderRow->addWidget(m_orderByImport);
    orderRow->addWidget(m_deleteAll);

    m_displayFrame = new QGroupBox(QStringLiteral("显示方式"), this);
    m_displayFrame->setObjectName(QStringLiteral("DisplayFrame"));
    auto *displayLayout = new QGridLayout(m_displayFrame);
    // Button ids run from 1 to 3 and are the stored DispMode values: a toggle writes the id, and
    // showSetting checks button(DispMode).
    m_displayMode = new QButtonGroup(this);
    const QStringList modes
        = { QStringLiteral("单词"), QStringLiteral("词意"), QStringLiteral("单词+词意") };
    for (int i = 0; i < modes.size(); ++i) {
        auto *option = new QRadioButton(modes[i], m_displayFrame);
        option->setObjectName(QStringLiteral("DisplayMode%1").arg(i + 1));
        m_displayMode->addButton(option, i + 1);
        displayLayout->addWidget(option, 0, i);
    }
    // The third mode stays in the group but hidden, so a stored 3 still finds a button to check.
    m_displayMode->button(3)->hide();
    displayLayout->addWidget(addOption(QStringLiteral("显示词意"), Setting::DispMouse), 1, 0);
    displayLayout->addWidget(addOption(QStringLiteral("词意缓出"), Setting::DispMouseDelay), 1, 1);
    left->addWidget(m_displayFrame);

    // Right: the word editor.
    auto *right = new QVBoxLayout;
    columns->addLayout(right);
    auto *editor = new QGridLayout;
    right->addLayout(editor);
    int row = 0;
    // Columns: caption, field, "..." and "T".
    auto addRow = [&](const QString &label, QWidget *field, QWidget *chooser = nullptr,
                      QWidget *preview = nullptr) {
        editor->addWidget(new QLabel(label, this), row, 0);
        editor->addWidget(field, row, 1, 1, chooser ? 1 : 2);
        if (chooser)
            editor->addWidget(chooser, row, 2);
        if (preview)
            editor->addWidget(preview, row, 3);
        ++row;
    };
    // The small buttons beside the fields, "..." and "T", all as wide.
    const int smallButtonWidth
        = QFontMetrics(font()).horizontalAdvance(QStringLiteral("...")) * 2 + 12;
    auto previewButton = [this, smallButtonWidth](const char *name, const QString &toolTip) {
        QPushButton *preview = button(name, QStringLiteral("T"), this, toolTip);
        preview->setFixedWidth(smallButtonWidth);
        return preview;
    };
    m_previewWord = previewButton("PreviewWord", QStringLiteral("朗读单词"));
    m_previewMeaning = previewButton("PreviewMeaning", QStringLiteral("朗读词意"));
    m_previewSentence = previewButton("PreviewSentence", QStringLiteral("朗读例句"));
    m_previewTranslation = previewButton("PreviewTranslation", QStringLiteral("朗读例句句意"));
    const QString chooseVoice = QStringLiteral("双击选择语音文件");
    m_word = lineEdit("Text1", this);
    m_meaning = lineEdit("Text2", this);
    // Read-only and two text lines tall; its text comes only through EditorWidgets::setText.
    m_memoryAids = new QPlainTextEdit(this);
    m_memoryAids->setObjectName(QStringLiteral("Text13"));
    m_memoryAids->setReadOnly(true);
    m_memoryAids->setFixedHeight(QFontMetrics(font()).height() * 2 + 12);
    m_sentence = lineEdit("Text3", this, QStringLiteral("双击选择朗文例句"));
    m_wordVoice = lineEdit("Text4", this, chooseVoice);
    m_meaningVoice = lineEdit("Text5", this, chooseVoice);
    m_sentenceVoice = lineEdit("Text6", this, chooseVoice);
    m_translationVoice = lineEdit("Text12", this);
    m_startTime = lineEdit("Text9", this);
    m_endTime = lineEdit("Text10", this);
    m_extendedSentence
        = button("Command10", QStringLiteral("..."), this, QStringLiteral("选择扩展例句"));
    m_extendedSentence->setFixedWidth(smallButtonWidth);
    addRow(QStringLiteral("单词"), m_word, nullptr, m_previewWord);
    addRow(QStringLiteral("词意"), m_meaning, nullptr, m_previewMeaning);
    addRow(QString(), m_memoryAids);
    addRow(QStringLiteral("例句"), m_sentence, m_extendedSentence, m_previewSentence);
    addRow(QStringLiteral("单词语音"), m_wordVoice);
    addRow(QStringLiteral("词意语音"), m_meaningVoice);
    addRow(QStringLiteral("例句语音"), m_sentenceVoice);
    addRow(QStringLiteral("句意语音"), m_translationVoice, nullptr, m_previewTranslation);
    // The time boxes keep their width whatever the match class beside them reads ("0" or
    // "1000").
    auto *times = new QHBoxLayout;
    const QFontMetrics metrics(font());
    // Wide enough for "00000.000" plus 16 px of frame and margin.
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("00000.000")) + 16;
    m_startTime->setFixedWidth(timeWidth);
    m_endTime->setFixedWidth(timeWidth);
    times->addWidget(new QLabel(QStringLiteral("例句时间：起始点"), this));
    times->addWidget(m_startTime);
    times->addSpacing(8);
    times->addWidget(new QLabel(QStringLiteral("例句时间：结束点"), this));
    times->addWidget(m_endTime);
    times->addStretch();
    m_matchClass = new QLabel(QStringLiteral("0"), this);
    m_matchClass->setObjectName(QStringLiteral("Label17"));
    m_matchClass->setToolTip(QStringLiteral("例句匹配度"));
    m_matchClass->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "65535", the widest value the label is sized for.
    m_matchClass->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("65535")) + 4);
    times->addWidget(m_matchClass);
    // The time row spans all four editor columns, below the last field row.
    editor->addLayout(times, row++, 0, 1, 4);

    auto *editButtons = new QHBoxLayout;
    right->addLayout(editButtons);
    m_load = button("Command6", QStringLiteral("Load"), this);
    m_save = button("Command12", QStringLiteral("Save"), this);
    m_addNew = button("Command7", QStringLiteral("Add New"), this);
    // The tooltip names the Ctrl+S shortcut made in the constructor.
    m_modify = button("Command8", QStringLiteral("Modify"), this, QStringLiteral("Ctrl+S"));
    editButtons->addWidget(m_load);
    editButtons->addWidget(m_save);
    editButtons->addWidget(m_addNew);
    editButtons->addWidget(m_modify);
    m_sentenceManager = button("Command3", QStringLiteral("M"), this, QStringLiteral("例句管理"));
    m_searchSentences
        = button("Command11", QStringLiteral("S"), this, QStringLiteral("对无例句单词查找例句"));
    editButtons->addWidget(m_sentenceManager);
    editButtons->addWidget(m_searchSentences);

    auto *options = new QGroupBox(this);
    auto *optionGrid = new QGridLayout(options);
    const QList<QPair<QString, Setting>> optionList = {
        { QStringLiteral("字母拼读"), Setting::Spell },
        { QStringLiteral("词意朗读"), Setting::Mean },
        { QStringLiteral("词性朗读"), Setting::WLC },
        { QStringLiteral("例句朗读"), Setting::Sample },
        { QStringLiteral("朗读中文句意"), Setting::ReadSampleCN },
        { QStringLiteral("助记"), Setting::MemAid },
        { QStringLiteral("词根"), Setting::MemRoot },
        { QStringLiteral("模糊查找例句"), Setting::FuzzySearch },
        { QStringLiteral("导入时精确匹配例句"), Setting::LoadAccurate },
        { QStringLiteral("导入时自动查找例句"), Setting::AutoSearch },
    };
    // Three options per row: entry i goes to row i / 3, column i % 3, so the tenth entry (i = 9)
    // sits alone at row 3, column 0.
    for (int i = 0; i < optionList.size(); ++i)
        optionGrid->addWidget(addOption(optionList[i].first, optionList[i].second), i / 3, i % 3);
    right->addWidget(options);
    right->addStretch();

    // Bottom: the batch run.
    auto *run = new QGroupBox(QStringLiteral("MP3 LRC 生成"), this);
    auto *runLayout = new QGridLayout(run);
    m_outputFolder = lineEdit("Text7", run);
    m_mergeCount = lineEdit("Text8", run);
    // At most three digits, so at most 999 words are merged.
    m_mergeCount->setMaxLength(3);
    m_mergeCount->setFixedWidth(50);
    m_chooseOutputFolder = button("Command5", QStringLiteral("..."), run);
    runLayout->addWidget(new QLabel(QStringLiteral("输出路径"), run), 0, 0);
    runLayout->addWidget(m_outputFolder, 0, 1, 1, 3);
    runLayout->addWidget(m_chooseOutputFolder, 0, 4);
    runLayout->addWidget(new QLabel(QStringLiteral("合并单词数"), run), 1, 0);
    runLayout->addWidget(m_mergeCount, 1, 1);
    m_runCount = new QLabel(QStringLiteral("0/0"), run);
    m_runCount->setObjectName(QStringLiteral("RunCount"));
    m_runStatus = new QLabel(QStringLiteral("(Waiting)"), run);
    m_runStatus->setObjectName(QStringLiteral("RunStatus"));
    runLayout->addWidget(m_runCount, 1, 2);
    runLayout->addWidget(m_runStatus, 1, 3);
    m_wordProgress = new QProgressBar(run);
    m_wordProgress->setObjectName(QStringLiteral("WordProgress"));
    m_runProgress = new QProgressBar(run);
    m_runProgress->setObjectName(QStringLiteral("RunProgress"));
    // Shown only while a run works: idle, an empty bar looks like a text box. Their room stays.
    for (QProgressBar *bar : { m_wordProgress, m_runProgress }) {
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
        bar->hide();
    }
    runLayout->addWidget(m_wordProgress, 2, 0, 1, 4);
    runLayout->addWidget(m_runProgress, 3, 0, 1, 4);
    m_run = button("Command1", QStringLiteral("Do!"), run);
    // Do! spans both progress-bar rows in column 4.
    runLayout->addWidget(m_run, 2, 4, 2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(run, 1);
    m_settingsButton = button("Command2", QStringLiteral("设置"), this);
    // The exit button shows only an icon; its caption is the tooltip.
    auto *exitButton = button("Command13", QString(), this, QStringLiteral("退出"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bottom->addWidget(m_settingsButton);
    bottom->addWidget(exitButton);
    root->addLayout(bottom);

    // The import panel covers the list and the editor while an import runs; hidden otherwise.
    m_importPanel = new QFrame(this);
    m_importPanel->setObjectName(QStringLiteral("ImportPanel"));
    m_importPanel->setFrameShape(QFrame::Box);
    m_importPanel->setAutoFillBackground(true);
    auto *importLayout = new QVBoxLayout(m_importPanel);
    auto *importTitle = new QLabel(QStringLiteral("单词导入"), m_importPanel);
    QFont titleFont = importTitle->font();
    titleFont.setBold(true);
    importTitle->setFont(titleFont);
    importLayout->addWidget(importTitle);
    importLayout->addStretch();
    m_importCaption = new QLabel(m_importPanel);
    m_importCaption->setObjectName(QStringLiteral("ImportCaption"));
    QFont captionFont = m_importCaption->font();
    // The caption is drawn at 1.8 times the default point size.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.8);
    m_importCaption->setFont(captionFont);
    m_importCaption->setAlignment(Qt::AlignCenter);
    importLayout->addWidget(m_importCaption);
    m_importWord = new QLabel(m_importPanel);
    m_importWord->setObjectName(QStringLiteral("ImportWord"));
    m_importWord->setAlignment(Qt::AlignCenter);
    importLayout->addWidget(m_importWord);
    m_importProgress = new QProgressBar(m_importPanel);
    m_importProgress->setObjectName(QStringLiteral("ImportProgress"));
    importLayout->addWidget(m_importProgress);
    importLayout->addStretch();
    m_importPanel->hide();

    // Exit closes the window, so closeEvent decides whether the close is held and runs the exit
    // steps.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
}

// The object name is the setting's stored name; the pair recorded here is what optionBox and
// bindOptions walk.
QCheckBox *Form1::addOption(const QString &caption, Setting setting)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(SettingsStore::storedName(setting));
    m_options.append({ setting, box });
    return box;
}

// Linear search over the recorded options; a setting without a box gives nullptr, which is how
// showSetting tells check-box settings from the others.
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
    SettingsStore &settings = m_core.settings();
    // as_const keeps the member list from detaching during the range loop.
    for (const auto &[setting, box] : std::as_const(m_options)) {
        // The setting is copied into a local so that the lambda captures it by value.
        const Setting bound = setting;
        connect(box, &QCheckBox::toggled, this,
            [&settings, bound](bool on) { settings.setOn(bound, on); });
        showSetting(setting);
    }
    connect(m_displayMode, &QButtonGroup::idToggled, this, [this, &settings](int id, bool on) {
        // Checking one button also unchecks the previous one, which arrives here with on == false;
        // only the newly checked id is stored.
        if (!on)
            return;
        settings.setText(Setting::DispMode, QString::number(id));
        // The list redraws its lines for the new display mode.
        words().list.displayOptionChanged();
    });
    // For example, typing "0" stores "0", finds it below 1 and rewrites the box to "1", which runs
    // this handler again and stores "1".
    connect(m_mergeCount, &QLineEdit::textChanged, this, [this, &settings](const QString &text) {
        settings.setText(Setting::MergeNum, text);
        // The merge count is never below 1.
        if (settings.number(Setting::MergeNum) < 1)
            m_mergeCount->setText(QStringLiteral("1"));
    });
    // Changes made anywhere else, such as in the settings window, are echoed back into these
    // controls.
    connect(&settings, &SettingsStore::changed, this, &Form1::showSetting);
    // DispMode and MergeNum have no check box in m_options, so the loop above did not show them.
    showSetting(Setting::DispMode);
    showSetting(Setting::MergeNum);

    // Toggling either memory-aid option redraws the memory aids under the new choice.
    for (const Setting aids : { Setting::MemAid, Setting::MemRoot }) {
        connect(optionBox(aids), &QCheckBox::toggled, this,
            [this] { words().memoryAids.ShowMemoryAids(); });
    }
    // Switching the meaning popup off also hides a popup that is showing at that moment.
    connect(optionBox(Setting::DispMouse), &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_popup->hide();
    });
}

// Copies one stored setting into its control; signals are blocked so that showing a value does not
// write it back to the store.
void Form1::showSetting(Setting setting)
{
    SettingsStore &settings = m_core.settings();
    if (QCheckBox *box = optionBox(setting)) {
        const QSignalBlocker blocker(box);
        box->setChecked(settings.isOn(setting));
        // Fading the popup in means something only while the popup is shown at all.
        if (setting == Setting::DispMouse)
            optionBox(Setting::DispMouseDelay)->setEnabled(box->isChecked());
    } else if (setting == Setting::DispMode) {
        // A stored mode that matches no button id gives null, and the current choice is left as it
        // is.
        if (QAbstractButton *option = m_displayMode->button(settings.integer(Setting::DispMode))) {
            const QSignalBlocker blocker(m_displayMode);
            option->setChecked(true);
        }
    } else if (setting == Setting::MergeNum) {
        // The box is rewritten only when it differs, so the store's echo of the user's own edit
        // leaves the box and its cursor alone.
        if (m_mergeCount->text() != settings.text(Setting::MergeNum))
            m_mergeCount->setText(settings.text(Setting::MergeNum));
    }
}

// Counts the long actions that are running, nesting included; when the outermost one returns and a
// close was held meanwhile, close() runs again, and closeEvent now accepts it.
template <typename Work> void Form1::runLong(Work work)
{
    ++m_longOperations;
    work();
    --m_longOperations;
    if (m_longOperations == 0 && m_closeRequested)
        close();
}

// Binds the editor boxes, the list's mouse and key handling, the popup, and every button to the
// workspace, the preview or a request signal.
void Form1::bindWordList()
{
    const QList<QPair<EditorBox, QLineEdit *>> boxes = {
        { EditorBox::Word, m_word },
        { EditorBox::Meaning, m_meaning },
        { EditorBox::Sentence, m_sentence },
        { EditorBox::WordVoice, m_wordVoice },
        { EditorBox::MeaningVoice, m_meaningVoice },
        { EditorBox::SentenceVoice, m_sentenceVoice },
        { EditorBox::SentenceMeaningVoice, m_translationVoice },
        { EditorBox::StartTime, m_startTime },
        { EditorBox::EndTime, m_endTime },
    };
    for (const auto &[box, edit] : boxes) {
        m_editorBoxes.setLineEdit(box, edit);
        const EditorBox changed = box;
        // Each edit reports its own box on every text change, whether the user typed it or the
        // code set it.
        connect(edit, &QLineEdit::textChanged, this,
            [this, changed] { words().editor.boxChanged(changed); });
    }
    // Maps each voice box widget to its editor box, for the double-click in eventFilter.
    m_voiceBoxes = { { m_wordVoice, EditorBox::WordVoice },
        { m_meaningVoice, EditorBox::MeaningVoice }, { m_sentenceVoice, EditorBox::SentenceVoice },
        { m_translationVoice, EditorBox::SentenceMeaningVoice } };
    m_editorBoxes.setMemoryAidBox(m_memoryAids);
    m_editorBoxes.setMatchClassLabel(m_matchClass);

    // A click shows the clicked word, also when it is the current one; any other move of the
    // current line by the user shows the new line's word at once, so that the editor never
    // holds one word while another line is current.
    connect(m_list, &QListWidget::clicked, this, [this] { words().editor.LoadWordIntoEditor(); });
    connect(m_list, &WordListBox::currentLineMoved, this,
        [this] { words().editor.LoadWordIntoEditor(); });
    // The list itself gets key releases, while its viewport gets mouse moves and double-clicks;
    // both go to eventFilter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Scrolling the list counts as a list change for the popup.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, m_popup,
        &MeaningPopup::listChanged);
    // Tracking delivers moves with no button held, which the popup and hint handling need.
    m_list->viewport()->setMouseTracking(true);
    setMouseTracking(true);
    m_displayFrame->setMouseTracking(true);
    m_displayFrame->installEventFilter(this);
    for (QWidget *hint : { static_cast<QWidget *>(m_popupPanel->hint()),
             static_cast<QWidget *>(m_popupPanel->hintDeleteLabel()) }) {
        hint->setMouseTracking(true);
        hint->installEventFilter(this);
    }
    m_popupPanel->popup()->installEventFilter(this);
    m_popupPanel->popupLabel()->installEventFilter(this);

    // Load, the sentence search and the batch run go through runLong, so a close that arrives
    // while one is running is held until it returns.
    connect(m_load, &QPushButton::clicked, this,
        [this] { runLong([this] { words().import.load(); }); });
    connect(m_searchSentences, &QPushButton::clicked, this,
        [this] { runLong([this] { words().autoLookup.searchWordsWithoutSentence(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { words().exporter.save(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { words().list.deleteAll(); });
    connect(m_addNew, &QPushButton::clicked, this, [this] {
        words().editor.addNew();
        // A new word changes the list, so the popup is told.
        m_popup->listChanged();
    });
    connect(m_modify, &QPushButton::clicked, this, [this] { words().editor.modify(); });
    connect(
        m_extendedSentence, &QPushButton::clicked, this, &Form1::extendedSentenceChooserRequested);
    connect(m_sentenceManager, &QPushButton::clicked, this, &Form1::libraryManagerRequested);
    connect(m_settingsButton, &QPushButton::clicked, this, &Form1::settingsWindowRequested);
    // Double-clicking the sentence box asks for the dictionary sentence chooser; see eventFilter.
    m_sentence->installEventFilter(this);
    VoicePreview &preview = m_core.preview();
    connect(m_previewWord, &QPushButton::clicked, &preview, &VoicePreview::previewWord);
    connect(m_previewMeaning, &QPushButton::clicked, &preview, &VoicePreview::previewMeaning);
    connect(m_previewSentence, &QPushButton::clicked, &preview, &VoicePreview::previewSentence);
    connect(
        m_previewTranslation, &QPushButton::clicked, &preview, &VoicePreview::previewTranslation);
    for (QLineEdit *voiceBox : { m_wordVoice, m_meaningVoice, m_sentenceVoice, m_translationVoice })
        voiceBox->installEventFilter(this);
    connect(m_run, &QPushButton::clicked, this, [this] { runLong([this] { runBatch(); }); });
    connect(m_chooseOutputFolder, &QPushButton::clicked, this, [this] {
        // The chooser starts from the current folder, and whatever it returns is put back in the
        // box.
        m_outputFolder->setText(words().editor.chooseOutputFolder(m_outputFolder->text()));
    });

    // A mouse click's button release passes through eventFilter before the clicked signal, so the
    // modifiers held at release are used; a keyboard click has no recorded release and reads the
    // live modifiers. The flag is reset so that a later keyboard click does not reuse old
    // modifiers.
    const auto orderKey = [this] {
        const Qt::KeyboardModifiers modifiers = m_releaseModifiersKnown
            ? m_releaseModifiers
            : QGuiApplication::queryKeyboardModifiers();
        m_releaseModifiersKnown = false;
        return orderKeyFor(
            modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
    };
    for (QPushButton *order : { m_orderAscending, m_orderDescending, m_orderByImport })
        order->installEventFilter(this);
    connect(m_orderAscending, &QPushButton::clicked, this,
        [this, orderKey] { words().list.orderAscending(orderKey()); });
    connect(m_orderDescending, &QPushButton::clicked, this,
        [this, orderKey] { words().list.orderDescending(orderKey()); });
    connect(m_orderByImport, &QPushButton::clicked, this,
        [this, orderKey] { words().list.orderByImport(orderKey()); });
}

// Only observes the events it handles and always passes them on, so the watched widgets still get
// every event.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_list && type == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeats are skipped, so a held key counts once, on its real release.
        if (!key->isAutoRepeat())
            listKeyReleased(key->key());
    } else if (watched == m_list->viewport()) {
        if (type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_popup->mouseMovedOverList(
                mouse->position().toPoint(), mouse->buttons() != Qt::NoButton);
        } else if (type == QEvent::MouseButtonDblClick) {
            // Double-clicking a list line opens the extended sentence chooser, like the "..."
            // button.
            openExtendedSentenceChooser();
        }
    } else if (watched == m_sentence && type == QEvent::MouseButtonDblClick) {
        Q_EMIT dictionarySentenceChooserRequested();
    } else if (type == QEvent::MouseButtonDblClick && m_voiceBoxes.contains(watched)) {
        // Double-clicking a voice box lets the user pick a voice file for that box.
        m_core.preview().chooseVoiceFile(m_voiceBoxes.value(watched));
    } else if (type == QEvent::MouseButtonRelease
        && (watched == m_orderAscending || watched == m_orderDescending
            || watched == m_orderByImport)) {
        // Recorded for orderKey, which reads it in the clicked handler that follows.
        m_releaseModifiers = static_cast<QMouseEvent *>(event)->modifiers();
        m_releaseModifiersKnown = true;
    } else if (watched == m_displayFrame && type == QEvent::MouseMove) {
        m_popup->mouseMovedOverDisplayFrame();
    } else if ((watched == m_popupPanel->hint() || watched == m_popupPanel->hintDeleteLabel())
        && type == QEvent::MouseMove) {
        m_popup->mouseMovedOverHint();
    } else if ((watched == m_popupPanel->popup() || watched == m_popupPanel->popupLabel())
        && type == QEvent::MouseButtonPress) {
        m_popup->popupClicked();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the list, the display frame and the hint have their own handling and reach
    // the window only because those widgets pass them on.
    const QWidget *under = childAt(event->position().toPoint());
    // Only moves over the rest of the window tell the popup that the mouse has left its areas.
    if (!isWithin(under, m_list) && !isWithin(under, m_displayFrame)
        && !isWithin(under, m_popupPanel->hint()))
        m_popup->mouseMovedOverWindow();
    QWidget::mouseMoveEvent(event);
}

// Maps Qt keys to list keys, with anything else reported as Other; every release goes to the list,
// and only the four arrows also go to the popup.
void Form1::listKeyReleased(int key)
{
    ListKey listKey = ListKey::Other;
    switch (key) {
    case Qt::Key_Delete:
        listKey = ListKey::Delete;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        listKey = ListKey::Enter;
        break;
    case Qt::Key_Left:
        listKey = ListKey::Left;
        break;
    case Qt::Key_Up:
        listKey = ListKey::Up;
        break;
    case Qt::Key_Right:
        listKey = ListKey::Right;
        break;
    case Qt::Key_Down:
        listKey = ListKey::Down;
        break;
    default:
        break;
    }
    words().list.keyReleased(listKey);
    if (listKey == ListKey::Left || listKey == ListKey::Up || listKey == ListKey::Right
        || listKey == ListKey::Down)
        m_popup->arrowKeyReleased(listKey);
}

// Starts the fade-in, centres the window on its screen, then returns the core's start-up result,
// which decides whether the program goes on.
bool Form1::start()
{
    m_opacity = FadeStartOpacity;
    setWindowOpacity(m_opacity / 255.0);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(FadeIntervalMs);
    connect(m_fadeTimer, &QTimer::timeout, this, &Form1::fadeStep);
    m_fadeTimer->start();

    // Only x is reset to 0; showImportPanel sets the full geometry later.
    m_importPanel->move(0, m_importPanel->y());
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    return m_core.start();
}

void Form1::fadeStep()
{
    m_opacity += FadeStepOpacity;
    // From 150 the steps give 170, 190, 210, 230, then 250; being past 235 it is set to 255 and
    // the timer stops, so the fade-in takes five ticks, about half a second.
    if (m_opacity > 235) {
        m_opacity = 255;
        m_fadeTimer->stop();
    }
    setWindowOpacity(m_opacity / 255.0);
    // On X11 the new opacity waits in Qt's output to the server until other traffic sends it;
    // the repaint sends it at once, or the window stays faded until the mouse enters it.
    update();
}

void Form1::loadSettingsWindow()
{
    // The owner wires this request signal; this window never loads the settings window itself.
    Q_EMIT settingsWindowLoadRequested();
}

void Form1::setMainVoiceFolderBox(const QString &folder)
{
    Q_EMIT mainVoiceFolderRead(folder);
}

// These three controls depend on the sentence library being loaded.
void Form1::enableLibraryControls(bool enabled)
{
    m_extendedSentence->setEnabled(enabled);
    m_sentenceManager->setEnabled(enabled);
    m_searchSentences->setEnabled(enabled);
}

void Form1::enableMemoryAidControls(bool enabled)
{
    optionBox(Setting::MemAid)->setEnabled(enabled);
    optionBox(Setting::MemRoot)->setEnabled(enabled);
}

void Form1::setOutputFolder(const QString &folder)
{
    m_outputFolder->setText(folder);
}

// Disabling records each control's state before turning it off; enabling restores the recorded
// state, defaulting to on for unrecorded controls, then clears the record. Import, export and run
// each pass their own map, so each one restores only its own record.
void Form1::setControlsEnabled(
    const QList<QWidget *> &controls, bool enabled, QHash<QWidget *, bool> *before)
{
    // Controls come back as they were: "S" and the extended "..." stay off without a library.
    for (QWidget *control : controls) {
        if (!enabled) {
            before->insert(control, control->isEnabled());
            control->setEnabled(false);
        } else {
            control->setEnabled(before->value(control, true));
        }
    }
    if (enabled)
        before->clear();
}

// The import disables nearly everything, including the display frame and the list.
void Form1::setImportControlsEnabled(bool enabled)
{
    setControlsEnabled({ m_load, m_addNew, m_modify, m_deleteAll, m_extendedSentence,
                           m_orderAscending, m_orderDescending, m_orderByImport, m_searchSentences,
                           m_save, m_settingsButton, m_run, m_displayFrame, m_list },
        enabled, &m_enabledBeforeImport);
}

// Export locks only the list and the editing buttons.
void Form1::setExportControlsEnabled(bool enabled)
{
    setControlsEnabled(
        { m_load, m_addNew, m_modify, m_deleteAll, m_list }, enabled, &m_enabledBeforeExport);
}

void Form1::showImportPanel()
{
    const QRect list = m_list->geometry();
    // Covers the full width from the top down to the list's last pixel; QRect::bottom() is
    // inclusive, hence the + 1.
    m_importPanel->setGeometry(0, 0, width(), list.bottom() + 1);
    // The caption stays: a lookup sets it before the panel shows, and an import's lookup
    // shows the panel again under the import's caption.
    m_importWord->clear();
    m_importWord->show();
    m_importPanel->raise();
    m_importPanel->show();
}

void Form1::hideImportPanel()
{
    // The caption is cleared only here, so it survives the panel being shown again in between.
    m_importPanel->hide();
    m_importCaption->clear();
}

void Form1::setImportCaption(const QString &caption)
{
    m_importCaption->setText(caption);
}

void Form1::setImportWord(const QString &word)
{
    m_importWord->setText(word);
}

void Form1::setImportProgressVisible(bool visible)
{
    m_importProgress->setVisible(visible);
}

void Form1::setImportProgress(int percent)
{
    m_importProgress->setValue(percent);
}

void Form1::setImportWordVisible(bool visible)
{
    m_importWord->setVisible(visible);
}

// With an empty list nothing runs; otherwise only the output folder is taken from this window.
void Form1::runBatch()
{
    if (m_listView->isEmpty())
        return;
    BatchRunOptions options;
    options.outputFolder = m_outputFolder->text();
    m_core.runBatch(options);
}

void Form1::setRunning(bool running)
{
    // While running, the bars start from 0 and are shown, and the controls are locked with
    // m_enabledBeforeRun; when the run ends they are hidden and the controls restored.
    m_run->setText(running ? QStringLiteral("Working") : QStringLiteral("Do!"));
    if (running) {
        m_wordProgress->setValue(0);
        m_runProgress->setValue(0);
    }
    m_wordProgress->setVisible(running);
    m_runProgress->setVisible(running);
    setControlsEnabled({ m_run, m_settingsButton, m_load, m_addNew, m_modify, m_deleteAll, m_save,
                           m_orderAscending, m_orderDescending, m_orderByImport, m_searchSentences,
                           m_mergeCount, m_list },
        !running, &m_enabledBeforeRun);
}

void Form1::setCountText(const QString &text)
{
    m_runCount->setText(text);
}

void Form1::setStatusText(const QString &text)
{
    m_runStatus->setText(text);
}

void Form1::setWordProgress(int percent)
{
    m_wordProgress->setValue(percent);
}

void Form1::setOverallProgress(int percent)
{
    m_runProgress->setValue(percent);
}

void Form1::processEvents()
{
    // Lets the window repaint and react during long actions; a close event handled here is held by
    // runLong's counter.
    QCoreApplication::processEvents();
}

void Form1::hideMeaningPopup()
{
    m_popup->hide();
}

void Form1::endHintAndKeyboardPopup()
{
    m_popup->endHintAndKeyboardPopup();
}

void Form1::hideListHint()
{
    m_popup->hideHint();
}

void Form1::setListBusy(bool busy)
{
    m_popup->setBusy(busy);
}

void Form1::openExtendedSentenceChooser()
{
    Q_EMIT extendedSentenceChooserRequested();
}

bool Form1::previewImport(ImportPreview &preview)
{
    // The preview dialog appears only when m_importPreviewShown is set; otherwise the import goes
    // ahead as if confirmed.
    return !m_importPreviewShown || ImportPreviewDialog::confirm(preview, this);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // An import in progress ends at its next line and closes the window then: its rows are
    // kept and the exit steps run once it has let go of the store.
    if (m_longOperations > 0) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    // Closing is never refused; the exit steps run once, whichever way the window closes.
    event->accept();
    if (m_core.hasExited())
        return;
    // hasExited makes the exit steps run only once, even when the window is closed again after
    // exiting.
    m_core.exit();
    Q_EMIT exited();
}

} // namespace brisvane
