/*
 * A fixed-size window that shows a drive box, a folder list laid out like an opened tree, and the
 * "*.lrc" files of the chosen folder. Choosing a drive or activating a folder goes through
 * `setFolder`, which refills the folder and file lists together and records `m_folder`. The "Do"
 * button rebuilds full paths from `m_folder` and the listed names, then hands them with the two
 * boxes' text to `LrcSplitter::doFiles`, which checks the boxes and tells the result through
 * `m_prompt`.
 */
#include "splitter/widgets/SplitterWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace morvane {

using namespace Qt::StringLiterals;

namespace {

// The absolute path of a folder item's folder; the shown text carries indentation and can't be
// used as a path.
constexpr int folderRole = Qt::UserRole;

const QString speedLabelText = u"语速           字母/秒"_s;
const QString speedLabelLead = u"语速 "_s;
const QString speedLabelGap = u"         "_s;

} // namespace

SplitterWindow::SplitterWindow(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_prompt(this)
    , m_splitter(m_prompt)
{
    setWindowTitle(u"Morvane"_s);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(u"drives"_s);
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        // Only volumes that are valid and ready are offered, each with its root path as both text
        // and data.
        if (volume.isValid() && volume.isReady())
            m_drives->addItem(volume.rootPath(), volume.rootPath());
    }
    m_folders = new QListWidget(this);
    m_folders->setObjectName(u"folders"_s);
    m_files = new QListWidget(this);
    m_files->setObjectName(u"files"_s);

    auto *charactersLabel = new QLabel(u"拆分字母数"_s, this);
    m_charactersBox = new QLineEdit(u"20"_s, this);
    m_charactersBox->setObjectName(u"characters"_s);
    // The box takes at most 3 characters, so at most 999 characters per piece can be typed.
    m_charactersBox->setMaxLength(3);
    m_charactersBox->setFixedWidth(
        m_charactersBox->fontMetrics().horizontalAdvance(u"8888"_s) + 12);

    // The speed box sits in the blank of its label, between "语速" and "字母/秒".
    auto *speedLabel = new QLabel(speedLabelText, this);
    // A child of the label, not of the layout: it is placed over the blank run of spaces in the
    // label's text.
    m_speedBox = new QLineEdit(u"11"_s, speedLabel);
    m_speedBox->setObjectName(u"speed"_s);
    m_speedBox->setMaxLength(4);
    const QFontMetrics metrics(speedLabel->font());
    const int boxHeight = m_speedBox->sizeHint().height();
    // The label is made at least as tall as the box so the box, placed at y 0, isn't cut off.
    speedLabel->setMinimumHeight(boxHeight);
    speedLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // x is the width of "语速 " and the width is that of the blank, both measured in the label's
    // font, so the box covers only the gap before "字母/秒".
    m_speedBox->setGeometry(metrics.horizontalAdvance(speedLabelLead), 0,
        metrics.horizontalAdvance(speedLabelGap), boxHeight);

    m_doButton = new QPushButton(u"Do"_s, this);
    m_doButton->setObjectName(u"do"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_drives, 0, 0);
    layout->addWidget(m_folders, 1, 0);
    layout->addWidget(m_files, 0, 1, 2, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(charactersLabel);
    boxes->addWidget(m_charactersBox);
    boxes->addSpacing(16);
    boxes->addWidget(speedLabel);
    boxes->addStretch();
    boxes->addWidget(m_doButton);
    layout->addLayout(boxes, 2, 0, 1, 2);
    m_folders->setMinimumSize(220, 260);
    m_files->setMinimumSize(220, 260);

    connect(m_drives, &QComboBox::activated, this, &SplitterWindow::chooseDrive);
    connect(m_folders, &QListWidget::itemActivated, this, &SplitterWindow::openFolderItem);
    connect(m_doButton, &QPushButton::clicked, this, &SplitterWindow::doFiles);

    // The window opens on the process's current directory; the size is fixed only after the lists
    // are filled.
    setFolder(QDir::currentPath());
    setFixedSize(sizeHint());
}

void SplitterWindow::setFolder(const QString &folder)
{
    m_folder = QDir(folder).absolutePath();

    // When the folder's volume root isn't among the offered drives, the box keeps its current
    // choice.
    const int drive = m_drives->findData(QStorageInfo(m_folder).rootPath());
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);

    // Like a folder tree opened down to the folder: its ancestors, itself, then its subfolders.
    m_folders->clear();
    QStringList chain;
    // Climbs with cdUp until it fails at the root, prepending each level, so "/home/a" gives "/",
    // "/home", "/home/a".
    for (QDir dir(m_folder);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    const QString indentStep = u"  "_s;
    for (qsizetype depth = 0; depth < chain.size(); ++depth) {
        const QString &path = chain[depth];
        // The root keeps its full path as its name; every deeper level shows only its last part,
        // indented two spaces per level.
        const QString name = depth == 0 ? path : QFileInfo(path).fileName();
        auto *item = new QListWidgetItem(indentStep.repeated(depth) + name, m_folders);
        item->setData(folderRole, path);
        if (path == m_folder)
            m_folders->setCurrentItem(item);
    }
    const QDir current(m_folder);
    const QStringList subfolders
        = current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders) {
        // Subfolders sit one level deeper than the current folder, which is the chain's last
        // entry.
        auto *item = new QListWidgetItem(indentStep.repeated(chain.size()) + name, m_folders);
        item->setData(folderRole, current.filePath(name));
    }

    m_files->clear();
    const QStringList files = LrcSplitter::lrcFiles(m_folder);
    for (const QString &path : files)
        m_files->addItem(QFileInfo(path).fileName());
}

void SplitterWindow::chooseDrive(int index)
{
    setFolder(m_drives->itemData(index).toString());
}

void SplitterWindow::openFolderItem(QListWidgetItem *item)
{
    setFolder(item->data(folderRole).toString());
}

void SplitterWindow::doFiles()
{
    QStringList paths;
    const QDir folder(m_folder);
    // The file list holds bare names, which only make paths together with the m_folder that
    // setFolder filled them from.
    for (int row = 0; row < m_files->count(); ++row)
        paths << folder.filePath(m_files->item(row)->text());
    m_splitter.doFiles(paths, m_charactersBox->text(), m_speedBox->text());
}

} // namespace morvane

// Compiled here rather than with the library's other windows, so Morvane links none of them.
#include "moc_SplitterWindow.cpp"
