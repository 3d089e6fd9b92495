#pragma once

#include "base/EditorBoxes.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace brisvane {

// The editor boxes over the main window's widgets. The line edits report their own changes
// (Form1 connects them); the memory-aid box and the match class label are shown only.
class EditorWidgets final : public EditorBoxes
{
public:
    void setLineEdit(EditorBox box, QLineEdit *edit) { m_edits.insert(box, edit); }
    void setMemoryAidBox(QPlainTextEdit *box) { m_memoryAids = box; }
    void setMatchClassLabel(QLabel *label) { m_matchClass = label; }

    QString text(EditorBox box) const override;
    void setText(EditorBox box, const QString &text) override;

private:
    QHash<EditorBox, QLineEdit *> m_edits;
    QPlainTextEdit *m_memoryAids = nullptr;
    QString m_memoryAidText; // as set, line ends included
    QLabel *m_matchClass = nullptr;
};

} // namespace brisvane
