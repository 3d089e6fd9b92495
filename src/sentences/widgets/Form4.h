#pragma once

#include "sentences/LessonScope.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace brisvane {

// The lesson scope window: two lists of lessons and the moves between them. Modeless; every
// move is stored at once, so it has no OK or Cancel. The caption differs between the programs.
class Form4 final : public QWidget
{
    Q_OBJECT
public:
    Form4(RecordStore &library, LessonFilter &filter, Prompt &prompt, const QString &caption,
        QWidget *parent = nullptr);

    // Loads the lists afresh and shows the window (raised when it is already open).
    void open();

    LessonScope &scope() { return m_scope; }

private:
    void showLists();

    LessonScope m_scope;
    QListWidget *m_searched = nullptr;
    QListWidget *m_leftOut = nullptr;
    bool m_showing = false;
};

} // namespace brisvane
