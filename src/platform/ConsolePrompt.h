#pragma once

#include "platform/Prompt.h"

#include <QStringList>

class QTextStream;

// The prompt of a program run from the command line, where nobody is there to answer. Every
// question gets the answer given at construction (Yes also answers OK/Cancel with OK, anything
// else with Cancel), every message OK, and every file or folder choice and text request is
// cancelled. With an echo stream each question and message is written to it as "title: text"
// the moment it is asked; without one the program reports what went wrong itself, from
// `failures`. A command line ends with status 1 once `failed` is true.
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

    // The texts of the messages shown so far that were not plain information (errors and
    // warnings, whatever their icon), in the order shown. Questions are answered, not counted.
    const QStringList &failures() const { return m_failures; }
    bool failed() const { return !m_failures.isEmpty(); }

private:
    PromptAnswer m_answer;
    QTextStream *m_echo;
    QStringList m_failures;
};
