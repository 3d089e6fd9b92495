/*
 * Drives the main window, brisvane::Form1, through whole sessions: SessionFixture lays out the
 * folders, stores and stored settings, StartedWindow starts the core and the window on them, and
 * each test finds widgets by object name. The tests check the options shown from stored settings
 * and written back at exit, which controls the stores enable, the Ctrl+S shortcut, batch runs that
 * leave one .lrc and one .mp3 per batch in the output folder, closing during a run, Qt's own texts
 * in Chinese and the fade-in. A run needs prepareRun first, which fills the word store and makes
 * the letter clips the words are spelled with.
 */
#include "WindowFixture.h"

#include "ScriptedPrompt.h"
#include "audio/LetterClips.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/widgets/QtTranslations.h"
#include "shell/BrisvaneCore.h"
#include "shell/widgets/Form1.h"
#include "store/RecordSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// A word store holding `words`, and letter clips to spell them with.
void prepareRun(SessionFixture &fixture, const QStringList &words)
{
    // The letter clips are spoken by the eSpeak engine into the fixture's letter folder.
    QVERIFY(LetterClips::make(EspeakSpeechEngine::instance(), fixture.folders.letter()));
    RecordStore store;
    // Opens with the store password that the settings give by default.
    QVERIFY(store.open(
        fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
    auto rows = store.openRecordSet(u"Select * from word"_qs);
    QVERIFY(rows);
    // Every word gets a new row with the same placeholder meaning; the single Update after the
    // loop commits them all.
    for (const QString &word : words) {
        QVERIFY(rows->AddNew());
        QVERIFY(rows->setField(u"word"_qs, word));
        QVERIFY(rows->setField(u"mean"_qs, u"n.测试"_qs));
    }
    QVERIFY(rows->Update());
}

QStringList outputFiles(const SessionFixture &fixture)
{
    // Files only, sorted by name, so expected lists are alphabetical whatever order the run wrote
    // them in.
    return QDir(fixture.folders.output()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs the exit test once through the Exit button and once through the close box; both must
    // end the same way.
    void showsStoredOptionsAndWritesThemAtExit_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("exit button") << false;
        QTest::newRow("close box") << true;
    }

    void showsStoredOptionsAndWritesThemAtExit()
    {
        QFETCH(bool, closeBox);
        SessionFixture fixture(SessionFixture::WordStore);
        // The stored values replace the defaults; MergeNum holds text that is not a number.
        fixture.storeSettings({ { u"Spell"_qs, u"0"_qs }, { u"ReadSampleCN"_qs, u"1"_qs },
            { u"DispMode"_qs, u"2"_qs }, { u"MergeNum"_qs, u"abc"_qs } });
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;

        QCOMPARE(window.windowTitle(), u"Brisvane  (ver 2.9)"_qs);
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!window.optionBox(Setting::Spell)->isChecked());
        QVERIFY(window.optionBox(Setting::ReadSampleCN)->isChecked());
        // Sample was not stored, so its box shows the default.
        QVERIFY(window.optionBox(Setting::Sample)->isChecked());
        QVERIFY(window.findChild<QRadioButton *>(u"DisplayMode2"_qs)->isChecked());
        // "abc" reads as 0, which the merge-count box raises to 1 at once.
        QCOMPARE(window.findChild<QLineEdit *>(u"Text8"_qs)->text(), u"1"_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Text7"_qs)->text(), fixture.folders.output());
        // Without the library and the memory aids their controls stay off.
        QVERIFY(!window.findChild<QPushButton *>(u"Command3"_qs)->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>(u"Command11"_qs)->isEnabled());
        QVERIFY(!window.optionBox(Setting::MemAid)->isEnabled());

        // Edits made in the window, which the exit has to save.
        window.optionBox(Setting::Mean)->setChecked(false);
        window.findChild<QLineEdit *>(u"Text8"_qs)->setText(u"30"_qs);
        QSignalSpy exited(&window, &brisvane::Form1::exited);
        if (closeBox)
            window.close();
        else
            window.findChild<QPushButton *>(u"Command13"_qs)->click();
        // Either way the window emits exited exactly once and the core records the exit.
        QCOMPARE(exited.size(), 1);
        QVERIFY(session.parts.core.hasExited());
        QCOMPARE(SessionFixture::storedText(Setting::Spell), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::Mean), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::MergeNum), u"30"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::DispMode), u"2"_qs);
        // MemAid keeps the value 1 although its box was disabled.
        QCOMPARE(SessionFixture::storedText(Setting::MemAid), u"1"_qs);
    }

    void libraryAndMemoryAidControlsFollowTheStores()
    {
        // With the sentence library and the memory aids present, the controls that need them are
        // enabled.
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary
            | SessionFixture::MemoryAids);
        StartedWindow session(fixture, StartedWindow::Hidden);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        for (const char *name : { "Command3", "Command10", "Command11" })
            QVERIFY2(window.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(window.optionBox(Setting::MemAid)->isEnabled());
        QVERIFY(window.optionBox(Setting::MemRoot)->isEnabled());
        window.close();
    }

    void ctrlSGoesToModify()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        // Focus and key events reach the window only once it is shown on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *modify = window.findChild<QPushButton *>(u"Command8"_qs);
        QCOMPARE(modify->toolTip(), u"Ctrl+S"_qs);
        QSignalSpy clicked(modify, &QPushButton::clicked);
        window.findChild<QLineEdit *>(u"Text1"_qs)->setFocus();
        // Ctrl+S pressed inside a text field still clicks the Modify button, Command8.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(clicked.size(), 1);
        window.close();
    }

    void doRunsTheBatchAndGivesTheControlsBack()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        // Three words with a merge count of 2 make two batches: cat with dog, then it alone.
        prepareRun(fixture, { u"cat"_qs, u"dog"_qs, u"it"_qs });
        fixture.storeSettings({ { u"MergeNum"_qs, u"2"_qs } });
        StartedWindow session(fixture, StartedWindow::Hidden);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        QCOMPARE(window.findChild<QListWidget *>(u"List1"_qs)->count(), 3);

        // The progress bars show only while the run works.
        const QList<QWidget *> bars = { window.findChild<QProgressBar *>(u"WordProgress"_qs),
            window.findChild<QProgressBar *>(u"RunProgress"_qs) };
        // isVisibleTo asks only whether a bar would show along with the window, so it works though
        // the window stays hidden.
        const auto barsShown
            = [&] { return bars[0]->isVisibleTo(&window) && bars[1]->isVisibleTo(&window); };
        QVERIFY(!bars[0]->isVisibleTo(&window) && !bars[1]->isVisibleTo(&window));
        bool shownWhileWorking = false;
        // A zero-time timer fires only when the event loop runs, which here means while the run
        // handles events between its steps, so it samples the bars mid-run.
        QTimer::singleShot(0, &window, [&] { shownWhileWorking = barsShown(); });
        auto *run = window.findChild<QPushButton *>(u"Command1"_qs);
        // click() returns only after the whole run has ended.
        run->click();
        QVERIFY(shownWhileWorking);
        QVERIFY(!bars[0]->isVisibleTo(&window) && !bars[1]->isVisibleTo(&window));
        // No message was prompted; on failure the first prompt's text is printed.
        QVERIFY2(session.parts.prompt.records().isEmpty(),
            qPrintable(session.parts.prompt.records().value(0).text));
        const QStringList expected
            = { u"cat_dog.lrc"_qs, u"cat_dog.mp3"_qs, u"it.lrc"_qs, u"it.mp3"_qs };
        QCOMPARE(outputFiles(fixture), expected);
        // Afterwards the status reads finished and the button, the list and Command6 are usable
        // again.
        QCOMPARE(window.findChild<QLabel *>(u"RunStatus"_qs)->text(), u"(Finished)"_qs);
        QCOMPARE(run->text(), u"Do!"_qs);
        QVERIFY(run->isEnabled());
        QVERIFY(window.findChild<QListWidget *>(u"List1"_qs)->isEnabled());
        QVERIFY(window.findChild<QPushButton *>(u"Command6"_qs)->isEnabled());
        window.close();
    }

    // "Do!" walks the words in the order the list's last ordering left: after Ctrl+"↑" (by match
    // class in the list) the run goes by word descending.
    void doRunsInTheOrderTheListLeft()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        // The words go in as dog, it, cat; by word descending they run as it, dog, cat, which with
        // a merge count of 2 gives it_dog and then cat.
        prepareRun(fixture, { u"dog"_qs, u"it"_qs, u"cat"_qs });
        fixture.storeSettings({ { u"MergeNum"_qs, u"2"_qs } });
        StartedWindow session(fixture, StartedWindow::Hidden);
        QVERIFY(session.started);
        // Sets the list's ordering directly through the core instead of by a key press.
        session.parts.core.words().list.orderDescending(OrderKey::Ctrl);
        session.window.findChild<QPushButton *>(u"Command1"_qs)->click();
        QVERIFY2(session.parts.prompt.records().isEmpty(),
            qPrintable(session.parts.prompt.records().value(0).text));
        const QStringList expected
            = { u"cat.lrc"_qs, u"cat.mp3"_qs, u"it_dog.lrc"_qs, u"it_dog.mp3"_qs };
        QCOMPARE(outputFiles(fixture), expected);
        session.window.close();
    }

    void closingDuringARunEndsTheProgramThroughTheExitPath()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        prepareRun(fixture, { u"cat"_qs, u"dog"_qs, u"it"_qs });
        StartedWindow session(fixture, StartedWindow::Hidden);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        QSignalSpy exited(&window, &brisvane::Form1::exited);
        // The close arrives while the run handles events between its steps.
        QTimer::singleShot(0, &window, &QWidget::close);
        window.findChild<QPushButton *>(u"Command1"_qs)->click();
        QCOMPARE(exited.size(), 1);
        QVERIFY(session.parts.core.hasExited());
        // MergeNum was never stored, so the exit writes the value the window showed, 25.
        QCOMPARE(SessionFixture::storedText(Setting::MergeNum), u"25"_qs);
        // The run stopped at its first step: the one batch file was never made.
        QCOMPARE(outputFiles(fixture), QStringList());
        QVERIFY(window.findChild<QLabel *>(u"RunStatus"_qs)->text() != u"(Finished)"_qs);
        // The clip of the word it was building is gone with the exit.
        QCOMPARE(QDir(fixture.folders.tmp()).entryList(QDir::Files), QStringList());
    }

    // Qt's own buttons and dialogs speak Chinese like the rest of the program.
    void qtStandardTextsInChinese()
    {
        // Installs Qt's Chinese translations on the application and hands back the translator,
        // null on failure.
        QTranslator *translator = installQtTranslations();
        QVERIFY(translator);
        QMessageBox box;
        box.setStandardButtons(
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QStringList texts;
        for (const auto button :
            { QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel })
            texts << box.button(button)->text();
        // tr in QFileDialog's context looks the text up in the installed translations.
        const QString lookIn = QFileDialog::tr("Look in:");
        // The translator is removed and deleted before any comparison, since a failing QCOMPARE
        // returns at once and would leave it installed for later tests.
        QCoreApplication::removeTranslator(translator);
        delete translator;
        QCOMPARE(texts, (QStringList { u"是(&Y)"_qs, u"否(&N)"_qs, u"确定"_qs, u"取消"_qs }));
        QCOMPARE(lookIn, u"查找范围："_qs);
    }

    void fadesInToFullOpacity()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        StartedWindow session(fixture, StartedWindow::Hidden);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        // The window starts faint; QTRY keeps processing events until the opacity reaches 1.0,
        // failing after 3000 ms.
        QVERIFY(window.windowOpacity() < 0.6);
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), 1.0, 3000);
        window.close();
    }
};

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
