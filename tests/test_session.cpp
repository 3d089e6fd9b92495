/*
 * These tests run the core's start-up and exit without the real window. RecordingSteps takes the
 * window's part and logs the calls start-up makes in order, and VolumePlayer keeps only the volume
 * start-up sets. HeadlessCore builds the core on a fixture's folders with those steps attached.
 * Each test chooses which stores the fixture creates, calls start() and checks the messages shown,
 * the logged calls, the core state and the folders. Exit has to write the settings, remove
 * temporary files and close the word store, and a second exit does nothing.
 */
#include "AudioFixture.h"
#include "SessionFixture.h"

#include "audio/SpeechMarkup.h"

#include "ScriptedPrompt.h"
#include "base/Helpers.h"
#include "platform/MediaPlayer.h"
#include "shell/BrisvaneCore.h"
#include "store/RecordSet.h"

#include <QTest>

namespace {

// Records what start-up and exit ask of the window, in order.
class RecordingSteps final : public SessionSteps
{
public:
    // The order of these names is compared with a fixed list after start-up.
    QStringList calls;
    bool libraryEnabled = false;
    // Starts true, so reading false proves enableMemoryAidControls(false) was called.
    bool memoryAidsEnabled = true;
    QString outputFolder;
    QString mainVoiceFolder;

    void loadSettingsWindow() override { calls << u"settings window"_qs; }
    void enableLibraryControls(bool enabled) override
    {
        libraryEnabled = enabled;
        calls << (enabled ? u"library on"_qs : u"library off"_qs);
    }
    // Only stored, not logged, so it is absent from the expected call list.
    void setMainVoiceFolderBox(const QString &folder) override { mainVoiceFolder = folder; }
    void enableMemoryAidControls(bool enabled) override
    {
        memoryAidsEnabled = enabled;
        calls << (enabled ? u"memory aids on"_qs : u"memory aids off"_qs);
    }
    void setOutputFolder(const QString &folder) override
    {
        outputFolder = folder;
        calls << u"output folder"_qs;
    }
};

// A player that only keeps its volume.
class VolumePlayer final : public MediaPlayer
{
public:
    void play(const QString &) override { }
    void stop() override { }
    bool isPlaying() const override { return false; }
    double position() const override { return 0; }
    void setPosition(double) override { }
    void setEndPosition(double) override { }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override { m_volume = volume; }
    double duration() const override { return 0; }
    OpenState openState() const override { return OpenState::Closed; }

private:
    // Starts at 0, so a reading of 100 after start shows start-up set it.
    int m_volume = 0;
};

// The core on a fixture's folder with the in-memory front and recorded window steps.
struct HeadlessCore
{
    explicit HeadlessCore(const SessionFixture &fixture)
        : parts(fixture.folders)
    {
        // Runs in the body, after all members exist, so the steps are built before they are
        // attached.
        parts.attachHeadless(steps);
    }
    SessionFixture::Parts parts;
    RecordingSteps steps;
    // Declared after parts so that parts is built before the reference binds. The structured
    // bindings in the tests rely on these three members in this order.
    BrisvaneCore &core = parts.core;
};

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingLetterFolderEndsTheProgram()
    {
        // No letter folder: start must fail at its first check.
        SessionFixture fixture(SessionFixture::WordStore, /*letterFolder=*/false);
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(!core.start());
        QCOMPARE(parts.prompt.records().size(), 1);
        QCOMPARE(parts.prompt.last()->text,
            u"Can't find lame.exe or subdir \\letter in "_qs + fixture.folders.app());
        QCOMPARE(parts.prompt.last()->title, u"Error"_qs);
        // No window step runs, and no tmp folder is created, before the failure.
        QVERIFY(steps.calls.isEmpty());
        QVERIFY(!FolderExists(fixture.folders.tmp()));
    }

    void startsWithWordStoreOnly()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        BrisvaneCore &core = parts.core;
        {
            // The block lets the store go out of scope before the core opens the same file.
            RecordStore words;
            QVERIFY(words.open(
                fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
            // The stored id is 7, yet after start NextWordId is 2: the one listed word was
            // renumbered to 1.
            QVERIFY(words.execute(u"INSERT INTO word (id, word, mean) VALUES (?,?,?)"_qs,
                { 7, u"apple"_qs, u"苹果"_qs }));
        }
        RecordingSteps steps;
        VolumePlayer player;
        // Passing VolumePlayer lets the test read the volume start-up sets.
        parts.attachHeadless(steps, &player);
        QVERIFY(core.start());
        QVERIFY(parts.prompt.records().isEmpty());
        const QStringList expected = { u"settings window"_qs, u"library off"_qs,
            u"memory aids off"_qs, u"output folder"_qs };
        QCOMPARE(steps.calls, expected);
        QCOMPARE(player.volume(), 100);
        // The list is filled and its first word shown.
        QCOMPARE(parts.list.count(), 1);
        QCOMPARE(parts.list.currentIndex(), 0);
        QCOMPARE(parts.editor.text(EditorBox::Word), u"apple"_qs);
        QVERIFY(!steps.libraryEnabled);
        // Without a library file the library stays off and no library store is open.
        QVERIFY(!core.state().LibraryInUse);
        QVERIFY(!core.state().MemAidAvailable);
        QVERIFY(!core.sentenceLibrary());
        QVERIFY(core.wordStore().isOpen());
        QCOMPARE(steps.outputFolder, fixture.folders.output());
        QVERIFY(FolderExists(fixture.folders.output()));
        QVERIFY(FolderExists(fixture.folders.tmp()));
        QVERIFY(!core.state().ListEventsSuppressed);
        QVERIFY(core.state().TrackEdits);
        QVERIFY(!core.state().EditorDirty);
        // The ids are renumbered from 1 as the list is filled.
        QCOMPARE(core.state().NextWordId, 2);
        // The list is filled from the whole word table.
        QCOMPARE(core.state().ListQuery, u"Select * from word"_qs);
    }

    void startsWithAllThreeStores()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary
            | SessionFixture::MemoryAids);
        {
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(),
                SettingsStore::defaultText(Setting::StorePassword)));
            // Start reads the voice folder from this table.
            QVERIFY(library.execute(u"Update maindir set maindir=?"_qs, { u"/data/voice"_qs }));
        }
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(core.start());
        QVERIFY(parts.prompt.records().isEmpty());
        QVERIFY(steps.libraryEnabled);
        QVERIFY(steps.memoryAidsEnabled);
        QVERIFY(core.state().LibraryInUse);
        QVERIFY(core.state().MemAidAvailable);
        QCOMPARE(steps.mainVoiceFolder, u"/data/voice"_qs);
        // The box gets the folder as stored; the state adds a trailing slash, "/data/voice"
        // becoming "/data/voice/".
        QCOMPARE(core.state().MainVoiceFolder, u"/data/voice/"_qs);
    }

    void useSampleDbWithoutLibraryTurnsLibraryOnButLeavesButtonsOff()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        // UseSampleDB set to 1 turns LibraryInUse on even with no library file, while the library
        // controls stay off and no library is opened.
        fixture.storeSettings({ { u"UseSampleDB"_qs, u"1"_qs } });
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(core.start());
        QVERIFY(core.state().LibraryInUse);
        QVERIFY(!steps.libraryEnabled);
        QVERIFY(!core.sentenceLibrary());
    }

    void unopenableWordStoreEndsTheProgramWithTheStoreMessage_data()
    {
        QTest::addColumn<bool>("createStore");
        QTest::newRow("missing") << false;
        QTest::newRow("wrong password") << true;
    }

    void unopenableWordStoreEndsTheProgramWithTheStoreMessage()
    {
        QFETCH(bool, createStore);
        // 0 asks for no store at all.
        SessionFixture fixture(createStore ? SessionFixture::WordStore : 0);
        if (createStore)
            fixture.storeSettings({ { u"StorePassword"_qs, u"not the password"_qs } });
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(!core.start());
        QCOMPARE(parts.prompt.records().size(), 1);
        QVERIFY(!parts.prompt.last()->text.isEmpty());
        // The single message must not contain the default store password text.
        QVERIFY(!parts.prompt.last()->text.contains(
            SettingsStore::defaultText(Setting::StorePassword)));
        QVERIFY(!steps.calls.contains(u"listword"_qs));
        // A failed start does not create a missing store.
        QCOMPARE(QFileInfo::exists(fixture.folders.wordStore()), createStore);
    }

    void damagedOptionalStoreIsReportedAndLeftOut()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        QFile junk(fixture.folders.memoryAidStore());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Bytes that are no store: start still succeeds with one message and leaves memory aids
        // off.
        junk.write("this is not a store");
        junk.close();
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(core.start());
        QCOMPARE(parts.prompt.records().size(), 1);
        QVERIFY(!core.state().MemAidAvailable);
        QVERIFY(!steps.memoryAidsEnabled);
    }

    // With no voice stored, every voice tag names one of the engine's voices: the English
    // voice reads English text wholly, the Chinese voice the Chinese in mixed text. The names
    // are not written until the user confirms them in the settings window.
    void startUpNamesTheEngineDefaultVoices()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        FakeSpeechEngine engine;
        // The first English voice in the list is Great Britain, but the markup must use the
        // engine's English default, America. Two voices share 804, so the Chinese default is also
        // taken by name.
        engine.voiceList = { { u"English (Great Britain)"_qs, u"809"_qs },
            { u"Chinese (Mandarin)"_qs, u"804"_qs }, { u"English (America)"_qs, u"409"_qs },
            { u"Chinese (Mandarin, latin as Pinyin)"_qs, u"804"_qs } };
        engine.englishDefault = u"English (America)"_qs;
        engine.chineseDefault = u"Chinese (Mandarin, latin as Pinyin)"_qs;
        SessionFixture::Parts parts(fixture.folders, engine);
        RecordingSteps steps;
        parts.attachHeadless(steps);
        QVERIFY(parts.core.start());

        const SpeechMarkup markup(parts.core.settings());
        const QString mixed = markup.maketxt(u"apple 苹果"_qs);
        QVERIFY2(mixed.contains(u"<voice required=\"name=English (America)\">apple "_qs),
            qPrintable(mixed));
        QVERIFY2(
            mixed.contains(u"<voice required=\"name=Chinese (Mandarin, latin as Pinyin)\">苹果"_qs),
            qPrintable(mixed));
        const QString english = markup.englishMarkup(u"I ate an apple. 我吃了一个苹果。"_qs);
        QVERIFY2(english.contains(u"<voice required=\"name=English (America)\">I ate"_qs),
            qPrintable(english));
        for (const QString &text : { mixed, english })
            QVERIFY2(!text.contains(u"name=\">"_qs), qPrintable(text));

        parts.core.exit();
        QCOMPARE(SessionFixture::storedText(Setting::VOICE1), QString());
        QCOMPARE(SessionFixture::storedText(Setting::VOICEC), QString());
    }

    void exitWritesSettingsAndRemovesTemporaryFilesOnce()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        HeadlessCore headless(fixture);
        auto &[parts, steps, core] = headless;
        QVERIFY(core.start());

        core.settings().setOn(Setting::Spell, false);
        core.settings().setText(Setting::MergeNum, u"40"_qs);
        core.settings().setText(Setting::DispMode, u"2"_qs);
        // Setting a value does not store it; the stored text is still empty.
        QCOMPARE(SessionFixture::storedText(Setting::Spell), QString()); // written only at exit

        // The program's working files are in its own folder under tmp/.
        const WorkFolders &folders = core.folders();
        // The scratch folder sits directly under tmp.
        QCOMPARE(QFileInfo(folders.scratch()).path(), folders.tmp());
        const QString decoded = folders.inScratch(u"~stmp0"_qs);
        const QString wordClipCopy = folders.wordClipCopy();
        for (const QString &path : { decoded, wordClipCopy }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Only the decoded file is registered as temporary; the word clip copy must be removed as
        // well.
        core.state().TempFileList << decoded;

        // Cleared so the check sees that exit makes no window calls.
        steps.calls.clear();
        core.exit();
        QVERIFY(steps.calls.isEmpty());
        QCOMPARE(SessionFixture::storedText(Setting::Spell), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::MergeNum), u"40"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::DispMode), u"2"_qs);
        QVERIFY(!QFile::exists(decoded));
        QVERIFY(!QFile::exists(wordClipCopy));
        // tmp is empty, hidden entries included, so the scratch folder itself is gone.
        QVERIFY(
            QDir(folders.tmp()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(!core.wordStore().isOpen());

        // A second exit makes no calls.
        core.exit();
        QVERIFY(steps.calls.isEmpty());
    }
};

// Runs without a GUI application, since the window is replaced by RecordingSteps.
QTEST_GUILESS_MAIN(SessionTest)
#include "test_session.moc"
