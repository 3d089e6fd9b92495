// The voice settings window on the real windows, offscreen: "设置", the fields reaching the
// settings file and the batch run, the word filter's question, the library buttons.

#include "SessionFixture.h"
#include "TestFiles.h"
#include "TestTexts.h"

#include "audio/LetterClips.h"
#include "platform/AnsiText.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/ProgramStarter.h"
#include "sentences/SentenceLibrary.h"
#include "shell/widgets/BrisvaneWindows.h"
#include "store/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// Records each start request as the program followed by its arguments and answers with the fixed
// result given at construction, so a test can check what the settings window asked to run.
class FakeStarter final : public ProgramStarter
{
public:
    explicit FakeStarter(bool starts)
        : m_starts(starts)
    { }
    // Appends one entry per call. The return value never changes for the object's life, so every
    // start in a session either succeeds or fails.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts << (QStringList { program } + arguments);
        return m_starts;
    }
    // Entries are in call order. Tests read this list after the click through the raw pointer that
    // Windows keeps.
    QList<QStringList> starts;

private:
    bool m_starts;
};

// Words with a meaning and a sentence; `marked` words carry a stored selection mark.
void addWords(
    const SessionFixture &fixture, const QStringList &words, const QStringList &marked = {})
{
    // QVERIFY on failure returns from this helper only. The calling test keeps running, but it is
    // already marked failed.
    RecordStore store;
    QVERIFY(store.open(
        fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
    // The record set covers the whole word table, so each AddNew below adds a new row.
    auto rows = store.openRecordSet(u"Select * from word"_qs);
    QVERIFY(rows);
    for (const QString &word : words) {
        QVERIFY(rows->AddNew());
        QVERIFY(rows->setField(u"word"_qs, word));
        QVERIFY(rows->setField(u"mean"_qs, u"n.测试"_qs));
        // The sample is built from the word: "cat" gives "The cat sleeps.", which the
        // reading-order check later looks for in the LRC.
        QVERIFY(rows->setField(u"sample"_qs, u"The %1 sleeps."_qs.arg(word)));
        // The mark is stored as 1 or 0, and markedWords selects on selected=1.
        QVERIFY(rows->setField(u"selected"_qs, marked.contains(word) ? 1 : 0));
    }
    QVERIFY(rows->Update());
}

// Goes through the core's open word store rather than a new connection, so it sees what the
// windows wrote. Words come back in the order the record set yields them.
QStringList markedWords(BrisvaneCore &core)
{
    QStringList words;
    auto rows = core.wordStore().openRecordSet(u"Select * from word where selected=1"_qs);
    // A record set that failed to open leaves the loop at once and returns an empty list.
    for (; rows && !rows->Eof(); rows->MoveNext())
        words << rows->text(u"word"_qs);
    return words;
}

QStringList lrcLines(const SessionFixture &fixture)
{
    QString lrc;
    // On a failed read the list is empty, and value(i) then gives empty strings, so the later
    // endsWith checks fail instead of crashing.
    if (!AnsiText::readText(fixture.folders.output() + u"/cat.lrc"_qs, &lrc))
        return {};
    return lrc.split(u"\r\n"_qs);
}

// The program's windows on the fixture's folder, started; the settings window stays hidden.
struct Windows
{
    // Members start in declaration order. parts comes first because windows uses parts.core.
    // starter is handed to windows as its owner, and the raw pointer stays usable only while
    // windows lives. started is set last, from windows.start().
    explicit Windows(const SessionFixture &fixture, bool managerStarts = false)
        : parts(fixture.folders)
        , starter(new FakeStarter(managerStarts))
        , windows(parts.core, nullptr, nullptr, std::unique_ptr<ProgramStarter>(starter))
        , started(windows.start())
    {
        // The main window is shown only after a successful start; a failed start leaves every
        // window hidden.
        if (started)
            windows.mainWindow().show();
    }
    template <typename T> T *field(const QString &name)
    {
        // The lookup is by object name among the settings window's children. It returns nullptr
        // when the name is absent, and the following calls would then crash.
        return windows.settingsWindow().findChild<T *>(name);
    }
    // At the left end, where a check box or an option has its mark: a click beside its caption
    // does nothing.
    void click(const QString &name)
    {
        auto *button = field<QAbstractButton>(name);
        // The click lands 6 pixels from the left edge at half height.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void openSettings()
    {
        // Command2 on the main window is the button the tests use to show the settings window.
        QTest::mouseClick(
            windows.mainWindow().findChild<QPushButton *>(u"Command2"_qs), Qt::LeftButton);
    }

    SessionFixture::Parts parts;
    FakeStarter *starter;
    brisvane::BrisvaneWindows windows;
    const bool started;
};

} // namespace

class SettingsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void confirmedChoicesReachTheFileAndTheRun()
    {
        // The fixture has only a word store and no sentence library, so the main folder box is
        // expected to be disabled.
        SessionFixture fixture(SessionFixture::WordStore);
        // The batch run reads letters, so the letter clips are made with the real engine before
        // the windows start.
        QVERIFY(LetterClips::make(EspeakSpeechEngine::instance(), fixture.folders.letter()));
        addWords(fixture, { u"cat"_qs });
        Windows session(fixture);
        QVERIFY(session.started);
        brisvane::VoiceSettingsWindow &settings = session.windows.settingsWindow();
        // The settings window is built and filled during start-up, but it stays hidden until it is
        // opened.
        QVERIFY(!settings.isVisible());
        QCOMPARE(settings.windowTitle(), u"语音设置"_qs);
        // Loaded at start-up: the engine's voices, the defaults chosen.
        auto *english = session.field<QComboBox>(u"VOICE1"_qs);
        QVERIFY(english->count() > 1);
        // The names shown are the user's; the stored names stay the engine's.
        QCOMPARE(english->currentText(), u"美国英语 (espeak)"_qs);
        // The display name shown in the box differs from the value kept in the settings, which is
        // the engine's own default voice name.
        QCOMPARE(session.parts.core.settings().text(Setting::VOICE1),
            EspeakSpeechEngine::instance().defaultEnglishVoice());
        auto *chinese = session.field<QComboBox>(u"VOICEC"_qs);
        // The no-voice entry is the last item of the Chinese list.
        QCOMPARE(chinese->itemText(chinese->count() - 1), u"(No Chinese Voice)"_qs);
        QCOMPARE(chinese->currentText(), u"普通话 (espeak)"_qs);
        QVERIFY(session.field<QRadioButton>(u"Sequence4"_qs)->isChecked());
        QCOMPARE(session.field<QComboBox>(u"Mp3Rate"_qs)->currentText(), u"32"_qs);
        // No library: its main folder box stays off.
        QVERIFY(!session.field<QLineEdit>(u"MainVoiceFolder"_qs)->isEnabled());

        session.openSettings();
        QVERIFY(settings.isVisible());
        // The main window stays enabled while settings are open, so the batch run can be clicked
        // with the window shown.
        QVERIFY(session.windows.mainWindow().isEnabled());
        // Over the main window, as its transient, and starting on the main window's screen.
        QVERIFY(settings.windowHandle());
        QCOMPARE(settings.windowHandle()->transientParent(),
            session.windows.mainWindow().windowHandle());
        // Only the window's top-left corner is checked against the screen's available area.
        QVERIFY(
            session.windows.mainWindow().screen()->availableGeometry().contains(settings.pos()));
        session.click(u"Sequence1"_qs);
        auto *wordTimes = session.field<QLineEdit>(u"WordTimes"_qs);
        wordTimes->selectAll();
        // Selecting everything and deleting empties the field. The window refills it with "1"
        // straight away, as the next line shows.
        QTest::keyClick(wordTimes, Qt::Key_Backspace);
        // A deleted count is "1" at once.
        QCOMPARE(wordTimes->text(), u"1"_qs);
        wordTimes->selectAll();
        // Typing over the selection replaces "1" with "2".
        QTest::keyClicks(wordTimes, u"2"_qs);
        // The core sees the edit at once, while the settings file still has nothing for WordTimes
        // until Confirm.
        QCOMPARE(session.parts.core.settings().text(Setting::WordTimes), u"2"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::WordTimes), QString());
        // Confirm hides the window and writes both the Sequence choice and the count to the file.
        session.click(u"ConfirmButton"_qs);
        QVERIFY(!settings.isVisible());
        QCOMPARE(SessionFixture::storedText(Setting::Sequence), u"1"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::WordTimes), u"2"_qs);

        // Command1 runs the batch. No prompt should be raised; if one is, its text becomes the
        // failure message.
        session.windows.mainWindow().findChild<QPushButton *>(u"Command1"_qs)->click();
        QVERIFY2(session.parts.prompt.records().isEmpty(),
            qPrintable(session.parts.prompt.records().value(0).text));
        const QStringList lines = lrcLines(fixture);
        // Reading order 1: word, letters, sentence, meaning; the LRC shows the sentence second.
        QVERIFY2(lines.value(1).endsWith(u"The cat sleeps."_qs), qPrintable(lines.join(u'|')));
        QVERIFY2(lines.value(2).endsWith(u"n.测试"_qs), qPrintable(lines.join(u'|')));

        // A count edited and not confirmed is in force too: the word once brings the sentence
        // forward.
        session.openSettings();
        wordTimes->selectAll();
        // "1" replaces the confirmed "2" in the field only. The window is then closed without
        // Confirm.
        QTest::keyClicks(wordTimes, u"1"_qs);
        session.windows.settingsWindow().close();
        session.windows.mainWindow().findChild<QPushButton *>(u"Command1"_qs)->click();
        const QStringList once = lrcLines(fixture);
        // With the word read once instead of twice, the sentence line's tag is compared through
        // tagSeconds and must come earlier than in the first run.
        QVERIFY2(tagSeconds(once.value(1)) < tagSeconds(lines.value(1)),
            qPrintable(once.value(1) + u" / "_qs + lines.value(1)));
        // The file still holds the confirmed "2", even though the run used the live value.
        QCOMPARE(SessionFixture::storedText(Setting::WordTimes), u"2"_qs);
        session.windows.mainWindow().close();
    }

    // The output frame: tags and loudness on and GBK by default; each change is stored at
    // once and the next run follows it.
    void outputSwitchesReachTheFileAndTheRun()
    {
        // This is the same setup as the first test: a word store, letter clips and one word,
        // "cat".
        SessionFixture fixture(SessionFixture::WordStore);
        QVERIFY(LetterClips::make(EspeakSpeechEngine::instance(), fixture.folders.letter()));
        addWords(fixture, { u"cat"_qs });
        Windows session(fixture);
        QVERIFY(session.started);
        session.openSettings();
        auto *tags = session.field<QCheckBox>(u"Mp3Tags"_qs);
        auto *loudness = session.field<QCheckBox>(u"MatchLoudness"_qs);
        auto *encoding = session.field<QComboBox>(u"LrcEncoding"_qs);
        QVERIFY(tags->isChecked() && loudness->isChecked());
        QCOMPARE(encoding->currentText(), u"GBK"_qs);

        session.click(u"Mp3Tags"_qs);
        session.click(u"MatchLoudness"_qs);
        encoding->setFocus();
        // One step down from GBK gives UTF-8, so UTF-8 must be the next entry in the box.
        QTest::keyClick(encoding, Qt::Key_Down);
        QCOMPARE(encoding->currentText(), u"UTF-8"_qs);
        // Unlike WordTimes, these three switches reach the settings file without Confirm.
        QCOMPARE(SessionFixture::storedText(Setting::Mp3Tags), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::MatchLoudness), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::LrcEncoding), u"UTF-8"_qs);

        session.windows.mainWindow().findChild<QPushButton *>(u"Command1"_qs)->click();
        QVERIFY2(session.parts.prompt.records().isEmpty(),
            qPrintable(session.parts.prompt.records().value(0).text));
        // Returns the first three bytes of an output file, or an empty array when the file cannot
        // be opened.
        const auto head = [&](const QString &name) {
            QFile file(fixture.folders.output() + u'/' + name);
            return file.open(QIODevice::ReadOnly) ? file.read(3) : QByteArray();
        };
        // UTF-8 without a byte-order mark.
        QCOMPARE(head(u"cat.lrc"_qs), QByteArray("[00"));
        // The meaning is found as UTF-8 bytes in the file, so it was not written as GBK.
        QVERIFY(readExistingFile(fixture.folders.output() + u"/cat.lrc"_qs)
                    .contains(u"测试"_qs.toUtf8()));
        QVERIFY(!head(u"cat.mp3"_qs).isEmpty());
        // The MP3 exists but does not start with an ID3 tag while tags are off.
        QVERIFY(head(u"cat.mp3"_qs) != "ID3");

        // The settings window is still open here; one more click turns tags back on, and it is
        // stored at once.
        session.click(u"Mp3Tags"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::Mp3Tags), u"1"_qs);
        session.windows.mainWindow().findChild<QPushButton *>(u"Command1"_qs)->click();
        // The rerun overwrites cat.mp3, which now starts with the ID3 tag.
        QCOMPARE(head(u"cat.mp3"_qs), QByteArray("ID3"));
        session.windows.mainWindow().close();
    }

    void closeBoxKeepsTheWindowAndItsLiveEdits()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        Windows session(fixture);
        QVERIFY(session.started);
        session.openSettings();
        auto *pause = session.field<QLineEdit>(u"SampleSpaceTime"_qs);
        pause->selectAll();
        QTest::keyClicks(pause, u"4.5"_qs);
        // The close box only hides the window. It does not undo the edit and does not write the
        // file.
        session.windows.settingsWindow().close();
        QVERIFY(!session.windows.settingsWindow().isVisible());
        QCOMPARE(session.parts.core.settings().text(Setting::SampleSpaceTime), u"4.5"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::SampleSpaceTime), QString());
        session.openSettings();
        // Reopening shows the live value, so opening does not reload the fields from the settings
        // file.
        QCOMPARE(session.field<QLineEdit>(u"SampleSpaceTime"_qs)->text(), u"4.5"_qs);
        session.windows.mainWindow().close();
        // Closing the main window leaves the settings window hidden.
        QVERIFY(!session.windows.settingsWindow().isVisible());
    }

    // A recording button with its index file there swaps the settings window for the add-voice
    // window; "退　出" swaps them back, the close box leaves only the main window.
    void recordingButtonsOpenTheAddVoiceWindow()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        const QString index = fixture.folders.app() + u"/meanings.idx"_qs;
        // The temporary QFile creates an empty index file and closes it when it is destroyed. The
        // button needs only that the file exists.
        QFile(index).open(QIODevice::WriteOnly);
        Windows session(fixture);
        QVERIFY(session.started);
        // The setting is changed after start-up, so the button must read it when clicked.
        session.parts.core.settings().setText(Setting::IDXCN, index);
        session.openSettings();
        QVERIFY(session.windows.settingsWindow().isVisible());

        brisvane::AddVoiceWindow &addVoice = session.windows.addVoiceWindow();
        QTest::mouseClick(session.field<QPushButton>(u"RecordMeaning"_qs), Qt::LeftButton);
        QVERIFY(addVoice.isVisible());
        QCOMPARE(addVoice.windowTitle(), u"单词中文词意录音"_qs);
        // The add-voice window replaces the settings window instead of opening over it.
        QVERIFY(!session.windows.settingsWindow().isVisible());

        QTest::mouseClick(addVoice.findChild<QPushButton *>(u"ExitButton"_qs), Qt::LeftButton);
        QVERIFY(!addVoice.isVisible());
        QVERIFY(session.windows.settingsWindow().isVisible());

        QTest::mouseClick(session.field<QPushButton>(u"RecordMeaning"_qs), Qt::LeftButton);
        QVERIFY(addVoice.isVisible());
        // The close box on the add-voice window does not bring the settings window back.
        addVoice.close();
        QVERIFY(!addVoice.isVisible());
        QVERIFY(!session.windows.settingsWindow().isVisible());
        QVERIFY(session.windows.mainWindow().isVisible());
        session.windows.mainWindow().close();
    }

    void allWordsAsksWhetherToClearTheMarks_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QStringList>("marked");
        // "Yes" clears every mark in the store.
        QTest::newRow("Yes") << true << QStringList();
        // The marks as the list showed them, the one changed by hand included.
        QTest::newRow("No") << false << QStringList { u"cat"_qs, u"dog"_qs, u"it"_qs };
    }
    void allWordsAsksWhetherToClearTheMarks()
    {
        QFETCH(bool, clear);
        QFETCH(QStringList, marked);
        SessionFixture fixture(SessionFixture::WordStore);
        // Three words are stored, and only cat and it carry a mark.
        addWords(fixture, { u"cat"_qs, u"dog"_qs, u"it"_qs }, { u"cat"_qs, u"it"_qs });
        // WordSelect is stored as 2 beforehand, so the window starts with WordSelect2 checked and
        // the list shows the stored marks.
        fixture.storeSettings({ { u"WordSelect"_qs, u"2"_qs } });
        Windows session(fixture);
        QVERIFY(session.started);
        auto *list = session.windows.mainWindow().findChild<QListWidget *>(u"List1"_qs);
        QVERIFY(list->item(0)->isSelected());
        QVERIFY(!list->item(1)->isSelected());
        // Dog's selection is changed by hand only in the list, not in the store.
        list->item(1)->setSelected(true);

        session.openSettings();
        QVERIFY(session.field<QRadioButton>(u"WordSelect2"_qs)->isChecked());
        // The queued answer is used by the next prompt, which the click below raises.
        session.parts.prompt.queueAnswer(clear ? PromptAnswer::Yes : PromptAnswer::No);
        session.click(u"WordSelect1"_qs);
        const QList<ScriptedPrompt::Record> asked = session.parts.prompt.records();
        // Exactly one question is asked, with Yes and No buttons.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, u"是否清除所有选择标记？"_qs);
        QCOMPARE(asked.first().title, u"确认"_qs);
        QCOMPARE(asked.first().buttons, PromptButtons::YesNo);
        // With "No" the list's selection is written back to the store, so dog is now marked along
        // with cat and it.
        QCOMPARE(markedWords(session.parts.core), marked);
        QCOMPARE(list->selectedItems().size(), 1);
        // In both cases the list ends with a single selected item, the current one.
        QCOMPARE(list->selectedItems().first(), list->currentItem());
        session.windows.mainWindow().close();
    }

    void lessonChoiceNeedsTheLibrary_data()
    {
        QTest::addColumn<bool>("library");
        QTest::newRow("no library") << false;
        QTest::newRow("library") << true;
    }
    void lessonChoiceNeedsTheLibrary()
    {
        QFETCH(bool, library);
        // SentenceLibrary is added to the flags only in the "library" row.
        SessionFixture fixture(library ? SessionFixture::WordStore | SessionFixture::SentenceLibrary
                                       : SessionFixture::WordStore);
        Windows session(fixture);
        QVERIFY(session.started);
        session.openSettings();
        session.click(u"ChooseLessons"_qs);
        // The lesson scope window opens only when a library exists. Without one, a single prompt
        // is raised and nothing opens.
        QCOMPARE(session.windows.lessonScopeWindow().isVisible(), library);
        if (library) {
            QVERIFY(session.parts.prompt.records().isEmpty());
        } else {
            QCOMPARE(session.parts.prompt.records().size(), 1);
            QCOMPARE(session.parts.prompt.last()->text, u"当前目录下未发现例句库:sample.mdb"_qs);
            QCOMPARE(session.parts.prompt.last()->title, u"无例句库"_qs);
        }
        session.windows.mainWindow().close();
    }

    void managerStartsWithoutArguments_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("missing") << false;
    }
    void managerStartsWithoutArguments()
    {
        QFETCH(bool, starts);
        // Without a library too: the manager is where a library is made.
        SessionFixture fixture(SessionFixture::WordStore);
        // The starter reports success or failure according to the data row.
        Windows session(fixture, starts);
        QVERIFY(session.started);
        session.openSettings();
        session.click(u"StartLibraryManager"_qs);
        const QString program = fixture.folders.app() + u"/quorlen"_qs;
        // The manager is started exactly once, from the app folder, with no arguments.
        QCOMPARE(session.starter->starts, QList<QStringList> { { program } });
        if (starts) {
            QVERIFY(session.parts.prompt.records().isEmpty());
        } else {
            QCOMPARE(session.parts.prompt.records().size(), 1);
            // When the start fails, the prompt names the full program path.
            QCOMPARE(session.parts.prompt.last()->text,
                u"未找到例句管理程序：%1\n请手动运行例句库管理程序"_qs.arg(program));
            QCOMPARE(session.parts.prompt.last()->title, u"问题"_qs);
        }
        session.windows.mainWindow().close();
    }

    void mainFolderComesFromAndGoesToTheLibrary()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary);
        const QString before = fixture.folders.app() + u"/voices"_qs;
        const QString after = fixture.folders.app() + u"/longman"_qs;
        // The new folder is made on disk before its path is typed into the box.
        QVERIFY(QDir().mkpath(after));
        {
            // The library's store is destroyed at the end of this block, before the windows open
            // the library themselves.
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(),
                SettingsStore::defaultText(Setting::StorePassword)));
            QVERIFY(SentenceLibrary::writeMainFolder(library, before));
        }
        Windows session(fixture);
        QVERIFY(session.started);
        auto *box = session.field<QLineEdit>(u"MainVoiceFolder"_qs);
        // The box is filled from the library at start-up, before the window is opened, and a
        // library makes it editable.
        QCOMPARE(box->text(), before);
        QVERIFY(box->isEnabled());
        QVERIFY(session.field<QPushButton>(u"ChooseMainVoiceFolder"_qs)->isEnabled());

        session.openSettings();
        box->selectAll();
        // The path is typed with a trailing slash.
        QTest::keyClicks(box, after + u'/');
        session.click(u"ConfirmButton"_qs);
        // After Confirm the box and the library hold the path without the slash, and the core
        // state keeps it with one. For example, ".../longman/" shows as ".../longman" and is kept
        // in the state as ".../longman/".
        QCOMPARE(box->text(), after);
        QCOMPARE(session.parts.core.state().MainVoiceFolder, after + u'/');
        QCOMPARE(SentenceLibrary::readMainFolder(*session.parts.core.sentenceLibrary()), after);
        session.windows.mainWindow().close();
    }
};

// QTEST_MAIN builds a QApplication here because the tests drive widgets.
QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
