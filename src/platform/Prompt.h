#pragma once

#include <QString>
#include <QStringList>

// Every question, message and file or folder choice a window makes goes through this interface,
// so that tests can answer from a script and check the exact text and title asked.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };
enum class PromptIcon { None, Information, Question, Warning, Critical };

class Prompt
{
public:
    virtual ~Prompt() = default;

    virtual PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
        PromptIcon icon = PromptIcon::Question)
        = 0;

    // An empty result means the user cancelled.
    virtual QString chooseOpenFile(
        const QString &title, const QString &startFolder, const QString &filter)
        = 0;
    virtual QStringList chooseOpenFiles(
        const QString &title, const QString &startFolder, const QString &filter)
        = 0;
    virtual QString chooseSaveFile(
        const QString &title, const QString &startFolder, const QString &filter)
        = 0;
    // A file to append to: an existing file is no reason to ask whether to replace it.
    virtual QString chooseAppendFile(
        const QString &title, const QString &startFolder, const QString &filter)
        = 0;
    virtual QString chooseFolder(const QString &title, const QString &startFolder) = 0;
    // A line of text typed by the user; `accepted` is false when the user cancelled.
    virtual QString askText(
        const QString &text, const QString &title, const QString &initial, bool *accepted)
        = 0;

    void inform(
        const QString &text, const QString &title, PromptIcon icon = PromptIcon::Information)
    {
        ask(text, title, PromptButtons::Ok, icon);
    }
};
