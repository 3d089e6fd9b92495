/*
 * Shows one line edit for the new lesson name and a change button, driven by a CourseRename: user
 * edits go to setName, the logic's nameChanged puts its name back in the box, and the button runs
 * change(). When the rename finishes the window hides; a close cancels the rename.
 */
#include "manager/widgets/Form41.h"

#include "manager/CourseRename.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorlen {

Form41::Form41(CourseRename &rename, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_rename(rename)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("课程改名"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("新课程名："), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    // Longer input is cut off in the box, so setName never gets more characters than the logic's
    // limit.
    m_name->setMaxLength(CourseRename::MaxNameLength);
    row->addWidget(m_name, 1);
    layout->addLayout(row);
    auto *change = new QPushButton(QStringLiteral("更    改"), this);
    change->setObjectName(QStringLiteral("Command1"));
    layout->addWidget(change, 0, Qt::AlignHCenter);
    resize(380, 110);

    // textEdited fires only for typing, not for the setText below, so the name does not loop
    // between box and logic.
    connect(m_name, &QLineEdit::textEdited, &m_rename, &CourseRename::setName);
    connect(
        &m_rename, &CourseRename::nameChanged, this, [this] { m_name->setText(m_rename.name()); });
    connect(change, &QPushButton::clicked, &m_rename, &CourseRename::change);
    connect(&m_rename, &CourseRename::finished, this, [this] {
        m_hiding = true;
        hide();
        m_hiding = false;
    });
}

void Form41::showWindow()
{
    show();
    raise();
    activateWindow();
}

void Form41::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A close cancels the rename in progress, including the close Form2 sends when it closes
    // itself.
    if (!m_hiding)
        m_rename.cancel();
}

} // namespace quorlen
