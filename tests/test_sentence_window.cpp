// "S" on the real main window, offscreen: the panel and the controls during the lookup, the
// list and the editor after it.

#include "SessionFixture.h"

#include "shell/Form1.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class SentenceWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchButtonLooksUpSentences()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary);
        {
            const QString password = SettingsStore::defaultText(Setting::StorePassword);
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(), password));
            QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, file) VALUES "
                                    u"(1, 'He walked home.', '/l/1.mp3')"_qs));
            RecordStore words;
            QVERIFY(words.open(fixture.folders.wordStore(), password));
            QVERIFY(words.execute(
                u"INSERT INTO word (id, word) VALUES (1, 'zebra'), (2, 'walk')"_qs));
        }
        SessionFixture::Parts parts(fixture.folders);
        Form1 window(parts.core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        auto *search = window.findChild<QPushButton *>(u"Command11"_qs);
        auto *panel = window.findChild<QFrame *>(u"ImportPanel"_qs);
        QVERIFY(search->isEnabled());

        // What the window shows while the lookup handles its events.
        bool panelShown = false;
        bool loadEnabled = true;
        bool wordLabelShown = true;
        QString caption;
        QTimer::singleShot(0, &window, [&] {
            panelShown = panel->isVisible();
            loadEnabled = window.findChild<QPushButton *>(u"Command6"_qs)->isEnabled();
            wordLabelShown = window.findChild<QLabel *>(u"ImportWord"_qs)->isVisible();
            caption = window.findChild<QLabel *>(u"ImportCaption"_qs)->text();
        });
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(panelShown);
        QVERIFY(!loadEnabled);
        QVERIFY(!wordLabelShown);
        QCOMPARE(caption, u"为无例句单词查找例句，请稍候......"_qs);

        QVERIFY(!panel->isVisible());
        QVERIFY(search->isEnabled());
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"1  zebra"_qs);
        QCOMPARE(list->item(1)->text(), u"2  walk"_qs);
        list->setCurrentRow(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(window.findChild<QLineEdit *>(u"Text3"_qs)->text(), u"He walked home."_qs);
        QVERIFY(parts.prompt.records().isEmpty());
    }

};

QTEST_MAIN(SentenceWindowTest)
#include "test_sentence_window.moc"
