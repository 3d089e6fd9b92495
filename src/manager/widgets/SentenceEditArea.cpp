/*
 * Builds the sentence edit area: a height-capped plain-text box added to the caller's box layout,
 * then one row holding the start and end boxes and the three buttons; bind() later connects them
 * to a window's logic.
 */
#include "manager/widgets/SentenceEditArea.h"

#include "platform/widgets/ObjectName.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quorlen {

// Each widget is created with `parent` as its Qt owner and given its object name from `names`; the
// members are plain pointers that this class does not delete.
SentenceEditArea::SentenceEditArea(QWidget *parent, QBoxLayout *layout, const Names &names,
    int sentenceHeight, const QString &deleteText)
    : m_sentence(named(new QPlainTextEdit(parent), names.sentence))
    , m_start(named(new QLineEdit(parent), names.start))
    , m_end(named(new QLineEdit(parent), names.end))
    , m_play(named(new QPushButton(QStringLiteral("T"), parent), names.play))
    , m_modify(named(new QPushButton(QStringLiteral("Modify"), parent), names.modify))
    , m_delete(named(new QPushButton(deleteText, parent), names.remove))
{
    m_sentence->setMaximumHeight(sentenceHeight);
    layout->addWidget(m_sentence);
    // The row is a layout of its own, added to `layout` after the sentence box, with widgets
    // placed in the order added.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_end);
    buttons->addWidget(m_play);
    buttons->addWidget(m_modify);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
}

} // namespace quorlen
