/*
 * Builds the import window by hand and forwards each user action to LessonImport. Widget edits go
 * straight to the logic's setters, while each button click runs one logic call and then showState,
 * which copies the logic's lists, selections, lesson name and check box back into the widgets
 * under m_showing. The management and Exit buttons only emit signals, and closing the window
 * counts as Exit.
 */
#include "manager/widgets/Form1.h"

#include "manager/LessonImport.h"
#include "sentences/widgets/ListBoxEntries.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// The lesson name column holds up to 250 characters.
constexpr int MaximumLessonName = 250;

// The caption doubles as the object name, so a button can be found by its text, for example "->".
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(caption);
    return result;
}

} // namespace

Form1::Form1(LessonImport &import, QWidget *parent)
    : QWidget(parent)
    , m_import(import)
{
    setObjectName(QStringLiteral("QuorlenForm1"));
    setWindowTitle(QStringLiteral("Brisvane扩展例句添加"));

    m_folderList = new QListWidget(this);
    m_folderList->setObjectName(QStringLiteral("folderList"));
    m_importList = new QListWidget(this);
    m_importList->setObjectName(QStringLiteral("importList"));
    auto *addAll = button(QStringLiteral("A"), this);
    auto *addSelected = button(QStringLiteral("->"), this);
    auto *removeSelected = button(QStringLiteral("<-"), this);

    // Both lists span rows 1 to 5; the stretch on rows 1 and 5 keeps the three buttons in rows 2
    // to 4 centred between them.
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("文件夹中的LRC文件"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("导入文件列表"), this), 0, 2);
    lists->addWidget(m_folderList, 1, 0, 5, 1);
    lists->addWidget(addAll, 2, 1);
    lists->addWidget(addSelected, 3, 1);
    lists->addWidget(removeSelected, 4, 1);
    lists->addWidget(m_importList, 1, 2, 5, 1);
    lists->setRowStretch(1, 1);
    lists->setRowStretch(5, 1);

    auto *lesson = new QGroupBox(QStringLiteral("课文"), this);
    m_lessonName = new QLineEdit(lesson);
    m_lessonName->setObjectName(QStringLiteral("lessonName"));
    // Longer text is cut at the limit, so the logic never receives a name over it.
    m_lessonName->setMaxLength(MaximumLessonName);
    m_skipFirstLine = new QCheckBox(QStringLiteral("不导入第一行"), lesson);
    m_skipFirstLine->setObjectName(QStringLiteral("skipFirstLine"));
    auto *importLesson = button(QStringLiteral("导入"), lesson);
    auto *lessonRow = new QHBoxLayout(lesson);
    lessonRow->addWidget(new QLabel(QStringLiteral("名称"), lesson));
    lessonRow->addWidget(m_lessonName, 1);
    lessonRow->addWidget(m_skipFirstLine);
    lessonRow->addWidget(importLesson);

    auto *chooseFolder = button(QStringLiteral("选择目录"), this);
    auto *deleteMissing = button(QStringLiteral("删除无语音文件的例句"), this);
    auto *browser = button(QStringLiteral("按课文、语音管理"), this);
    auto *search = button(QStringLiteral("按例句管理"), this);
    auto *exit = button(QStringLiteral("Exit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chooseFolder);
    buttons->addWidget(deleteMissing);
    buttons->addStretch();
    buttons->addWidget(browser);
    buttons->addWidget(search);
    buttons->addWidget(exit);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(lists, 1);
    outer->addWidget(lesson);
    outer->addLayout(buttons);
    resize(640, 440);

    // A click or arrow key selects the file in the logic at once; nothing is refreshed, since the
    // widget already shows that row.
    connect(m_folderList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_import.selectFolderFile(row);
    });
    connect(m_importList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_import.selectImportFile(row);
    });
    // Each keystroke reaches the logic as the whole current text.
    connect(m_lessonName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_import.setLessonName(text);
    });
    connect(m_skipFirstLine, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_showing)
            m_import.setSkipsFirstLine(checked);
    });

    // Wires one button: the work runs, then showState copies its effects into the widgets, since
    // the logic's lists are not watched anywhere in this window.
    const auto act = [this](QPushButton *source, auto work) {
        connect(source, &QPushButton::clicked, this, [this, work] {
            work();
            showState();
        });
    };
    act(chooseFolder, [this] { m_import.chooseFolder(); });
    act(addAll, [this] { m_import.addAll(); });
    act(addSelected, [this] { m_import.addSelected(); });
    act(removeSelected, [this] { m_import.removeSelected(); });
    act(importLesson, [this] { m_import.importLesson(); });
    act(deleteMissing, [this] { m_import.deleteSentencesWithoutRecording(); });
    // These three only emit; the windows they ask for are opened by whoever receives the signals.
    connect(browser, &QPushButton::clicked, this, &Form1::browserRequested);
    connect(search, &QPushButton::clicked, this, &Form1::searchRequested);
    connect(exit, &QPushButton::clicked, this, &Form1::exitRequested);

    // Fills the widgets with the logic's starting state.
    showState();
}

void Form1::showState()
{
    m_showing = true;
    showEntries(m_folderList, m_import.folderFiles(), m_import.folderSelection());
    showEntries(m_importList, m_import.importFiles(), m_import.importSelection());
    // setText would clear the box's undo history and move its cursor, so it runs only when the
    // logic's name really differs from what the box holds.
    if (m_lessonName->text() != m_import.lessonName())
        m_lessonName->setText(m_import.lessonName());
    // setChecked raises toggled only on a change of state, and m_showing holds that back.
    m_skipFirstLine->setChecked(m_import.skipsFirstLine());
    m_showing = false;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The close goes ahead; ending the program is left to the receiver of exitRequested.
    event->accept();
    emit exitRequested();
}

} // namespace quorlen
