/*
 * Maps each editor box to the widget that shows it: line edits are looked up by box, the
 * memory-aid text is kept as given and copied into the read-only plain-text box, and the match
 * class lives on a label. A box with no widget bound reads as empty and ignores writes.
 */
#include "shell/widgets/EditorWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace brisvane {

QString EditorWidgets::text(EditorBox box) const
{
    if (box == EditorBox::MemoryAids)
        return m_memoryAidText;
    if (box == EditorBox::MatchClass)
        return m_matchClass ? m_matchClass->text() : QString();
    const QLineEdit *edit = m_edits.value(box);
    return edit ? edit->text() : QString();
}

void EditorWidgets::setText(EditorBox box, const QString &text)
{
    if (box == EditorBox::MemoryAids) {
        m_memoryAidText = text;
        if (m_memoryAids)
            m_memoryAids->setPlainText(QString(text).replace(QStringLiteral("\r\n"), u"\n"_qs));
        return;
    }
    if (box == EditorBox::MatchClass) {
        if (m_matchClass)
            m_matchClass->setText(text);
        return;
    }
    if (QLineEdit *edit = m_edits.value(box))
        edit->setText(text);
}

} // namespace brisvane
