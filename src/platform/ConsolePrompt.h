#pragma once

#include "platform/Prompt.h"

class QTextStream;

// The prompt of a program run from the command line, where nobody is there to answer. Every
// question gets the answer given at construction (Yes also answers OK/Cancel with OK, anything
// else with Cancel), every message OK, and every file or folder choice and text request is
// cancelled. With an echo stream each question and message is written to it as "title: text"
// the moment it is asked; without one the program reports what went wrong itself, from
// `lastText`.
class ConsolePrompt final : public Prompt
{
public:
    explicit ConsolePrompt(PromptAnswer answer, QTextStream *echo = nullptr);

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

    // How many messages and questions were asked so far.
    int shown() const { return m_shown; }
    // How many of them were messages (errors and warnings), not questions.
    int messages() const { return m_messages; }
    // The text of the last message or question; empty when there was none.
    const QString &lastText() const { return m_lastText; }

private:
    PromptAnswer m_answer;
    QTextStream *m_echo;
    int m_shown = 0;
    int m_messages = 0;
    QString m_lastText;
};
