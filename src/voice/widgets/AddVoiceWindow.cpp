/*
 * Builds the add-voice window and wires each widget to an AddVoice, which does all the work; the
 * window only forwards clicks and text and mirrors the logic's state. The window owns the sound
 * recorder, which is a QtSoundRecorder unless one is passed in, and also the AddVoice built over
 * that recorder. A QStackedWidget swaps the voice-file row (page 0) for the recording panel (page
 * 1) whenever the logic reports recorderShown. Each AddVoice::changed runs showState, which copies
 * the caption, the texts and the page back into the widgets. While the panel is shown, a 100 ms
 * timer keeps its position label and progress bar following the recorder.
 */
#include "voice/widgets/AddVoiceWindow.h"

#include "platform/widgets/QtSoundRecorder.h"
#include "platform/widgets/WidgetTextPicker.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace brisvane {

namespace {

// Every button gets an object name, so it can be looked up by name.
QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(name);
    return result;
}

// Turns milliseconds into seconds with one decimal: 1500 becomes "1.5", and 0 becomes "0.0".
QString seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

// How often the recording panel's position and level follow the recorder, in milliseconds.
constexpr int TransportRefresh = 100;

} // namespace

AddVoiceWindow::AddVoiceWindow(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
    SpeechEngine &speech, SpeechPrefixes prefixes, std::unique_ptr<SoundRecorder> recorder,
    QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_recorder(recorder ? std::move(recorder) : std::make_unique<QtSoundRecorder>())
    , m_logic(std::make_unique<AddVoice>(
          folders, settings, prompt, speech, *m_recorder, std::move(prefixes)))
{
    setObjectName(QStringLiteral("AddVoiceWindow"));
    auto *outer = new QVBoxLayout(this);

    auto *keyFrame = new QGroupBox(QStringLiteral("单词或句子"), this);
    auto *keyLayout = new QGridLayout(keyFrame);
    m_key = new QPlainTextEdit(keyFrame);
    m_key->setObjectName(QStringLiteral("Text1"));
    m_key->setAcceptDrops(true);
    // Tab moves to the next widget instead of typing a tab into the key text.
    m_key->setTabChangesFocus(true);
    // The height is three text lines plus 12 pixels.
    m_key->setFixedHeight(m_key->fontMetrics().lineSpacing() * 3 + 12);
    auto *speak = button(QStringLiteral("T"), QStringLiteral("SpeakButton"), keyFrame);
    speak->setFixedWidth(32);
    auto *picker = new WidgetTextPicker(keyFrame);
    picker->setObjectName(QStringLiteral("Picker"));
    picker->setFixedSize(32, 28);
    keyLayout->addWidget(m_key, 0, 0, 2, 1);
    keyLayout->addWidget(speak, 0, 1);
    keyLayout->addWidget(picker, 1, 1);
    outer->addWidget(keyFrame);

    // Pages are numbered in the order they are added: the voice-file frame is page 0 and the
    // recording panel is page 1. showState switches between these indexes.
    m_fileOrRecorder = new QStackedWidget(this);
    auto *fileFrame = new QGroupBox(QStringLiteral("语音文件"), m_fileOrRecorder);
    auto *fileLayout = new QHBoxLayout(fileFrame);
    m_voiceFile = new QLineEdit(fileFrame);
    m_voiceFile->setObjectName(QStringLiteral("Text2"));
    auto *choose = button(QStringLiteral("..."), QStringLiteral("ChooseButton"), fileFrame);
    choose->setFixedWidth(32);
    auto *startRecording
        = button(QStringLiteral("录音 ●"), QStringLiteral("RecordButton"), fileFrame);
    fileLayout->addWidget(m_voiceFile, 1);
    fileLayout->addWidget(choose);
    fileLayout->addWidget(startRecording);
    m_fileOrRecorder->addWidget(fileFrame);

    auto *recorderFrame = new QGroupBox(QStringLiteral("录音"), m_fileOrRecorder);
    recorderFrame->setObjectName(QStringLiteral("RecorderFrame"));
    auto *recorderLayout = new QVBoxLayout(recorderFrame);
    auto *transport = new QHBoxLayout;
    auto *record = button(QStringLiteral("●"), QStringLiteral("TransportRecord"), recorderFrame);
    record->setToolTip(QStringLiteral("录音"));
    record->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *play = button(QStringLiteral("▶"), QStringLiteral("TransportPlay"), recorderFrame);
    play->setToolTip(QStringLiteral("播放"));
    auto *stop = button(QStringLiteral("■"), QStringLiteral("TransportStop"), recorderFrame);
    stop->setToolTip(QStringLiteral("停止"));
    for (QPushButton *each : { record, play, stop })
        each->setFixedWidth(40);
    m_position = new QLabel(recorderFrame);
    m_position->setObjectName(QStringLiteral("Position"));
    m_position->setMinimumWidth(110);
    m_progress = new QProgressBar(recorderFrame);
    m_progress->setObjectName(QStringLiteral("Progress"));
    // A 0..1 range at value 0 draws an empty bar until the first refresh; a 0..0 range would show
    // a busy indicator instead.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(12);
    transport->addWidget(record);
    transport->addWidget(play);
    transport->addWidget(stop);
    transport->addWidget(m_position);
    transport->addWidget(m_progress, 1);
    recorderLayout->addLayout(transport);
    auto *panelButtons = new QHBoxLayout;
    auto *again = button(QStringLiteral("重录"), QStringLiteral("AgainButton"), recorderFrame);
    auto *openSound = button(QStringLiteral("打开"), QStringLiteral("OpenButton"), recorderFrame);
    auto *saveSound = button(QStringLiteral("保存"), QStringLiteral("SaveButton"), recorderFrame);
    auto *confirm = button(QStringLiteral("确定"), QStringLiteral("ConfirmButton"), recorderFrame);
    auto *leave = button(QStringLiteral("离开"), QStringLiteral("LeaveButton"), recorderFrame);
    for (QPushButton *each : { again, openSound, saveSound, confirm, leave })
        panelButtons->addWidget(each);
    recorderLayout->addLayout(panelButtons);
    m_fileOrRecorder->addWidget(recorderFrame);
    outer->addWidget(m_fileOrRecorder);

    auto *buttons = new QHBoxLayout;
    auto *add = button(QStringLiteral("添　加"), QStringLiteral("AddButton"), this);
    auto *exit = button(QStringLiteral("退　出"), QStringLiteral("ExitButton"), this);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    resize(480, 260);

    // The timer is parented to the window, so it goes with it. It runs only while the recording
    // panel is shown.
    m_transportTimer = new QTimer(this);
    m_transportTimer->setInterval(TransportRefresh);
    connect(m_transportTimer, &QTimer::timeout, this, &AddVoiceWindow::showTransport);

    AddVoice &logic = *m_logic;
    // Every keystroke reaches the logic. When showState writes the logic's text back, textChanged
    // fires again with equal text, and the comparison in showState ends that round.
    connect(m_key, &QPlainTextEdit::textChanged, this,
        [this] { m_logic->setKeyText(m_key->toPlainText()); });
    connect(m_voiceFile, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_logic->setVoiceFile(text); });
    connect(picker, &WidgetTextPicker::picked, &logic, &AddVoice::takePickedText);
    connect(speak, &QPushButton::clicked, &logic, &AddVoice::speakKey);
    connect(choose, &QPushButton::clicked, &logic, &AddVoice::chooseVoiceFile);
    connect(startRecording, &QPushButton::clicked, &logic, &AddVoice::startRecording);
    connect(again, &QPushButton::clicked, &logic, &AddVoice::recordAgain);
    connect(openSound, &QPushButton::clicked, &logic, &AddVoice::openSound);
    connect(saveSound, &QPushButton::clicked, &logic, &AddVoice::saveSound);
    connect(confirm, &QPushButton::clicked, &logic, &AddVoice::confirmRecording);
    connect(leave, &QPushButton::clicked, &logic, &AddVoice::leaveRecording);
    // The transport buttons drive the recorder directly, not through AddVoice, so they raise no
    // changed signal; the timer is what shows their effect.
    connect(record, &QPushButton::clicked, this, [this] { m_logic->recorder().record(); });
    connect(play, &QPushButton::clicked, this, [this] { m_logic->recorder().play(); });
    connect(stop, &QPushButton::clicked, this, [this] { m_logic->recorder().stop(); });
    connect(add, &QPushButton::clicked, &logic, &AddVoice::add);
    connect(exit, &QPushButton::clicked, &logic, &AddVoice::exit);
    connect(&logic, &AddVoice::changed, this, &AddVoiceWindow::showState);
    // The window hides itself before telling the program, so the settings window can show without
    // this one in front of it.
    connect(&logic, &AddVoice::returnToSettings, this, [this] {
        hide();
        emit returnToSettings();
    });
    // This is passed on as a signal only; closeEvent accepting the close is what hides the window.
    connect(&logic, &AddVoice::returnToMain, this, &AddVoiceWindow::returnToMain);
    // Fills the widgets from the logic's starting state before the window is first shown.
    showState();
}

AddVoiceWindow::~AddVoiceWindow() = default;

void AddVoiceWindow::open(RealVoice mode)
{
    // The mode is set before showing, so the caption and boxes already belong to the mode when the
    // window appears.
    m_logic->setMode(mode);
    show();
    raise();
    activateWindow();
}

void AddVoiceWindow::dismiss()
{
    // The window disappears first, and then the logic shuts down the recorder and speech.
    hide();
    m_logic->dismiss();
}

void AddVoiceWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: the logic starts the next opening afresh.
    m_logic->closeWindow();
    // Accepting lets Qt hide the window; the logic has already been told.
    event->accept();
}

void AddVoiceWindow::showState()
{
    setWindowTitle(m_logic->caption());
    // Texts are written only when they differ. This keeps the user's cursor in place while typing
    // and ends the textChanged round trip.
    if (m_key->toPlainText() != m_logic->keyText())
        m_key->setPlainText(m_logic->keyText());
    if (m_voiceFile->text() != m_logic->voiceFile())
        m_voiceFile->setText(m_logic->voiceFile());
    const bool recorderShown = m_logic->recorderShown();
    m_fileOrRecorder->setCurrentIndex(recorderShown ? 1 : 0);
    // The timer is started only when it is not yet running, so repeated changed signals do not
    // keep restarting its interval. It stops as soon as the file row is back.
    if (recorderShown && !m_transportTimer->isActive())
        m_transportTimer->start();
    else if (!recorderShown)
        m_transportTimer->stop();
    // The panel is refreshed at once, so it does not wait up to 100 ms for the first tick.
    showTransport();
}

void AddVoiceWindow::showTransport()
{
    const SoundRecorder &recorder = m_logic->recorder();
    m_position->setText(seconds(recorder.positionMilliseconds()) + u" / "_qs
        + seconds(recorder.lengthMilliseconds()) + u" 秒"_qs);
    // The bar shows how far the sound has played; while recording, that the recorder works
    // (the sound grows, it has no end to measure against).
    const qint64 length = recorder.lengthMilliseconds();
    switch (recorder.state()) {
    case SoundRecorder::State::Recording:
        // A 0..0 range turns the bar into a busy indicator, since a growing recording has no end
        // yet.
        m_progress->setRange(0, 0);
        break;
    case SoundRecorder::State::Playing:
        // The range is at least 1, so a sound of length 0 still gets a 0..1 bar rather than a busy
        // indicator. The position is clamped to the length: 3200 ms into a 3000 ms sound shows a
        // full bar.
        m_progress->setRange(0, int(std::max<qint64>(length, 1)));
        m_progress->setValue(int(std::min(recorder.positionMilliseconds(), length)));
        break;
    case SoundRecorder::State::Stopped:
    case SoundRecorder::State::Closed:
        // When stopped or closed, the bar is empty but keeps the sound's length as its range.
        m_progress->setRange(0, int(std::max<qint64>(length, 1)));
        m_progress->setValue(0);
        break;
    }
}

} // namespace brisvane
