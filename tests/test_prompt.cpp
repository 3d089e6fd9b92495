#include "platform/ScriptedPrompt.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(PromptTest)
#include "test_prompt.moc"
