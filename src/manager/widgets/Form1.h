#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace quorlen {

class LessonImport;

// Quorlen's import window: the folder's LRC files, the import list, the lesson name and the
// buttons of the import. The work is LessonImport's; the two management buttons and "Exit" are
// signals, answered by QuorlenWindows.
class Form1 final : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(LessonImport &import, QWidget *parent = nullptr);

    LessonImport &import() { return m_import; }
    // Shows the logic's lists, selections and lesson name.
    void showState();

signals:
    // "按课文、语音管理".
    void browserRequested();
    // "按例句管理".
    void searchRequested();
    // "Exit", or the window was closed: the program ends.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LessonImport &m_import;
    QListWidget *m_folderList = nullptr;
    QListWidget *m_importList = nullptr;
    QLineEdit *m_lessonName = nullptr;
    QCheckBox *m_skipFirstLine = nullptr;
    // Set while the lists are refilled from the logic, so that their signals do not echo back.
    bool m_showing = false;
};

} // namespace quorlen
