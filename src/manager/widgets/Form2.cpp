/*
 * Builds the browser window around a splitter, with lessons and recordings on the left and
 * sentences with their edit area on the right, and wires each control to the LibraryBrowser
 * member. Row choices go through EntryListBinding objects owned by the lists; double clicks, the
 * delete buttons and Ctrl+X call the browser directly. A rename request from the browser disables
 * this window and opens Form41 over CourseRename until the rename finishes.
 */
#include "manager/widgets/Form2.h"

#include "manager/widgets/EntryListBinding.h"
#include "manager/widgets/Form41.h"
#include "manager/widgets/SentenceEditArea.h"
#include "platform/widgets/ObjectName.h"
#include "platform/widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quorlen {

Form2::Form2(RecordStore &library, Prompt &prompt, MediaPlayer *player, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(library, prompt, player)
    , m_rename(library, m_browser, prompt)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("语音文件管理"));
    auto *outer = new QVBoxLayout(this);
    // The bar is dropped, not dragged live: the sides take their widths where it lands, never
    // narrower than their controls need.
    m_splitter = named(new QSplitter(Qt::Horizontal, this), "Splitter");
    m_splitter->setOpaqueResize(false);
    // Neither side can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);
    outer->addWidget(m_splitter);

    auto *left = new QWidget(m_splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("课文及语音文件"), left));
    auto *lessons = named(new QListWidget(left), "List1");
    auto *recordings = named(new QListWidget(left), "List2");
    leftLayout->addWidget(lessons, 1);
    leftLayout->addWidget(recordings, 1);
    auto *deleteLesson = named(new QPushButton(QStringLiteral("删除课文"), left), "Command4");
    auto *deleteRecording
        = named(new QPushButton(QStringLiteral("删除当前语音对应的全部例句"), left), "Command5");
    leftLayout->addWidget(deleteLesson);
    leftLayout->addWidget(deleteRecording);

    auto *right = new QWidget(m_splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("例句"), right));
    auto *sentences = named(new QListWidget(right), "List3");
    rightLayout->addWidget(sentences, 1);
    // editArea puts its controls into the right side's layout; it is a local object, used only
    // until bind below.
    SentenceEditArea editArea(right, rightLayout,
        { "Text1", "Text2", "Text3", "Command1", "Command2", "Command3" }, 90,
        QStringLiteral("删除当前例句（Ctrl+X）"));

    // A wider window widens the sentence part only.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Starting widths, left side then right side.
    m_splitter->setSizes({ 260, 500 });
    resize(780, 520);

    m_renameWindow = std::make_unique<Form41>(m_rename);
    placeOver(m_renameWindow.get(), this);

    // Each binding is parented to its list and deleted with it, so no pointer to it is kept.
    new EntryListBinding(
        m_browser.lessons(), lessons, [this](int row) { m_browser.chooseLesson(row); });
    new EntryListBinding(
        m_browser.recordings(), recordings, [this](int row) { m_browser.chooseRecording(row); });
    new EntryListBinding(
        m_browser.sentences(), sentences, [this](int row) { m_browser.chooseSentence(row); });
    // row(item) turns the double-clicked item back into the index the logic uses.
    connect(lessons, &QListWidget::itemDoubleClicked, this, [this, lessons](QListWidgetItem *item) {
        m_browser.lessonDoubleClicked(lessons->row(item));
    });
    connect(sentences, &QListWidget::itemDoubleClicked, this,
        [this, sentences](QListWidgetItem *item) { m_browser.playSentence(sentences->row(item)); });
    editArea.bind(m_browser);
    connect(deleteRecording, &QPushButton::clicked, &m_browser, &LibraryBrowser::deleteRecording);
    connect(deleteLesson, &QPushButton::clicked, &m_browser, &LibraryBrowser::deleteLesson);

    connect(&m_browser, &LibraryBrowser::renameRequested, this,
        [this](int index, const QString &entry) {
            // This window stays disabled until CourseRename emits finished, connected below.
            setEnabled(false);
            m_rename.open(index, entry);
            m_renameWindow->showWindow();
        });
    connect(&m_rename, &CourseRename::finished, this, [this] { setEnabled(true); });
    // Made last, so that its filters reach every control built above, the edit area's included.
    new CtrlXRelease(this, [this] { m_browser.deleteSentenceWithoutAsking(); });
}

// Members are destroyed right after this body and before the QWidget base deletes the children, so
// the blocking has to happen here.
Form2::~Form2()
{
    // The logic is a member and goes before the widgets: nothing they send on their way out
    // may reach it.
    for (QWidget *child : findChildren<QWidget *>())
        child->blockSignals(true);
}

void Form2::open()
{
    // The lessons are loaded before the window shows; raise and activate also bring a window that
    // is already open to the front.
    m_browser.open();
    show();
    raise();
    activateWindow();
}

void Form2::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the rename window runs its closeEvent, which cancels the rename, before the browser
    // logic is closed.
    if (m_renameWindow->isVisible())
        m_renameWindow->close();
    m_browser.close();
    Q_EMIT closed();
}

} // namespace quorlen
