// The voice settings window's rules without its widgets: the voice lists, the edit rules, the
// recording buttons, "确 定" and the main voice folder.

#include "ScriptedPrompt.h"
#include "base/ProgramState.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"
#include "voice/VoiceSettings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Exercises VoiceSettings, the logic behind the voice settings window, with no widgets. Session
// wires it to a SettingsStore over a hash in memory, a ProgramState, an engine that only lists
// voices, a scripted prompt, and a host that counts request signals and records folders handed
// over for storing. Tests call the window's entry points, such as load6, edit, setOption, the
// choosers and confirm. They then compare the live value in the store with what was written to the
// hash, which shows whether an edit is live only or already stored. The metatype declarations let
// Setting and RealVoice appear in test data and in signal arguments.
Q_DECLARE_METATYPE(Setting)
Q_DECLARE_METATYPE(RealVoice)

namespace {

// Voice names the engine lists; American and Pinyin are also its default English and Chinese
// voices.
const QString American = u"English (America)"_qs;
const QString British = u"English (Great Britain)"_qs;
const QString Mandarin = u"Chinese (Mandarin)"_qs;
const QString Pinyin = u"Chinese (Mandarin, latin as Pinyin)"_qs;
// Entry that ends the Chinese list and means no Chinese voice at all.
const QString NoChinese = u"(No Chinese Voice)"_qs;

// A settings key in memory.
class MemoryKey final : public SettingsBackend
{
public:
    // Reads and writes go straight to the referenced hash, so a test sees exactly what was stored;
    // the hash must outlive the key.
    explicit MemoryKey(QHash<QString, QString> &values)
        : m_values(values)
    { }
    std::optional<QString> read(const QString &name) const override
    {
        // Names are lowercased both ways, so lookups ignore case and the tests read keys in
        // lowercase.
        const auto found = m_values.constFind(name.toLower());
        return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
    }
    bool write(const QString &name, const QString &text) override
    {
        m_values.insert(name.toLower(), text);
        // Writing never fails here.
        return true;
    }
    bool isOpen() const override { return true; }

private:
    QHash<QString, QString> &m_values;
};

// Lists voices with their languages; speaks nothing.
class VoiceListEngine final : public SpeechEngine
{
public:
    // Returns whatever the test put in voiceList, in that order.
    QList<SpeechVoice> voices() override { return voiceList; }
    QString defaultEnglishVoice() override { return American; }
    QString defaultChineseVoice() override { return Pinyin; }
    void speak(const QString &) override { }
    // Writing speech to a file always reports failure.
    bool speakToFile(const QString &, const QString &, QString *) override { return false; }

    QList<SpeechVoice> voiceList;
};

// What the program is asked to do by the settings' signals.
struct RecordingHost
{
    // Counts each request signal and replaces storeMainFolder with a function that records every
    // folder and answers with storeSucceeds.
    void attach(VoiceSettings &logic)
    {
        QObject::connect(&logic, &VoiceSettings::wordFilterChanged, [this] { ++filterChanges; });
        QObject::connect(&logic, &VoiceSettings::lessonScopeRequested, [this] { ++scopeOpenings; });
        QObject::connect(
            &logic, &VoiceSettings::libraryManagerRequested, [this] { ++managerStarts; });
        logic.storeMainFolder = [this](const QString &folder) {
            storedFolders << folder;
            return storeSucceeds;
        };
    }

    int filterChanges = 0;
    int scopeOpenings = 0;
    int managerStarts = 0;
    // Every folder handed over for storing, also those whose storing failed.
    QStringList storedFolders;
    // What storeMainFolder reports back; the main-folder test sets it false to see a failed store.
    bool storeSucceeds = true;
};

// The logic over a settings store in memory, with the values `stored` read as the window's load
// reads them.
struct Session
{
    // stored seeds the hash under lowercase names before the store reads the voice settings from
    // it.
    explicit Session(const QHash<QString, QString> &stored = {})
        : values(stored)
    {
        // Loads the voice settings from the seeded hash, as the window's load does, before the
        // logic is used.
        settings.readVoiceSettings();
        // List events start on; the word-filter test turns them off per row.
        state.ListEventsSuppressed = false;
        host.attach(logic);
    }
    // What was written for setting under its stored name, or an empty string when nothing was.
    QString stored(Setting setting) const
    {
        return values.value(SettingsStore::storedName(setting).toLower());
    }

    // Member order matters: values is built before the store whose backend refers to it, and logic
    // comes after the four members it refers to.
    QHash<QString, QString> values;
    SettingsStore settings { std::make_unique<MemoryKey>(values), nullptr };
    ProgramState state;
    VoiceListEngine engine;
    ScriptedPrompt prompt;
    RecordingHost host;
    VoiceSettings logic { settings, state, engine, prompt };
};

} // namespace

class VoiceSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows pair installed voices and stored VOICE1 and VOICEC values with the lists and live
    // voices load6 must produce.
    void load6_data()
    {
        QTest::addColumn<QList<SpeechVoice>>("voices");
        QTest::addColumn<QString>("storedEnglish");
        QTest::addColumn<QString>("storedChinese");
        QTest::addColumn<QStringList>("englishList");
        QTest::addColumn<QStringList>("chineseList");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");

        const QList<SpeechVoice> all = { { British, u"809"_qs }, { Mandarin, u"804"_qs },
            { American, u"409"_qs }, { Pinyin, u"804"_qs } };
        const QStringList allNames = { British, Mandarin, American, Pinyin };
        // With no Chinese voice installed, the Chinese list holds only NoChinese, which becomes
        // the live voice.
        QTest::newRow("no Chinese voice")
            << QList<SpeechVoice> { { British, u"809"_qs }, { American, u"409"_qs } } << QString()
            << QString() << QStringList { British, American } << QStringList { NoChinese }
            << American << NoChinese;
        // A stored NoChinese is kept even when Chinese voices are installed.
        QTest::newRow("stored: no Chinese voice, although there are some")
            << all << QString() << NoChinese << allNames
            << QStringList { Mandarin, Pinyin, NoChinese } << American << NoChinese;
        // Every voice is an English entry, so a Chinese voice can serve as the English voice.
        QTest::newRow("Chinese voices are English entries too")
            << all << Mandarin << Mandarin << allNames
            << QStringList { Mandarin, Pinyin, NoChinese } << Mandarin << Mandarin;
        // Nothing stored: the platform's default voices, although others are listed first.
        QTest::newRow("defaults listed later")
            << all << QString() << QString() << allNames
            << QStringList { Mandarin, Pinyin, NoChinese } << American << Pinyin;
        // A stored name with blanks around it still finds its entry; the check compares VOICE1
        // trimmed.
        QTest::newRow("stored voices")
            << all << u" %1 "_qs.arg(British) << Mandarin << allNames
            << QStringList { Mandarin, Pinyin, NoChinese } << British << Mandarin;
        // Stored names missing from the list fall back to the platform defaults.
        QTest::newRow("stored voices no longer installed")
            << all << u"VW Kate"_qs << u"VW Wang"_qs << allNames
            << QStringList { Mandarin, Pinyin, NoChinese } << American << Pinyin;
    }
    void load6()
    {
        QFETCH(QList<SpeechVoice>, voices);
        QFETCH(QString, storedEnglish);
        QFETCH(QString, storedChinese);
        QFETCH(QStringList, englishList);
        QFETCH(QStringList, chineseList);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QHash<QString, QString> stored;
        // A null column means the name is not stored at all, which differs from storing an empty
        // value.
        if (!storedEnglish.isNull())
            stored.insert(u"voice1"_qs, storedEnglish);
        if (!storedChinese.isNull())
            stored.insert(u"voicec"_qs, storedChinese);
        Session session(stored);
        session.engine.voiceList = voices;
        // One voiceListsChanged per load: the lists are filled once.
        QSignalSpy filled(&session.logic, &VoiceSettings::voiceListsChanged);

        session.logic.load6();
        QCOMPARE(filled.size(), 1);
        QCOMPARE(session.logic.englishVoices(), englishList);
        QCOMPARE(session.logic.chineseVoices(), chineseList);
        QCOMPARE(session.settings.text(Setting::VOICE1).trimmed(), english);
        QCOMPARE(session.settings.text(Setting::VOICEC), chinese);
        // The indexes are the positions of the live voices in their lists, or -1 when absent.
        QCOMPARE(session.logic.englishVoiceIndex(), englishList.indexOf(english));
        QCOMPARE(session.logic.chineseVoiceIndex(), chineseList.indexOf(chinese));

        // Choosing an entry makes it the live voice; "确 定" stores it.
        session.logic.chooseChineseVoice(int(chineseList.size()) - 1);
        session.logic.chooseEnglishVoice(0);
        session.logic.confirm();
        QCOMPARE(session.stored(Setting::VOICE1), englishList.first());
        QCOMPARE(session.stored(Setting::VOICEC), NoChinese);
    }

    // Counts fall back to 1 when deleted, zero, not a number or a bare minus. Pauses, the fade
    // delay and paths are kept as typed, including when empty.
    void editRules_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("live");
        QTest::newRow("word count deleted") << Setting::WordTimes << QString() << u"1"_qs;
        QTest::newRow("letter count 0") << Setting::LetterTimes << u"0"_qs << u"1"_qs;
        QTest::newRow("meaning count not a number") << Setting::MeanTimes << u"x"_qs << u"1"_qs;
        QTest::newRow("sentence count minus") << Setting::SampleTimes << u"-"_qs << u"1"_qs;
        QTest::newRow("count 3") << Setting::WordTimes << u"3"_qs << u"3"_qs;
        QTest::newRow("pause deleted") << Setting::WordSpaceTime << QString() << QString();
        QTest::newRow("pause as typed") << Setting::MeancnSpaceTime << u"0.5"_qs << u"0.5"_qs;
        QTest::newRow("fade delay as typed") << Setting::Delaytime << u"-2"_qs << u"-2"_qs;
        QTest::newRow("index path") << Setting::IDX << u"/v/en.idx"_qs << u"/v/en.idx"_qs;
    }
    void editRules()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, typed);
        QFETCH(QString, live);
        Session session;
        session.logic.edit(setting, typed);
        QCOMPARE(session.settings.text(setting), live);
        // Edits are live only: nothing of these is written before "确 定".
        QCOMPARE(session.stored(setting), QString());
    }

    // Unlike counts, options and speech rates reach the hash at once without confirm; an option
    // that is on is stored as "1".
    void optionsAndRatesAreWrittenAtOnce()
    {
        Session session;
        session.logic.setOption(Setting::NoSampleLRC, true);
        session.logic.edit(Setting::EnTTSRate, u"-7"_qs);
        QCOMPARE(session.stored(Setting::NoSampleLRC), u"1"_qs);
        QCOMPARE(session.stored(Setting::EnTTSRate), u"-7"_qs);
    }

    // The word table is rebuilt on every edit: pairs split at ";" and "=", and here only the last
    // value comes back framed in 。 marks.
    void wordBoxReparsesItsTableOnEveryEdit()
    {
        Session session;
        session.logic.edit(Setting::SLCtext, u"a=bc;d=ef;g=hi"_qs);
        const QList<QPair<QString, QString>> pairs
            = { { u"a"_qs, u"bc"_qs }, { u"d"_qs, u"ef"_qs }, { u"g"_qs, u"。hi。"_qs } };
        QCOMPARE(session.settings.wordTable().pairs(), pairs);
        // The part-of-speech box waits for "确 定".
        const auto before = session.settings.partOfSpeechTable().pairs();
        // The trailing ";" adds no empty pair.
        session.logic.edit(Setting::WLCtext, u"n.=名;v.=动;"_qs);
        QCOMPARE(session.settings.partOfSpeechTable().pairs(), before);
        session.logic.confirm();
        const QList<QPair<QString, QString>> partOfSpeech
            = { { u"n."_qs, u"。名。"_qs }, { u"v."_qs, u"。动。"_qs } };
        QCOMPARE(session.settings.partOfSpeechTable().pairs(), partOfSpeech);
    }

    // On confirm a fade delay of 0 or -2 is stored as 1, while 3 is kept.
    void confirmWritesTheFields_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("storedDelay");
        QTest::newRow("0") << u"0"_qs << u"1"_qs;
        QTest::newRow("-2") << u"-2"_qs << u"1"_qs;
        QTest::newRow("3") << u"3"_qs << u"3"_qs;
    }
    void confirmWritesTheFields()
    {
        QFETCH(QString, delay);
        QFETCH(QString, storedDelay);
        Session session;
        session.logic.edit(Setting::Delaytime, delay);
        session.logic.edit(Setting::SampleTimes, u"2"_qs);
        session.logic.edit(Setting::MeancnSpaceTime, u"1.5"_qs);
        session.logic.edit(Setting::Sequence, u"5"_qs);
        session.logic.edit(Setting::Mp3Rate, u"8"_qs);
        // The Chinese index path is stored even though no such file exists.
        session.logic.edit(Setting::IDXCN, u"/missing/cn.idx"_qs);
        session.logic.confirm();
        QCOMPARE(session.stored(Setting::Delaytime), storedDelay);
        // Confirm also sets the live value to what it stored.
        QCOMPARE(session.settings.text(Setting::Delaytime), storedDelay);
        QCOMPARE(session.stored(Setting::SampleTimes), u"2"_qs);
        // Read by the literal lowercase key the backend was given.
        QCOMPARE(session.values.value(u"meancnspacetime"_qs), u"1.5"_qs);
        QCOMPARE(session.stored(Setting::Sequence), u"5"_qs);
        QCOMPARE(session.stored(Setting::Mp3Rate), u"8"_qs);
        QCOMPARE(session.stored(Setting::IDXCN), u"/missing/cn.idx"_qs);
    }

    // A box holding only blanks and a line break is replaced by the default text on confirm.
    void blankPartOfSpeechBoxSavesTheDefault()
    {
        Session session;
        session.logic.edit(Setting::WLCtext, u" \r\n "_qs);
        session.logic.confirm();
        QString expected = SettingsStore::defaultText(Setting::WLCtext);
        expected.chop(2); // without its final line break
        QCOMPARE(session.stored(Setting::WLCtext), expected);
        QCOMPARE(session.settings.text(Setting::WLCtext), expected);
        // The default table holds 24 pairs, starting with adv.
        QCOMPARE(session.settings.partOfSpeechTable().pairs().size(), 24);
        QCOMPARE(session.settings.partOfSpeechTable().pairs().first(),
            (QPair<QString, QString>(u"adv."_qs, u"。副词。"_qs)));
    }

    // Three choices give three change signals with list events on, and none when they are
    // suppressed.
    void wordFilterReachesTheWordList_data()
    {
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<int>("changes");
        QTest::newRow("list events on") << false << 3;
        QTest::newRow("suppressed") << true << 0;
    }
    void wordFilterReachesTheWordList()
    {
        QFETCH(bool, suppressed);
        QFETCH(int, changes);
        Session session;
        session.state.ListEventsSuppressed = suppressed;
        for (int choice : { 2, 3, 1 }) {
            session.logic.chooseWordFilter(choice);
            // The choice is stored as WordSelect either way; suppression silences only the signal.
            QCOMPARE(session.settings.integer(Setting::WordSelect), choice);
        }
        QCOMPARE(session.host.filterChanges, changes);
    }

    void recordingButtonsNeedTheIndexFile_data()
    {
        QTest::addColumn<RealVoice>("voice");
        QTest::addColumn<QString>("message");
        QTest::newRow("英语录音") << RealVoice::Word
                                  << u"你指定的英语索引文件不存在，请重新选择！"_qs;
        QTest::newRow("中文录音") << RealVoice::Meaning
                                  << u"你指定的中文索引文件不存在，请重新选择！"_qs;
        QTest::newRow("例句录音") << RealVoice::Sentence
                                  << u"你指定的例句索引文件不存在，请重新选择！"_qs;
    }
    // record refuses while the index setting is not an existing file. It shows the file error,
    // asks for focus on that index box, and does not request the add-voice window.
    void recordingButtonsNeedTheIndexFile()
    {
        QFETCH(RealVoice, voice);
        QFETCH(QString, message);
        Session session;
        QSignalSpy requested(&session.logic, &VoiceSettings::addVoiceWindowRequested);
        QSignalSpy focus(&session.logic, &VoiceSettings::indexBoxFocusRequested);

        // The box still shows its prompt.
        QVERIFY(!session.logic.record(voice));
        QCOMPARE(session.prompt.records().size(), 1);
        QCOMPARE(session.prompt.last()->text, message);
        QCOMPARE(session.prompt.last()->title, u"文件错误"_qs);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().first().value<RealVoice>(), voice);
        QCOMPARE(requested.size(), 0);

        // A folder is no index file; a file is.
        QTemporaryDir folder;
        // A folder path fails the same check as an empty box.
        session.logic.edit(RealVoiceLibrary::indexSetting(voice), folder.path());
        QVERIFY(!session.logic.record(voice));
        const QString index = folder.filePath(u"voices.idx"_qs);
        QVERIFY(QFile(index).open(QIODevice::WriteOnly));
        session.logic.edit(RealVoiceLibrary::indexSetting(voice), index);
        // Prompts are cleared so the next check sees only what the successful record raised.
        session.prompt.clear();
        QVERIFY(session.logic.record(voice));
        QVERIFY(session.prompt.records().isEmpty());
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<RealVoice>(), voice);
    }

    void choosers_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("box");
        QTest::newRow("chosen") << u"/v/chosen.idx"_qs << u"/v/chosen.idx"_qs;
        // On cancel, the sentence index box keeps its prompt text.
        QTest::newRow("cancelled") << QString() << u"请输入英语例句语音库索引文件"_qs;
    }
    void choosers()
    {
        QFETCH(QString, choice);
        QFETCH(QString, box);
        Session session;
        // Shows /old first, so a cancelled folder choice has a value to keep.
        session.logic.showLibraryMainFolder(u"/old"_qs);
        session.prompt.queueChoice(choice);
        session.logic.chooseIndexFile(RealVoice::Sentence);
        QCOMPARE(session.prompt.last()->kind, ScriptedPrompt::Kind::OpenFile);
        QCOMPARE(session.settings.text(Setting::IDXSample), box);
        session.prompt.queueChoice(choice);
        session.logic.chooseMainFolder();
        QCOMPARE(session.prompt.last()->kind, ScriptedPrompt::Kind::Folder);
        QCOMPARE(session.logic.mainFolder(), choice.isEmpty() ? u"/old"_qs : choice);
    }

    // handed means storeMainFolder was called; stored means MainVoiceFolder took the new value.
    // Only an existing folder with the library in use is handed over, and only a successful store
    // changes the state.
    void confirmStoresAnExistingMainFolder_data()
    {
        QTest::addColumn<bool>("libraryInUse");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("storeSucceeds");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("existing folder") << true << true << true << true << true;
        QTest::newRow("store fails") << true << true << false << true << false;
        QTest::newRow("missing folder") << true << false << true << false << false;
        QTest::newRow("no library") << false << true << true << false << false;
    }
    void confirmStoresAnExistingMainFolder()
    {
        QFETCH(bool, libraryInUse);
        QFETCH(bool, exists);
        QFETCH(bool, storeSucceeds);
        QFETCH(bool, handed);
        QFETCH(bool, stored);
        QTemporaryDir root;
        const QString folder = root.filePath(u"voices"_qs);
        if (exists)
            QVERIFY(QDir().mkpath(folder));
        Session session;
        session.host.storeSucceeds = storeSucceeds;
        session.state.LibraryInUse = libraryInUse;
        // The state and the shown folder both start at /before, the state with its trailing
        // separator.
        session.state.MainVoiceFolder = u"/before/"_qs;
        session.logic.showLibraryMainFolder(u"/before"_qs);
        QVERIFY(session.logic.mainFolderEnabled());
        // The typed folder ends in a separator; the host receives it without one, while
        // MainVoiceFolder keeps it.
        session.logic.editMainFolder(folder + u'/');
        session.logic.confirm();
        QCOMPARE(session.host.storedFolders, handed ? QStringList { folder } : QStringList());
        QCOMPARE(session.state.MainVoiceFolder, stored ? folder + u'/' : u"/before/"_qs);
        // One trailing separator goes whenever the library is in use.
        QCOMPARE(session.logic.mainFolder(), libraryInUse ? folder : folder + u'/');
    }

    // Both buttons only emit their requests, each counted once by the host.
    void lessonsAndManagerGoToTheHost()
    {
        Session session;
        session.logic.chooseLessons();
        session.logic.startLibraryManager();
        QCOMPARE(session.host.scopeOpenings, 1);
        QCOMPARE(session.host.managerStarts, 1);
    }

    // Switching SplitSampleRapid off through the store itself empties both temporary lists and
    // deletes the copy on disk; switching it on leaves them alone.
    void turningSplitOptionOffForgetsDecodedLessons()
    {
        QTemporaryDir tmp;
        Session session;
        const QString copy = tmp.filePath(u"~stmp0"_qs);
        QVERIFY(QFile(copy).open(QIODevice::WriteOnly));
        session.state.TempSourceList = { u"/lessons/1.mp3"_qs };
        session.state.TempFileList = { copy };
        session.settings.setOn(Setting::SplitSampleRapid, true);
        QCOMPARE(session.state.TempFileList.size(), 1);
        session.settings.setOn(Setting::SplitSampleRapid, false);
        QVERIFY(session.state.TempSourceList.isEmpty());
        QVERIFY(session.state.TempFileList.isEmpty());
        QVERIFY(!QFile::exists(copy));
    }
};

QTEST_GUILESS_MAIN(VoiceSettingsTest)
#include "test_voice_settings.moc"
