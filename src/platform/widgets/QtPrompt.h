#pragma once

#include "platform/Prompt.h"

#include <QPointer>

class QWidget;

// The real prompt: message boxes and file dialogs, parented to the window that asks.
class QtPrompt final : public Prompt
{
public:
    explicit QtPrompt(QWidget *parent = nullptr)
        : m_parent(parent)
    { }
    void setParent(QWidget *parent) { m_parent = parent; }

    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
        PromptIcon icon = PromptIcon::Question) override;
    QString chooseOpenFile(
        const QString &title, const QString &startFolder, const QString &filter) override;
    QStringList chooseOpenFiles(
        const QString &title, const QString &startFolder, const QString &filter) override;
    QString chooseSaveFile(
        const QString &title, const QString &startFolder, const QString &filter) override;
    QString chooseAppendFile(
        const QString &title, const QString &startFolder, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    QString askText(
        const QString &text, const QString &title, const QString &initial, bool *accepted) override;

    // The least width of a message box whose title bar shows `title` uncut.
    static int widthForTitle(const QString &title);

private:
    // Room in a title bar besides the title: the icon, three buttons and the margins.
    static constexpr int TitleBarDecorations = 140;

    QPointer<QWidget> m_parent;
};
