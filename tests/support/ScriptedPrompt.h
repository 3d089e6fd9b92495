#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QQueue>

// A prompt that answers from a script and records everything it was asked, so that a test can
// check the exact text and title of each question.
class ScriptedPrompt final : public Prompt
{
public:
    enum class Kind { Ask, OpenFile, OpenFiles, SaveFile, AppendFile, Folder, Text };

    struct Record
    {
        Kind kind;
        QString text;
        QString title;
        PromptButtons buttons = PromptButtons::Ok;
        PromptIcon icon = PromptIcon::None;
        // A chooser's start: its folder, or the file name it suggests.
        QString start;
    };

    // Answers are taken in order. When the answer queue is empty, `defaultAnswer` is used for
    // questions (Ok when only Ok can be answered) and choosers return empty (cancel).
    void queueAnswer(PromptAnswer answer) { m_answers.enqueue(answer); }
    void queueChoice(const QString &path) { m_choices.enqueue(path); }
    void setDefaultAnswer(PromptAnswer answer) { m_defaultAnswer = answer; }

    const QList<Record> &records() const { return m_records; }
    QList<Record> questions() const;
    const Record *last() const { return m_records.isEmpty() ? nullptr : &m_records.last(); }
    void clear() { m_records.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }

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

private:
    QString takeChoice(
        Kind kind, const QString &title, const QString &detail, const QString &start);

    QQueue<PromptAnswer> m_answers;
    QQueue<QString> m_choices;
    PromptAnswer m_defaultAnswer = PromptAnswer::Yes;
    QList<Record> m_records;
};
