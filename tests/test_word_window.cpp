// The word list on the real main window, offscreen: import, order, edit, save, delete.

#include "SessionFixture.h"

#include "platform/AnsiText.h"
#include "platform/ScriptedPrompt.h"
#include "shell/Form1.h"
#include "shell/MeaningPopup.h"
#include "base/ProgramState.h"
#include "shell/BrisvaneCore.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

QStringList lines(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class WordWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importOrderEditSaveDelete()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        auto &prompt = parts.prompt;
        BrisvaneCore &core = parts.core;
        Form1 window(core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        auto *word = window.findChild<QLineEdit *>(u"Text1"_qs);
        auto *meaning = window.findChild<QLineEdit *>(u"Text2"_qs);
        const auto push = [&window](const char *name) {
            return window.findChild<QPushButton *>(QLatin1String(name));
        };
        QCOMPARE(list->font().family(), u"Times New Roman"_qs);
        QCOMPARE(list->font().pointSizeF(), 10.5);
        QVERIFY(list->font().bold());
        QCOMPARE(list->count(), 0);

        // Import.
        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        QVERIFY(AnsiText::writeText(file, u"pear=梨\r\napple=苹果\r\nzebra=斑马\r\n"_qs));
        prompt.queueChoice(file);
        QTest::mouseClick(push("Command6"), Qt::LeftButton);
        QCOMPARE(lines(list), (QStringList{u"1  pear"_qs, u"2  apple"_qs, u"3  zebra"_qs}));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(word->text(), u"pear"_qs);
        QVERIFY(!window.findChild<QFrame *>(u"ImportPanel"_qs)->isVisible());
        QVERIFY(push("Command6")->isEnabled());
        QVERIFY(list->isEnabled());
        QVERIFY(!push("Command11")->isEnabled()); // "S" stays off without a library
        QCOMPARE(int(core.state().RunOrderMode), 1);

        // Order: "↓" alphabetically, then Ctrl+"↑" by match class.
        QTest::mouseClick(push("Command14"), Qt::LeftButton);
        QCOMPARE(lines(list), (QStringList{u"2  apple"_qs, u"1  pear"_qs, u"3  zebra"_qs}));
        QCOMPARE(int(core.state().RunOrderMode), 0);
        QTest::mouseClick(push("Command15"), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(int(core.state().RunOrderMode), 2);
        QCOMPARE(core.state().ListQuery, u"SELECT * FROM word ORDER BY matchclass DESC"_qs);
        QTest::mouseClick(push("Command14"), Qt::LeftButton);

        // Edit the meaning of pear and save it with Ctrl+S.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(word->text(), u"pear"_qs);
        meaning->selectAll();
        QTest::keyClicks(meaning, u"a fruit"_qs);
        QVERIFY(core.state().EditorDirty);
        QTest::keyClick(meaning, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!core.state().EditorDirty);
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(list->item(1)->text(), u"1  pear"_qs);
        {
            std::unique_ptr<RecordSet> rows = core.wordStore().openRecordSet(
                u"Select * from word where word=?"_qs, {u"PEAR"_qs});
            QVERIFY(rows && !rows->Eof());
            QCOMPARE(rows->text(u"mean"_qs), u"a fruit"_qs);
        }

        // The display option shows meanings.
        const auto clickOption = [&window](const QString &name) {
            auto *option = window.findChild<QRadioButton *>(name);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        };
        clickOption(u"DisplayMode2"_qs);
        QCOMPARE(lines(list), (QStringList{u"1  a fruit"_qs, u"2  苹果"_qs, u"3  斑马"_qs}));
        QCOMPARE(word->text(), u"pear"_qs);
        clickOption(u"DisplayMode1"_qs);

        // Delete zebra with the Del key.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(word->text(), u"zebra"_qs);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lines(list), (QStringList{u"1  pear"_qs, u"2  apple"_qs}));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(word->text(), u"apple"_qs);
        {
            std::unique_ptr<RecordSet> rows =
                core.wordStore().openRecordSet(u"Select * from word"_qs);
            QVERIFY(rows);
            QCOMPARE(rows->RecordCount(), 2);
        }

        // Hovering a line pops up its meaning beside the list.
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
        QTRY_VERIFY(window.findChild<QFrame *>(u"MeaningPopup"_qs)->isVisible());
        QCOMPARE(window.findChild<QLabel *>(u"MeaningPopupText"_qs)->text(), u"苹果"_qs);

        window.close();
        QVERIFY(core.hasExited());
    }

    void closingDuringAnImportKeepsItsRows()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        auto &prompt = parts.prompt;
        BrisvaneCore &core = parts.core;
        Form1 window(core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        QByteArray text;
        for (int i = 0; i < 500; ++i)
            text += "w" + QByteArray::number(i) + "=m\r\n";
        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        prompt.queueChoice(file);
        // The close arrives while the import handles its events.
        QTimer::singleShot(0, &window, &QWidget::close);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
        QVERIFY(core.hasExited());
        RecordStore store;
        QVERIFY(store.open(fixture.folders.wordStore(),
                           SettingsStore::defaultText(Setting::StorePassword)));
        std::unique_ptr<RecordSet> rows = store.openRecordSet(u"Select * from word"_qs);
        QVERIFY(rows);
        QVERIFY(rows->RecordCount() > 0);
        QVERIFY(rows->RecordCount() < 500);
    }
};

QTEST_MAIN(WordWindowTest)
#include "test_word_window.moc"
