/*
 * Shows a LessonScope as two list boxes, the lessons searched and those left out, with buttons
 * that move the selected lesson between them. The scope holds the lists and selections: each user
 * action goes to the scope first, and showLists then redraws both boxes from it. m_showing keeps
 * that redraw from being reported back as a selection.
 */
#include "sentences/widgets/Form4.h"

#include "sentences/widgets/ListBoxEntries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvane {

Form4::Form4(RecordStore &library, LessonFilter &filter, Prompt &prompt, const QString &caption,
    QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_scope(library, filter, prompt)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("例句搜索课文选择"), this);
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    m_searched = new QListWidget(frame);
    m_searched->setObjectName(QStringLiteral("List1"));
    m_leftOut = new QListWidget(frame);
    m_leftOut->setObjectName(QStringLiteral("List2"));
    auto *leaveOut = new QPushButton(QStringLiteral("->"), frame);
    leaveOut->setObjectName(QStringLiteral("Command1"));
    auto *searchAgain = new QPushButton(QStringLiteral("<-"), frame);
    searchAgain->setObjectName(QStringLiteral("Command2"));
    auto *searchedHeading = new QLabel(QStringLiteral("需要搜索的课文"), frame);
    searchedHeading->setObjectName(QStringLiteral("Label1"));
    auto *leftOutHeading = new QLabel(QStringLiteral("不搜索的课文"), frame);
    leftOutHeading->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(searchedHeading, 0, 0);
    grid->addWidget(leftOutHeading, 0, 2);
    grid->addWidget(m_searched, 1, 0, 4, 1);
    grid->addWidget(leaveOut, 2, 1);
    grid->addWidget(searchAgain, 3, 1);
    grid->addWidget(m_leftOut, 1, 2, 4, 1);
    // The headings sit on their lists; the height the window gives goes to the lists, with the
    // two buttons in the middle between them.
    grid->setRowStretch(1, 1);
    grid->setRowStretch(4, 1);
    resize(520, 360);

    // Only row changes made by the user update the scope's selection; those from showLists are
    // skipped.
    connect(m_searched, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_scope.selectSearched(row);
    });
    connect(m_leftOut, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_scope.selectLeftOut(row);
    });
    // Each move changes the scope first and then redraws both lists, since an entry leaves one
    // list and joins the other.
    connect(leaveOut, &QPushButton::clicked, this, [this] {
        m_scope.leaveOut();
        showLists();
    });
    connect(searchAgain, &QPushButton::clicked, this, [this] {
        m_scope.searchAgain();
        showLists();
    });
}

void Form4::open()
{
    // The scope is loaded again on every opening, before the lists are drawn from it.
    m_scope.load();
    showLists();
    show();
    raise();
    activateWindow();
}

void Form4::showLists()
{
    // Both lists are rebuilt with the scope's selections; a selection of -1 leaves a list with
    // nothing current.
    m_showing = true;
    showEntries(m_searched, m_scope.searched(), m_scope.searchedSelection());
    showEntries(m_leftOut, m_scope.leftOut(), m_scope.leftOutSelection());
    m_showing = false;
}

} // namespace brisvane
