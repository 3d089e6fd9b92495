#pragma once

#include "manager/CourseRename.h"
#include "manager/LibraryBrowser.h"

#include <QWidget>

#include <memory>

class QSplitter;

namespace quorlen {

class Form41;

// The browser window "语音文件管理": wires its lists, edit boxes and buttons to the browser
// logic, with the rename window for a double-clicked lesson. Hidden, not destroyed, between
// openings.
class Form2 final : public QWidget
{
    Q_OBJECT
public:
    // `player` may be null.
    Form2(RecordStore &library, Prompt &prompt, MediaPlayer *player, QWidget *parent = nullptr);
    ~Form2() override;

    // Reads the lessons afresh and shows the window.
    void open();

    LibraryBrowser &browser() { return m_browser; }
    Form41 &renameWindow() { return *m_renameWindow; }
    QSplitter *splitter() const { return m_splitter; }

Q_SIGNALS:
    // The user closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LibraryBrowser m_browser;
    CourseRename m_rename;
    // Not a child: it stays usable while this window is disabled for it.
    std::unique_ptr<Form41> m_renameWindow;
    QSplitter *m_splitter = nullptr;
};

} // namespace quorlen
