/*
 * Answers for a user who is not there: ask() echoes each question or message to the echo stream
 * when one was given, records the text of every OK-only message whose icon is not Information, and
 * answers the rest from the answer fixed at construction. The file, folder and text choosers
 * return empty values at once, and askText() also reports that nothing was accepted.
 */
#include "platform/ConsolePrompt.h"

#include <QTextStream>

ConsolePrompt::ConsolePrompt(PromptAnswer answer, QTextStream *echo)
    : m_answer(answer)
    , m_echo(echo)
{ }

PromptAnswer ConsolePrompt::ask(
    const QString &text, const QString &title, PromptButtons buttons, PromptIcon icon)
{
    if (m_echo) {
        *m_echo << title << ": " << text << "\n";
        m_echo->flush();
    }
    if (buttons == PromptButtons::Ok) {
        // "Done" and "nothing found" come with the information icon; every other message tells
        // of something that went wrong or was left undone.
        if (icon != PromptIcon::Information)
            m_failures.append(text);
        return PromptAnswer::Ok;
    }
    // An OK/Cancel question has no Yes: a stored Yes maps to Ok, any other stored answer to
    // Cancel.
    if (buttons == PromptButtons::OkCancel)
        return m_answer == PromptAnswer::Yes ? PromptAnswer::Ok : PromptAnswer::Cancel;
    // Any other button set gets the stored answer as it is.
    return m_answer;
}

QString ConsolePrompt::chooseOpenFile(const QString &, const QString &, const QString &)
{
    return {};
}

QStringList ConsolePrompt::chooseOpenFiles(const QString &, const QString &, const QString &)
{
    return {};
}

QString ConsolePrompt::chooseSaveFile(const QString &, const QString &, const QString &)
{
    return {};
}

QString ConsolePrompt::chooseAppendFile(const QString &, const QString &, const QString &)
{
    return {};
}

QString ConsolePrompt::chooseFolder(const QString &, const QString &)
{
    return {};
}

QString ConsolePrompt::askText(const QString &, const QString &, const QString &, bool *accepted)
{
    if (accepted)
        *accepted = false;
    return {};
}
