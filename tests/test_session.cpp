#include "SessionFixture.h"

#include "platform/ScriptedPrompt.h"
#include "shell/Session.h"
#include "base/Helpers.h"
#include "store/RecordSet.h"

#include <QTest>

namespace {

// Records the steps start-up and exit ask for, in order.
class RecordingSteps final : public SessionSteps
{
public:
    QStringList calls;
    bool libraryEnabled = false;
    bool memoryAidsEnabled = true;
    QString outputFolder;
    QString mainVoiceFolder;

    void setPreviewVolume(int percent) override { calls << u"volume %1"_qs.arg(percent); }
    void loadSettingsWindow() override { calls << u"settings window"_qs; }
    void enableLibraryControls(bool enabled) override
    {
        libraryEnabled = enabled;
        calls << (enabled ? u"library on"_qs : u"library off"_qs);
    }
    void setMainVoiceFolderBox(const QString &folder) override { mainVoiceFolder = folder; }
    void buildLessonFilter() override { calls << u"lesson filter"_qs; }
    void enableMemoryAidControls(bool enabled) override
    {
        memoryAidsEnabled = enabled;
        calls << (enabled ? u"memory aids on"_qs : u"memory aids off"_qs);
    }
    void listword() override { calls << u"listword"_qs; }
    void setOutputFolder(const QString &folder) override
    {
        outputFolder = folder;
        calls << u"output folder"_qs;
    }
    void createSpeechVoice() override { calls << u"speech voice"_qs; }
    bool showFirstWord() override
    {
        calls << u"first word"_qs;
        return false;
    }
    void savecheck() override { calls << u"savecheck"_qs; }
};

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingLetterFolderEndsTheProgram()
    {
        SessionFixture fixture(SessionFixture::WordStore, /*letterFolder=*/false);
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(!session.start(steps));
        QCOMPARE(prompt.records().size(), 1);
        QCOMPARE(prompt.last()->text,
                 u"Can't find lame.exe or subdir \\letter in "_qs + fixture.folders.app());
        QCOMPARE(prompt.last()->title, u"Error"_qs);
        QVERIFY(steps.calls.isEmpty());
        QVERIFY(!FolderExists(fixture.folders.tmp()));
    }

    void startsWithWordStoreOnly()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(session.start(steps));
        QVERIFY(prompt.records().isEmpty());
        const QStringList expected = {
            u"volume 100"_qs, u"settings window"_qs, u"library off"_qs, u"memory aids off"_qs,
            u"listword"_qs, u"output folder"_qs, u"speech voice"_qs, u"first word"_qs};
        QCOMPARE(steps.calls, expected);
        QVERIFY(!steps.libraryEnabled);
        QVERIFY(!session.state().LibraryInUse);
        QVERIFY(!session.state().MemAidAvailable);
        QVERIFY(!session.sentenceLibrary());
        QVERIFY(session.wordStore().isOpen());
        QCOMPARE(steps.outputFolder, fixture.folders.output());
        QVERIFY(FolderExists(fixture.folders.output()));
        QVERIFY(FolderExists(fixture.folders.tmp()));
        QVERIFY(!session.state().ListEventsSuppressed);
        QVERIFY(session.state().TrackEdits);
        QVERIFY(!session.state().EditorDirty);
        QCOMPARE(session.state().NextWordId, 1);
        QCOMPARE(session.state().ListQuery, u"Select * from word"_qs);
    }

    void startsWithAllThreeStores()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary
                               | SessionFixture::MemoryAids);
        {
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(),
                                 SettingsStore::defaultText(Setting::StorePassword)));
            QVERIFY(library.execute(u"Update maindir set maindir=?"_qs, {u"/data/voice"_qs}));
        }
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(session.start(steps));
        QVERIFY(prompt.records().isEmpty());
        QVERIFY(steps.calls.contains(u"lesson filter"_qs));
        QVERIFY(steps.libraryEnabled);
        QVERIFY(steps.memoryAidsEnabled);
        QVERIFY(session.state().LibraryInUse);
        QVERIFY(session.state().MemAidAvailable);
        QCOMPARE(steps.mainVoiceFolder, u"/data/voice"_qs);
        QCOMPARE(session.state().MainVoiceFolder, u"/data/voice/"_qs);
    }

    void useSampleDbWithoutLibraryTurnsLibraryOnButLeavesButtonsOff()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        fixture.storeSettings({{u"UseSampleDB"_qs, u"1"_qs}});
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(session.start(steps));
        QVERIFY(session.state().LibraryInUse);
        QVERIFY(!steps.libraryEnabled);
        QVERIFY(!session.sentenceLibrary());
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
        SessionFixture fixture(createStore ? SessionFixture::WordStore : 0);
        if (createStore)
            fixture.storeSettings({{u"StorePassword"_qs, u"not the password"_qs}});
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(!session.start(steps));
        QCOMPARE(prompt.records().size(), 1);
        QVERIFY(!prompt.last()->text.isEmpty());
        QVERIFY(!prompt.last()->text.contains(SettingsStore::defaultText(Setting::StorePassword)));
        QVERIFY(!steps.calls.contains(u"listword"_qs));
        QCOMPARE(QFileInfo::exists(fixture.folders.wordStore()), createStore);
    }

    void damagedOptionalStoreIsReportedAndLeftOut()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        QFile junk(fixture.folders.memoryAidStore());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a store");
        junk.close();
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(session.start(steps));
        QCOMPARE(prompt.records().size(), 1);
        QVERIFY(!session.state().MemAidAvailable);
        QVERIFY(!steps.memoryAidsEnabled);
    }

    void exitWritesSettingsAndRemovesTemporaryFilesOnce()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        auto &[settings, prompt, session] = parts;
        RecordingSteps steps;
        QVERIFY(session.start(steps));

        settings->setOn(Setting::Spell, false);
        settings->setText(Setting::MergeNum, u"40"_qs);
        settings->setText(Setting::DispMode, u"2"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::Spell), QString()); // written only at exit

        const QString decoded = fixture.folders.inTmp(u"~stmp0"_qs);
        for (const QString &path : {decoded, fixture.folders.wordClipCopy()}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        session.state().TempFileList << decoded;

        steps.calls.clear();
        session.exit(steps);
        QCOMPARE(steps.calls, QStringList{u"savecheck"_qs});
        QCOMPARE(SessionFixture::storedText(Setting::Spell), u"0"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::MergeNum), u"40"_qs);
        QCOMPARE(SessionFixture::storedText(Setting::DispMode), u"2"_qs);
        QVERIFY(!QFile::exists(decoded));
        QVERIFY(!QFile::exists(fixture.folders.wordClipCopy()));
        QVERIFY(!session.wordStore().isOpen());

        session.exit(steps);
        QCOMPARE(steps.calls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "test_session.moc"
