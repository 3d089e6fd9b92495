/*
 * Checks the two prompt implementations that stand between the programs and the user.
 * ScriptedPrompt plays back answers and choices queued in advance and keeps a record of each
 * question and message it was given. ConsolePrompt answers every question with the one answer it
 * was constructed with, mapped onto the buttons asked for, and cancels every chooser. It writes
 * each question and message to an echo stream when it has one, and keeps the texts of
 * non-informational messages as failures. The data-driven test covers one row for each icon and
 * button set.
 */
#include "ScriptedPrompt.h"
#include "platform/ConsolePrompt.h"

#include <QTest>
#include <QTextStream>

// These declarations let the prompt enums travel through QTest::addColumn and QFETCH in the
// data-driven test below.
Q_DECLARE_METATYPE(PromptAnswer)
Q_DECLARE_METATYPE(PromptButtons)
Q_DECLARE_METATYPE(PromptIcon)

class PromptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The queue is used first-in, first-out. Once it is empty, the default answer covers every
    // later question. inform is recorded like a question with only an Ok button, which is why the
    // third record shows PromptButtons::Ok.
    void answersInOrderThenDefault()
    {
        ScriptedPrompt prompt;
        prompt.queueAnswer(PromptAnswer::No);
        prompt.setDefaultAnswer(PromptAnswer::Cancel);
        QCOMPARE(prompt.ask(u"删除？"_qs, u"确认"_qs, PromptButtons::YesNo), PromptAnswer::No);
        QCOMPARE(
            prompt.ask(u"再来？"_qs, u"确认"_qs, PromptButtons::OkCancel), PromptAnswer::Cancel);
        prompt.inform(u"完成了"_qs, u"提示"_qs);
        QCOMPARE(prompt.records().size(), 3);
        QCOMPARE(prompt.last()->text, u"完成了"_qs);
        QCOMPARE(prompt.last()->buttons, PromptButtons::Ok);
    }

    // The one queued choice is used by chooseOpenFile. With nothing left in the queue,
    // chooseFolder returns an empty path. askText gives back its default text ("old") and reports
    // the dialog as not accepted.
    void choosersReturnQueuedPathsOrCancel()
    {
        ScriptedPrompt prompt;
        prompt.queueChoice(u"/tmp/a.txt"_qs);
        QCOMPARE(prompt.chooseOpenFile(u"打开"_qs, {}, u"*.txt"_qs), u"/tmp/a.txt"_qs);
        QVERIFY(prompt.chooseFolder(u"目录"_qs, {}).isEmpty());
        bool accepted = true;
        QCOMPARE(prompt.askText(u"名称"_qs, u"改名"_qs, u"old"_qs, &accepted), u"old"_qs);
        QVERIFY(!accepted);
    }

    // The command lines' prompt: the answer it was given, mapped onto the buttons asked. A
    // message that is not plain information is a failure the command line ends with status 1
    // for; questions and information are not.
    void consoleAnswersEveryQuestionAlike_data()
    {
        QTest::addColumn<PromptAnswer>("given");
        QTest::addColumn<PromptButtons>("buttons");
        QTest::addColumn<PromptIcon>("icon");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("failure");
        // The given answer Yes cannot be a button of an Ok-only box, so it maps to Ok. The
        // Critical icon makes the message a failure.
        QTest::newRow("yes, error") << PromptAnswer::Yes << PromptButtons::Ok
                                    << PromptIcon::Critical << PromptAnswer::Ok << true;
        QTest::newRow("no, warning") << PromptAnswer::No << PromptButtons::Ok << PromptIcon::Warning
                                     << PromptAnswer::Ok << true;
        QTest::newRow("message without icon") << PromptAnswer::No << PromptButtons::Ok
                                              << PromptIcon::None << PromptAnswer::Ok << true;
        // The only Ok-only row whose message is not a failure: an Information icon.
        QTest::newRow("information") << PromptAnswer::No << PromptButtons::Ok
                                     << PromptIcon::Information << PromptAnswer::Ok << false;
        QTest::newRow("yes, ok/cancel") << PromptAnswer::Yes << PromptButtons::OkCancel
                                        << PromptIcon::Warning << PromptAnswer::Ok << false;
        // No on an Ok/Cancel box maps to Cancel, and a question with a Question icon is never a
        // failure.
        QTest::newRow("no, ok/cancel") << PromptAnswer::No << PromptButtons::OkCancel
                                       << PromptIcon::Question << PromptAnswer::Cancel << false;
        QTest::newRow("yes, yes/no") << PromptAnswer::Yes << PromptButtons::YesNo
                                     << PromptIcon::Warning << PromptAnswer::Yes << false;
        QTest::newRow("no, yes/no/cancel") << PromptAnswer::No << PromptButtons::YesNoCancel
                                           << PromptIcon::Question << PromptAnswer::No << false;
    }
    void consoleAnswersEveryQuestionAlike()
    {
        QFETCH(PromptAnswer, given);
        QFETCH(PromptButtons, buttons);
        QFETCH(PromptIcon, icon);
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, failure);
        // The answer fixed at construction is the only answer this prompt will give.
        ConsolePrompt prompt(given);
        QCOMPARE(prompt.ask(u"删除？"_qs, u"确认"_qs, buttons, icon), answer);
        QCOMPARE(prompt.failed(), failure);
        // A failure is recorded by the text of the message, not its title.
        QCOMPARE(prompt.failures(), failure ? QStringList { u"删除？"_qs } : QStringList());
    }

    // With an echo stream each question and message is written as it is asked; nothing is
    // chosen and no text is typed.
    void consoleEchoesAndCancelsChoices()
    {
        QString written;
        QTextStream echo(&written);
        ConsolePrompt prompt(PromptAnswer::Yes, &echo);
        prompt.inform(u"完成了"_qs, u"提示"_qs);
        prompt.ask(u"删除？"_qs, QString(), PromptButtons::YesNo);
        // Each line is "title: text". An empty title still leaves the ": " before the text.
        QCOMPARE(written, u"提示: 完成了\n: 删除？\n"_qs);
        QVERIFY(prompt.chooseOpenFile(u"打开"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseOpenFiles(u"打开"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseSaveFile(u"保存"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseAppendFile(u"保存"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseFolder(u"目录"_qs, u"/tmp"_qs).isEmpty());
        bool accepted = true;
        QVERIFY(prompt.askText(u"名称"_qs, u"改名"_qs, u"old"_qs, &accepted).isEmpty());
        QVERIFY(!accepted);
        // The same text again shows that the choosers and askText wrote nothing to the echo
        // stream.
        QCOMPARE(written, u"提示: 完成了\n: 删除？\n"_qs);

        // Without an echo stream it stays silent but still keeps the failures' texts in order.
        ConsolePrompt quiet(PromptAnswer::No);
        quiet.inform(u"出错了"_qs, u"错误"_qs, PromptIcon::Critical);
        quiet.inform(u"完成了"_qs, u"提示"_qs);
        quiet.inform(u"没有写完"_qs, u"错误"_qs, PromptIcon::Warning);
        // Only the Critical and Warning messages count as failures. The Information one between
        // them is left out, and the failures keep the order they were raised in.
        QCOMPARE(quiet.failures(), (QStringList { u"出错了"_qs, u"没有写完"_qs }));
    }
};

QTEST_GUILESS_MAIN(PromptTest)
#include "test_prompt.moc"
