/*
 * Stands in for the Prompt interface in tests. Every question, chooser and text request is added
 * to one record list and then answered from queues filled beforehand. Questions draw on the answer
 * queue; choosers and text requests share the choice queue, so a test must queue choices in the
 * order the code under test will ask for them. Records are kept until clear(), and questions()
 * filters them down to the Ask kind.
 */
#include "ScriptedPrompt.h"

QList<ScriptedPrompt::Record> ScriptedPrompt::questions() const
{
    QList<Record> result;
    for (const Record &record : m_records) {
        if (record.kind == Kind::Ask)
            result.append(record);
    }
    return result;
}

PromptAnswer ScriptedPrompt::ask(
    const QString &text, const QString &title, PromptButtons buttons, PromptIcon icon)
{
    m_records.append({ Kind::Ask, text, title, buttons, icon, QString() });
    // An Ok-only message can only be answered Ok, so it takes nothing from the queue and a queued
    // Yes stays for the next real question.
    if (buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.dequeue();
}

QString ScriptedPrompt::takeChoice(
    Kind kind, const QString &title, const QString &detail, const QString &start)
{
    // The filter, or for folders the start folder, is kept in the record's text, which is where
    // tests compare it; buttons and icon are fixed here.
    m_records.append({ kind, detail, title, PromptButtons::Ok, PromptIcon::None, start });
    return m_choices.isEmpty() ? QString() : m_choices.dequeue();
}

QString ScriptedPrompt::chooseOpenFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return takeChoice(Kind::OpenFile, title, filter, startFolder);
}

QStringList ScriptedPrompt::chooseOpenFiles(
    const QString &title, const QString &startFolder, const QString &filter)
{
    const QString choice = takeChoice(Kind::OpenFiles, title, filter, startFolder);
    // A queued choice may name several files separated by '\n'.
    return choice.isEmpty() ? QStringList() : choice.split(u'\n');
}

QString ScriptedPrompt::chooseSaveFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return takeChoice(Kind::SaveFile, title, filter, startFolder);
}

QString ScriptedPrompt::chooseAppendFile(
    const QString &title, const QString &startFolder, const QString &filter)
{
    return takeChoice(Kind::AppendFile, title, filter, startFolder);
}

QString ScriptedPrompt::chooseFolder(const QString &title, const QString &startFolder)
{
    return takeChoice(Kind::Folder, title, startFolder, startFolder);
}

QString ScriptedPrompt::askText(
    const QString &text, const QString &title, const QString &initial, bool *accepted)
{
    m_records.append(
        { Kind::Text, text, title, PromptButtons::OkCancel, PromptIcon::None, initial });
    // Accepted only when a choice is queued. Otherwise the request counts as cancelled and
    // `initial` comes back unchanged.
    const bool ok = !m_choices.isEmpty();
    if (accepted)
        *accepted = ok;
    return ok ? m_choices.dequeue() : initial;
}
