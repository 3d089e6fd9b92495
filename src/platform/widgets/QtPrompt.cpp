#include "platform/widgets/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// A dialog stands over the window the user works in (the settings window's choosers over the
// settings window, not over the main window behind it). A dialog over a disabled window would
// be disabled with it: while another window keeps the main window waiting (the sentence
// chooser), the main window is never the parent.
QWidget *dialogParent(QWidget *parent)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isEnabled())
        return active;
    return parent && parent->isEnabled() ? parent : nullptr;
}

} // namespace

int QtPrompt::widthForTitle(const QString &title)
{
    // The window manager writes the title (the program's name when it is empty) in a bold face,
    // beside the window's icon and its buttons.
    const QString shown = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + TitleBarDecorations;
}

PromptAnswer QtPrompt::ask(
    const QString &text, const QString &title, PromptButtons buttons, PromptIcon icon)
{
    QMessageBox box(dialogParent(m_parent));
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case PromptIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // A short text such as "完成了" makes a box too narrow for its own title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    default:
        return PromptAnswer::Cancel;
    }
}

QString QtPrompt::chooseOpenFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return QFileDialog::getOpenFileName(dialogParent(m_parent), title, startFolder, filter);
}

QStringList QtPrompt::chooseOpenFiles(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return QFileDialog::getOpenFileNames(dialogParent(m_parent), title, startFolder, filter);
}

QString QtPrompt::chooseSaveFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return QFileDialog::getSaveFileName(dialogParent(m_parent), title, startFolder, filter);
}

QString QtPrompt::chooseAppendFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return QFileDialog::getSaveFileName(dialogParent(m_parent), title, startFolder, filter, nullptr,
        QFileDialog::DontConfirmOverwrite);
}

QString QtPrompt::chooseFolder(const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(m_parent), title, startFolder);
}

QString QtPrompt::askText(
    const QString &text, const QString &title, const QString &initial, bool *accepted)
{
    return QInputDialog::getText(
        dialogParent(m_parent), title, text, QLineEdit::Normal, initial, accepted);
}
