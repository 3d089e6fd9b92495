#pragma once

#include "platform/widgets/QtPrompt.h"
#include "splitter/LrcSplitter.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace morvane {

// Morvane's window: drive, folder and file lists, the two boxes and "Do". The work is
// LrcSplitter's; the window only feeds it the files shown and the boxes' texts.
class SplitterWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit SplitterWindow(QWidget *parent = nullptr);

    // Shows `folder` in the folder list and its LRC files in the file list.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    LrcSplitter &splitter() { return m_splitter; }

private:
    void chooseDrive(int index);
    void openFolderItem(QListWidgetItem *item);
    void doFiles();

    QtPrompt m_prompt;
    LrcSplitter m_splitter;
    QString m_folder;

    QComboBox *m_drives = nullptr;
    QListWidget *m_folders = nullptr;
    QListWidget *m_files = nullptr;
    QLineEdit *m_charactersBox = nullptr;
    QLineEdit *m_speedBox = nullptr;
    QPushButton *m_doButton = nullptr;
};

} // namespace morvane
