#include "ScriptedPrompt.h"
#include "platform/ConsolePrompt.h"

#include <QTest>
#include <QTextStream>

Q_DECLARE_METATYPE(PromptAnswer)
Q_DECLARE_METATYPE(PromptButtons)

class PromptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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

    // The command lines' prompt: the answer it was given, mapped onto the buttons asked; messages
    // are counted apart from questions.
    void consoleAnswersEveryQuestionAlike_data()
    {
        QTest::addColumn<PromptAnswer>("given");
        QTest::addColumn<PromptButtons>("buttons");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<int>("messages");
        QTest::newRow("yes, message")
            << PromptAnswer::Yes << PromptButtons::Ok << PromptAnswer::Ok << 1;
        QTest::newRow("no, message")
            << PromptAnswer::No << PromptButtons::Ok << PromptAnswer::Ok << 1;
        QTest::newRow("yes, ok/cancel")
            << PromptAnswer::Yes << PromptButtons::OkCancel << PromptAnswer::Ok << 0;
        QTest::newRow("no, ok/cancel")
            << PromptAnswer::No << PromptButtons::OkCancel << PromptAnswer::Cancel << 0;
        QTest::newRow("yes, yes/no")
            << PromptAnswer::Yes << PromptButtons::YesNo << PromptAnswer::Yes << 0;
        QTest::newRow("no, yes/no/cancel")
            << PromptAnswer::No << PromptButtons::YesNoCancel << PromptAnswer::No << 0;
    }
    void consoleAnswersEveryQuestionAlike()
    {
        QFETCH(PromptAnswer, given);
        QFETCH(PromptButtons, buttons);
        QFETCH(PromptAnswer, answer);
        QFETCH(int, messages);
        ConsolePrompt prompt(given);
        QCOMPARE(prompt.ask(u"删除？"_qs, u"确认"_qs, buttons), answer);
        QCOMPARE(prompt.shown(), 1);
        QCOMPARE(prompt.messages(), messages);
        QCOMPARE(prompt.lastText(), u"删除？"_qs);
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
        QCOMPARE(written, u"提示: 完成了\n: 删除？\n"_qs);
        QVERIFY(prompt.chooseOpenFile(u"打开"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseOpenFiles(u"打开"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseSaveFile(u"保存"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseAppendFile(u"保存"_qs, u"/tmp"_qs, u"*.txt"_qs).isEmpty());
        QVERIFY(prompt.chooseFolder(u"目录"_qs, u"/tmp"_qs).isEmpty());
        bool accepted = true;
        QVERIFY(prompt.askText(u"名称"_qs, u"改名"_qs, u"old"_qs, &accepted).isEmpty());
        QVERIFY(!accepted);
        QCOMPARE(written, u"提示: 完成了\n: 删除？\n"_qs);

        // Without an echo stream it stays silent but still keeps count and the last text.
        ConsolePrompt quiet(PromptAnswer::No);
        quiet.inform(u"出错了"_qs, u"错误"_qs);
        QCOMPARE(quiet.messages(), 1);
        QCOMPARE(quiet.lastText(), u"出错了"_qs);
    }
};

QTEST_GUILESS_MAIN(PromptTest)
#include "test_prompt.moc"
