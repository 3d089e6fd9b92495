/*
 * Tests SettingsStore, which keeps each setting's live text, reads it from a main key and a maker
 * key, corrects or clamps what it reads, and writes values back at fixed moments. Two harnesses
 * are used. Real files live in a fresh TemporaryConfigFolder and are opened through openUserStore
 * or openUserStoreForReading. recordedStore instead gives the store two in-memory RecordingKey
 * objects, so a case can assert exactly which names each step writes. readEverything runs all read
 * steps in one order, while verifyAllDefaults and changeEverySetting walk settingCatalogue to
 * check or disturb every setting. Data-driven cases pair a stored text with the live value and the
 * text left on disk afterwards.
 */
#include "platform/IniSettingsFile.h"
#include "settings/SettingsStore.h"

#include "ConfigFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <optional>

using Pairs = QList<QPair<QString, QString>>;
// Lets Setting travel through QTest data columns and QVariant, which the data functions and the
// signal spy rely on.
Q_DECLARE_METATYPE(Setting)

namespace {

// A key kept in memory that records every write, for asserting exactly what a step writes.
class RecordingKey final : public SettingsBackend
{
public:
    // Matches names without case, like the file key, and returns the text of the first matching
    // entry.
    std::optional<QString> read(const QString &name) const override
    {
        for (const auto &[storedName, text] : values) {
            if (storedName.compare(name, Qt::CaseInsensitive) == 0)
                return text;
        }
        return std::nullopt;
    }
    // Each call is logged before the value is changed in place or appended, even one that repeats
    // the current text, and the write never fails.
    bool write(const QString &name, const QString &text) override
    {
        writes.append({ name, text });
        for (auto &[storedName, storedText] : values) {
            if (storedName.compare(name, Qt::CaseInsensitive) == 0) {
                storedText = text;
                return true;
            }
        }
        values.append({ name, text });
        return true;
    }
    bool isOpen() const override { return true; }

    // Sorted so that comparisons ignore the order of the store's writes; a name written twice
    // appears twice.
    QStringList writtenNames() const
    {
        QStringList names;
        for (const auto &write : writes)
            names.append(write.first);
        names.sort();
        return names;
    }
    // Searches from the newest write and, unlike read, matches case-sensitively, so it also checks
    // the exact spelling the store used.
    std::optional<QString> lastWrite(const QString &name) const
    {
        for (auto it = writes.crbegin(); it != writes.crend(); ++it) {
            if (it->first == name)
                return it->second;
        }
        return std::nullopt;
    }

    // Current contents, consulted by read.
    Pairs values;
    // Every write in call order; cases clear it to isolate a single step.
    Pairs writes;
};

struct RecordedStore
{
    std::unique_ptr<SettingsStore> store;
    // Valid only while store lives.
    RecordingKey *mainKey; // owned by the store
};

// Builds a store over two recording keys and keeps a pointer to the main one; the maker key's
// writes are not exposed.
RecordedStore recordedStore()
{
    auto mainKey = std::make_unique<RecordingKey>();
    RecordingKey *key = mainKey.get();
    return { std::make_unique<SettingsStore>(std::move(mainKey), std::make_unique<RecordingKey>()),
        key };
}

// Runs each of the store's read steps in one fixed order; cases that check every setting depend on
// all of them having run.
void readEverything(SettingsStore &store)
{
    store.readMainWindowSettings();
    store.readVoiceSettings();
    store.readReplacementLists();
    store.readUseSampleDB();
    store.readChooserSettings();
}

// Built from the same configFolder the store uses, so it follows any change to XDG_CONFIG_HOME.
QString mainKeyPath()
{
    return IniSettingsFile::configFolder() + u"/Veskel/Tarnwick.conf"_qs;
}

void storeInMainKey(Setting setting, const QString &text)
{
    // Writes through a separately opened key before any store exists; a failing QVERIFY here
    // returns only from this helper, though the case is still marked failed.
    QVERIFY(IniSettingsFile::openMainKey()->write(SettingsStore::storedName(setting), text));
}

// After reading nothing usable every live value is its default; only the part-of-speech list
// has gained the ";" that start-up appends after its final line break.
void verifyAllDefaults(const SettingsStore &store)
{
    for (const SettingEntry &entry : settingCatalogue()) {
        QString expected = SettingsStore::defaultText(entry.setting);
        if (entry.setting == Setting::WLCtext)
            expected += u';';
        QVERIFY2(store.text(entry.setting) == expected, entry.storedName);
    }
    // The default word list parses into 3 pairs and the default part-of-speech list into 24.
    QCOMPARE(store.wordTable().pairs().size(), 3);
    QCOMPARE(store.partOfSpeechTable().pairs().size(), 24);
}

// Gives every setting a live value other than its default.
void changeEverySetting(SettingsStore &store)
{
    // Switches are flipped and other settings get 7 appended, so for example MergeNum 25 becomes
    // 257, as saveAtExitWritesTheExitSettings expects.
    for (const SettingEntry &entry : settingCatalogue()) {
        if (entry.form == SettingForm::Switch)
            store.setOn(entry.setting, !store.isOn(entry.setting));
        else
            store.setText(entry.setting, store.text(entry.setting) + u"7"_qs);
    }
}

} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A fresh folder for every case, so each store starts with no key file.
        m_config.emplace();
        QVERIFY(m_config->isValid());
    }

    void freshUserGetsEveryDefault()
    {
        // No key file exists yet, so reading everything must create the file and still leave it
        // empty.
        const auto store = SettingsStore::openUserStore();
        readEverything(*store);
        verifyAllDefaults(*store);
        QVERIFY(QFileInfo(mainKeyPath()).isFile());
        QCOMPARE(readFile(mainKeyPath()), QByteArray()); // reading wrote nothing

        // The contract's defaults, independent of the catalogue's spelling of them.
        QCOMPARE(store->text(Setting::MergeNum), u"25"_qs);
        QVERIFY(store->isOn(Setting::AutoSearch));
        QVERIFY(!store->isOn(Setting::ReadSampleCN));
        QVERIFY(!store->isOn(Setting::KeyWordMatch));
        QVERIFY(store->isOn(Setting::PhraseAutoFuzzy));
        QVERIFY(!store->isOn(Setting::UseSampleDB));
        QCOMPARE(store->text(Setting::Mp3Rate), u"2"_qs);
        QCOMPARE(store->text(Setting::Sequence), u"4"_qs);
        QCOMPARE(store->text(Setting::SampleSpaceTime), u"2"_qs);
        QCOMPARE(store->text(Setting::IDX), u"请输入英语单词语音库索引文件"_qs);
        QCOMPARE(store->text(Setting::StorePassword), u"Rq1bMe0gCy4vLj3dIt2b"_qs);
        // Only the ending of the part-of-speech default is pinned: its last entry followed by
        // CRLF, after which start-up appends ;.
        QVERIFY(SettingsStore::defaultText(Setting::WLCtext).endsWith(u"[U]=不可数名词;\r\n"_qs));
    }

    // Each row gives the stored text, the live text after reading everything, and the text then on
    // disk, which differs from the stored one only where reading writes back a correction.
    void readRules_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("storedAfter");
        const auto row = [](const char *name, Setting setting, const QString &stored,
                             const QString &live, const QString &storedAfter) {
            QTest::newRow(name) << setting << stored << live << storedAfter;
        };
        // AutoSearch is on only for exactly 1, and any other text is rewritten as 0.
        row("AutoSearch yes is off and written back", Setting::AutoSearch, u"yes"_qs, u"0"_qs,
            u"0"_qs);
        row("AutoSearch 1", Setting::AutoSearch, u"1"_qs, u"1"_qs, u"1"_qs);
        row("AutoSearch empty is off", Setting::AutoSearch, u""_qs, u"0"_qs, u"0"_qs);
        // Spell and NoSampleLRC read the same yes in opposite ways, and neither writes it back.
        row("Spell yes stays on", Setting::Spell, u"yes"_qs, u"1"_qs, u"yes"_qs);
        row("Spell 0", Setting::Spell, u"0"_qs, u"0"_qs, u"0"_qs);
        row("NoSampleLRC yes stays off", Setting::NoSampleLRC, u"yes"_qs, u"0"_qs, u"yes"_qs);
        row("NoSampleLRC 1", Setting::NoSampleLRC, u"1"_qs, u"1"_qs, u"1"_qs);
        // FuzzySearch is off only for exactly 0, so a leading blank makes it on.
        row("FuzzySearch needs exactly 0", Setting::FuzzySearch, u" 0"_qs, u"1"_qs, u" 0"_qs);
        row("PhraseAutoFuzzy 0", Setting::PhraseAutoFuzzy, u"0"_qs, u"0"_qs, u"0"_qs);
        row("KeyWordMatch 1", Setting::KeyWordMatch, u"1"_qs, u"1"_qs, u"1"_qs);
        row("UseSampleDB yes", Setting::UseSampleDB, u"yes"_qs, u"0"_qs, u"yes"_qs);
        row("UseSampleDB 1", Setting::UseSampleDB, u"1"_qs, u"1"_qs, u"1"_qs);
        // Mp3Rate falls back to 2 for an out-of-range or fractional number but reads 0 from text
        // with no number; the stored text is left either way.
        row("Mp3Rate 9", Setting::Mp3Rate, u"9"_qs, u"2"_qs, u"9"_qs);
        row("Mp3Rate -1", Setting::Mp3Rate, u"-1"_qs, u"2"_qs, u"-1"_qs);
        row("Mp3Rate abc is 16 kbps", Setting::Mp3Rate, u"abc"_qs, u"0"_qs, u"abc"_qs);
        row("Mp3Rate 8", Setting::Mp3Rate, u"8"_qs, u"8"_qs, u"8"_qs);
        row("Mp3Rate 8.4", Setting::Mp3Rate, u"8.4"_qs, u"2"_qs, u"8.4"_qs);
        // MergeNum takes the leading integer, skipping a leading blank: 30.0 gives 30, and no
        // digits or empty text gives 0.
        row("MergeNum 30.0", Setting::MergeNum, u"30.0"_qs, u"30"_qs, u"30.0"_qs);
        row("MergeNum letters", Setting::MergeNum, u"abc"_qs, u"0"_qs, u"abc"_qs);
        row("MergeNum 12 words", Setting::MergeNum, u" 12 words"_qs, u"12"_qs, u" 12 words"_qs);
        row("MergeNum empty is 0", Setting::MergeNum, u""_qs, u"0"_qs, u""_qs);
        // An empty word list reads as a lone ; without that being written back.
        row("SLCtext empty", Setting::SLCtext, u""_qs, u";"_qs, u""_qs);
        row("Sequence 5", Setting::Sequence, u"5"_qs, u"5"_qs, u"5"_qs);
        // Sequence falls back to 4 both for 6 and for a 5 with a leading blank.
        row("Sequence 6", Setting::Sequence, u"6"_qs, u"4"_qs, u"6"_qs);
        row("Sequence blank 5", Setting::Sequence, u" 5"_qs, u"4"_qs, u" 5"_qs);
        row("WordSelect 3", Setting::WordSelect, u"3"_qs, u"3"_qs, u"3"_qs);
        // WordSelect and DispMode fall back to 1 for values they reject.
        row("WordSelect 0", Setting::WordSelect, u"0"_qs, u"1"_qs, u"0"_qs);
        row("DispMode 3", Setting::DispMode, u"3"_qs, u"3"_qs, u"3"_qs);
        row("DispMode 4", Setting::DispMode, u"4"_qs, u"1"_qs, u"4"_qs);
        // TTS rates are clamped into -10..10, and the clamped value is also written back.
        row("EnTTSRate 15 clamped", Setting::EnTTSRate, u"15"_qs, u"10"_qs, u"10"_qs);
        row("ChTTSRate -12 clamped", Setting::ChTTSRate, u"-12"_qs, u"-10"_qs, u"-10"_qs);
        row("EnTTSRate -3", Setting::EnTTSRate, u"-3"_qs, u"-3"_qs, u"-3"_qs);
        // Repetition counts and pauses are read as their boxes show them; "确 定" writes that.
        row("WordTimes 7", Setting::WordTimes, u"7"_qs, u"7"_qs, u"7"_qs);
        // Counts outside the accepted range become 1 or are capped at 9 in memory, while the
        // stored text is left.
        row("WordTimes 0 is 1", Setting::WordTimes, u"0"_qs, u"1"_qs, u"0"_qs);
        row("LetterTimes empty is 1", Setting::LetterTimes, u""_qs, u"1"_qs, u""_qs);
        row("SampleTimes abc is 1", Setting::SampleTimes, u"abc"_qs, u"1"_qs, u"abc"_qs);
        row("MeanTimes 12 is 9", Setting::MeanTimes, u"12"_qs, u"9"_qs, u"12"_qs);
        row("Delaytime as typed", Setting::Delaytime, u"x"_qs, u"x"_qs, u"x"_qs);
        // WordSpaceTime keeps only its first three characters, so 12.5 reads as 12.
        row("WordSpaceTime cut to three", Setting::WordSpaceTime, u"12.5"_qs, u"12."_qs,
            u"12.5"_qs);
        row("MeancnSpaceTime 0.5", Setting::MeancnSpaceTime, u"0.5"_qs, u"0.5"_qs, u"0.5"_qs);
        // Voice names and index paths are taken as stored, blanks and non-Latin characters
        // included.
        row("VOICE1 untrimmed", Setting::VOICE1, u" VW Paul "_qs, u" VW Paul "_qs, u" VW Paul "_qs);
        row("IDXCN Chinese path", Setting::IDXCN, u"/音库/词意.idx"_qs, u"/音库/词意.idx"_qs,
            u"/音库/词意.idx"_qs);
    }
    // Stores the text through a separate key, reads everything through a new store, then opens the
    // file again to see what reading wrote back.
    void readRules()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, stored);
        QFETCH(QString, live);
        QFETCH(QString, storedAfter);
        storeInMainKey(setting, stored);
        const auto store = SettingsStore::openUserStore();
        readEverything(*store);
        QCOMPARE(store->text(setting), live);
        QCOMPARE(IniSettingsFile::openMainKey()->read(SettingsStore::storedName(setting)),
            std::optional<QString>(storedAfter));
    }

    // The store the command lines open reads every value by the same rule, into the same live
    // value, and leaves the stored text as it was, also through saving at exit.
    void readOnlyStoreCorrectsOnlyInMemory_data() { readRules_data(); }
    void readOnlyStoreCorrectsOnlyInMemory()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, stored);
        QFETCH(QString, live);
        storeInMainKey(setting, stored);
        // The file is compared byte for byte after the store is destroyed, so any write from
        // reading, from saveAtExit or from destruction would show.
        const QByteArray before = readExistingFile(mainKeyPath());
        {
            const auto store = SettingsStore::openUserStoreForReading();
            readEverything(*store);
            QCOMPARE(store->text(setting), live);
            store->saveAtExit();
        }
        QCOMPARE(readExistingFile(mainKeyPath()), before);
    }

    void namesAreMatchedWithoutCase()
    {
        // Stored names in other spellings are found when reading, and saving updates the entry
        // under its existing spelling.
        writeFileMakingFolder(mainKeyPath(), "mergenum=40\nMEANCNSPACETIME=3\n");
        {
            const auto store = SettingsStore::openUserStore();
            readEverything(*store);
            QCOMPARE(store->text(Setting::MergeNum), u"40"_qs);
            QCOMPARE(store->text(Setting::MeancnSpaceTime), u"3"_qs);
            store->setText(Setting::MeancnSpaceTime, u"2.5"_qs);
            store->saveOnConfirm();
        }
        QVERIFY(readFile(mainKeyPath()).contains("MEANCNSPACETIME=2.5\n"));
        // With the file gone, the save creates the entry under the catalogue's own spelling
        // MeancnSpacetime, and reading it back still works.
        QVERIFY(QFile::remove(mainKeyPath()));

        {
            const auto store = SettingsStore::openUserStore();
            store->setText(Setting::MeancnSpaceTime, u"4"_qs);
            store->saveOnConfirm();
        }
        QVERIFY(readFile(mainKeyPath()).contains("MeancnSpacetime=4\n"));
        const auto store = SettingsStore::openUserStore();
        store->readVoiceSettings();
        QCOMPARE(store->text(Setting::MeancnSpaceTime), u"4"_qs);
    }

    // IDX comes from the main key only if it names an existing file. Otherwise the maker key's
    // value is taken without checking it. With no maker value the main value stays, and with
    // nothing stored the prompt default stays.
    void legacyIndexFallback_data()
    {
        QTest::addColumn<QString>("mainIndex"); // null: absent
        QTest::addColumn<QString>("makerIndex");
        QTest::addColumn<QString>("expected");
        const QString prompt = SettingsStore::defaultText(Setting::IDX);
        QTest::newRow("nothing stored") << QString() << QString() << prompt;
        QTest::newRow("only the maker key") << QString() << u"english.idx"_qs << u"english.idx"_qs;
        QTest::newRow("main names a missing file")
            << u"gone.idx"_qs << u"english.idx"_qs << u"english.idx"_qs;
        QTest::newRow("main names an existing file")
            << u"other.idx"_qs << u"english.idx"_qs << u"other.idx"_qs;
        QTest::newRow("maker path taken without test")
            << u"gone.idx"_qs << u"also-gone.idx"_qs << u"also-gone.idx"_qs;
        QTest::newRow("no maker value") << u"gone.idx"_qs << QString() << u"gone.idx"_qs;
    }
    void legacyIndexFallback()
    {
        QFETCH(QString, mainIndex);
        QFETCH(QString, makerIndex);
        QFETCH(QString, expected);
        QTemporaryDir voices;
        // Only names ending in .idx are placed in the temporary folder, so the prompt text passes
        // through unchanged.
        const auto inVoices = [&voices](const QString &name) {
            return name.endsWith(u".idx"_qs) ? voices.filePath(name) : name;
        };
        for (const char *existing : { "english.idx", "other.idx" })
            writeFile(voices.filePath(QString::fromLatin1(existing)), "idx");
        const QString name = SettingsStore::storedName(Setting::IDX);
        if (!mainIndex.isNull())
            storeInMainKey(Setting::IDX, inVoices(mainIndex));
        if (!makerIndex.isNull())
            QVERIFY(IniSettingsFile::openMakerKey()->write(name, inVoices(makerIndex)));
        // Snapshot used to prove that reading never writes to the maker key.
        const QByteArray makerBefore
            = readFile(IniSettingsFile::configFolder() + u"/Veskel/Veskel.conf"_qs);

        const auto store = SettingsStore::openUserStore();
        store->readVoiceSettings();
        QCOMPARE(store->text(Setting::IDX), inVoices(expected));
        // legacyIndexPath reports the maker key's raw value whether or not it was used, and the
        // main key keeps its own text even when the maker path replaced it in memory.
        QCOMPARE(store->legacyIndexPath(),
            makerIndex.isNull() ? std::optional<QString>() : inVoices(makerIndex));
        QCOMPARE(IniSettingsFile::openMainKey()->read(name),
            mainIndex.isNull() ? std::optional<QString>() : inVoices(mainIndex));
        QCOMPARE(
            readFile(IniSettingsFile::configFolder() + u"/Veskel/Veskel.conf"_qs), makerBefore);
    }

    // Each line is either not an entry, an unknown name, or a value the read rules reject, so
    // every live value keeps its default.
    void garbageAndWrongFormsKeepDefaults()
    {
        writeFileMakingFolder(mainKeyPath(),
            QByteArrayLiteral("\x00\xff garbage\n"
                              "[Tarnwick]\n"
                              "Spell\n"
                              "=1\n"
                              "Unknown=0\n"
                              "Sequence=9\n"
                              "DispMode=x\n"
                              "WordSelect=\n"
                              "Mp3Rate=-5\n"
                              "ReadSampleCN=on\n"
                              "MemAid=no\n"));
        const auto store = SettingsStore::openUserStore();
        readEverything(*store);
        verifyAllDefaults(*store);
    }

    void unwritableLocationKeepsDefaultsAndChoices()
    {
        // A regular file in place of the folder means no key opens.
        writeFile(m_config->filePath(u"blocker"_qs), "x");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->filePath(u"blocker"_qs)));
        // Reads give defaults and both saves do nothing, while the choice made in memory still
        // stands.
        const auto store = SettingsStore::openUserStore();
        readEverything(*store);
        verifyAllDefaults(*store);
        store->setOn(Setting::FuzzySearch, false);
        store->saveAtExit();
        store->saveOnConfirm();
        QVERIFY(!store->isOn(Setting::FuzzySearch)); // the user's choice holds for the run
    }

    // writtenAtOnce marks settings whose setText writes the live value immediately; the others
    // wait for a save step.
    void changesWriteWhenTheCatalogueSays_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("live");
        QTest::addColumn<bool>("writtenAtOnce");
        QTest::newRow("option box") << Setting::FuzzySearch << u"0"_qs << u"0"_qs << true;
        // A switch given yes is 0 both live and in the write.
        QTest::newRow("switch text is 1 or 0")
            << Setting::AutoSearch << u"yes"_qs << u"0"_qs << true;
        QTest::newRow("rate slider") << Setting::EnTTSRate << u"5"_qs << u"5"_qs << true;
        QTest::newRow("chooser box") << Setting::KeyWordMatch << u"1"_qs << u"1"_qs << true;
        QTest::newRow("exit option") << Setting::Spell << u"0"_qs << u"0"_qs << false;
        QTest::newRow("merge count") << Setting::MergeNum << u"30"_qs << u"30"_qs << false;
        QTest::newRow("confirm value")
            << Setting::VOICE1 << u"VW Kate"_qs << u"VW Kate"_qs << false;
        QTest::newRow("never written") << Setting::UseSampleDB << u"1"_qs << u"1"_qs << false;
    }
    void changesWriteWhenTheCatalogueSays()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, text);
        QFETCH(QString, live);
        QFETCH(bool, writtenAtOnce);
        const auto [store, mainKey] = recordedStore();
        QSignalSpy spy(store.get(), &SettingsStore::changed);

        store->setText(setting, text);
        QCOMPARE(store->text(setting), live);
        // Exactly one changed signal, carrying the setting as its argument.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<Setting>(), setting);
        const Pairs expectedWrites
            = writtenAtOnce ? Pairs { { SettingsStore::storedName(setting), live } } : Pairs {};
        QCOMPARE(mainKey->writes, expectedWrites);

        store->setText(setting, text); // no change: no signal, no write
        QCOMPARE(spy.size(), 1);
        QCOMPARE(mainKey->writes, expectedWrites);
    }

    // After every setting changes, saveAtExit writes exactly these eight names; Spell flips from
    // on to 0 and MergeNum 25 gains 7 to become 257.
    void saveAtExitWritesTheExitSettings()
    {
        const auto [store, mainKey] = recordedStore();
        changeEverySetting(*store);
        // Drops the writes setText already made, leaving only what saveAtExit writes.
        mainKey->writes.clear();
        store->saveAtExit();
        QCOMPARE(mainKey->writtenNames(),
            QStringList({ u"DispMode"_qs, u"Mean"_qs, u"MemAid"_qs, u"MemRoot"_qs, u"MergeNum"_qs,
                u"Sample"_qs, u"Spell"_qs, u"WLC"_qs }));
        QCOMPARE(mainKey->lastWrite(u"Spell"_qs), std::optional(u"0"_qs));
        QCOMPARE(mainKey->lastWrite(u"MergeNum"_qs), std::optional(u"257"_qs));
    }

    // A delay that is zero, negative or empty is saved as 1, and the live value is corrected to
    // match; a fraction is kept.
    void saveOnConfirm_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("savedDelay");
        QTest::newRow("zero") << u"0"_qs << u"1"_qs;
        QTest::newRow("negative") << u"-2"_qs << u"1"_qs;
        QTest::newRow("empty") << u""_qs << u"1"_qs;
        QTest::newRow("fraction") << u"0.5"_qs << u"0.5"_qs;
        QTest::newRow("three") << u"3"_qs << u"3"_qs;
    }
    void saveOnConfirm()
    {
        QFETCH(QString, delay);
        QFETCH(QString, savedDelay);
        const auto [store, mainKey] = recordedStore();
        changeEverySetting(*store);
        store->setText(Setting::Delaytime, delay);
        // VOICE1 is trimmed when saved, although reading leaves stored blanks in place.
        store->setText(Setting::VOICE1, u"  VW Kate \t"_qs);
        mainKey->writes.clear();

        store->saveOnConfirm();
        // Exactly these twenty names are written on confirm.
        QStringList expected { u"VOICE1"_qs, u"VOICEC"_qs, u"IDX"_qs, u"IDXCN"_qs, u"IDXSample"_qs,
            u"WordTimes"_qs, u"LetterTimes"_qs, u"SampleTimes"_qs, u"MeanTimes"_qs,
            u"WordSpaceTime"_qs, u"SampleSpaceTime"_qs, u"MeanSpaceTime"_qs, u"MeancnSpacetime"_qs,
            u"LetterSpaceTime"_qs, u"Delaytime"_qs, u"Mp3Rate"_qs, u"Sequence"_qs, u"WordSelect"_qs,
            u"SLCtext"_qs, u"WLCtext"_qs };
        expected.sort();
        QCOMPARE(mainKey->writtenNames(), expected);
        QCOMPARE(mainKey->lastWrite(u"Delaytime"_qs), std::optional(savedDelay));
        QCOMPARE(store->text(Setting::Delaytime), savedDelay);
        QCOMPARE(mainKey->lastWrite(u"VOICE1"_qs), std::optional(u"VW Kate"_qs));
    }

    // The password is left out of every save path, an explicit save included, and its live text
    // appears in no written value.
    void passwordIsReadButNeverWritten()
    {
        const auto [store, mainKey] = recordedStore();
        changeEverySetting(*store);
        store->save(Setting::StorePassword);
        store->saveAtExit();
        store->saveOnConfirm();
        for (const auto &[name, text] : mainKey->writes) {
            QVERIFY(name.compare(u"StorePassword"_qs, Qt::CaseInsensitive) != 0);
            QVERIFY(!text.contains(store->text(Setting::StorePassword)));
        }

        // readStored still loads the password, matching the stored name without case.
        mainKey->values.append({ u"storepassword"_qs, u"kept elsewhere"_qs });
        store->readStored(Setting::StorePassword);
        QCOMPARE(store->text(Setting::StorePassword), u"kept elsewhere"_qs);
    }

    // integer takes the leading number and drops the fraction, so -2.9 gives -2 while number keeps
    // -2.9; 1e12 lies beyond int and saturates at INT_MAX.
    void numbersReadTheLeadingNumber()
    {
        const auto [store, mainKey] = recordedStore();
        store->setText(Setting::MergeNum, u"12abc"_qs);
        store->setText(Setting::Delaytime, u"-2.9"_qs);
        QCOMPARE(store->integer(Setting::MergeNum), 12);
        QCOMPARE(store->integer(Setting::Delaytime), -2);
        QCOMPARE(store->number(Setting::Delaytime), -2.9);
        store->setText(Setting::WordSpaceTime, u"1e12"_qs);
        QCOMPARE(store->integer(Setting::WordSpaceTime), INT_MAX);
    }

    // Each row gives the stored word list, the live text after start-up with a missing final ;
    // appended, and the exact pairs parsed; an absent value means the default list and its three
    // pairs.
    void storedWordListIsParsedAtStartUp_data()
    {
        QTest::addColumn<QString>("stored"); // null: absent
        QTest::addColumn<QString>("live");
        QTest::addColumn<Pairs>("pairs");
        QTest::newRow("absent") << QString() << SettingsStore::defaultText(Setting::SLCtext)
                                << Pairs { { u"sb."_qs, u"somebody"_qs },
                                       { u"sth."_qs, u"something"_qs },
                                       { u"swh."_qs, u"somewhere"_qs } };
        QTest::newRow("one semicolon") << u"sb.=somebody;"_qs << u"sb.=somebody;"_qs
                                       << Pairs { { u"sb."_qs, u"。somebody;。"_qs } };
        QTest::newRow("; appended")
            << u"a=bc;d=ef;g=hi"_qs << u"a=bc;d=ef;g=hi;"_qs
            << Pairs { { u"a"_qs, u"bc"_qs }, { u"d"_qs, u"ef"_qs }, { u"g"_qs, u"hi"_qs } };
        // Items with an empty name, an empty replacement or no = give no pair.
        QTest::newRow("bad items")
            << u"=x;y=;k=v;z"_qs << u"=x;y=;k=v;z;"_qs << Pairs { { u"k"_qs, u"v"_qs } };
    }
    void storedWordListIsParsedAtStartUp()
    {
        QFETCH(QString, stored);
        QFETCH(QString, live);
        QFETCH(Pairs, pairs);
        if (!stored.isNull())
            storeInMainKey(Setting::SLCtext, stored);
        storeInMainKey(Setting::WLCtext, u"n.=名词;v.=动词"_qs);
        const QByteArray before = readFile(mainKeyPath());

        const auto store = SettingsStore::openUserStore();
        store->readReplacementLists();
        QCOMPARE(store->text(Setting::SLCtext), live);
        QCOMPARE(store->wordTable().pairs(), pairs);
        QCOMPARE(store->text(Setting::WLCtext), u"n.=名词;v.=动词;"_qs);
        QCOMPARE(store->partOfSpeechTable().pairs(),
            Pairs({ { u"n."_qs, u"。名词。"_qs }, { u"v."_qs, u"。动词。"_qs } }));
        // The appended ; exists only in memory, since the file is unchanged.
        QCOMPARE(readFile(mainKeyPath()), before);
    }

    // Editing sets the text as typed with no ; appended, parses it again and signals once; setText
    // on SLCtext also parses again, and neither step writes.
    void editingTheWordListReparsesIt()
    {
        const auto [store, mainKey] = recordedStore();
        QSignalSpy spy(store.get(), &SettingsStore::changed);
        store->wordListEdited(u"a=bc;d=ef;g=hi"_qs);
        QCOMPARE(store->text(Setting::SLCtext), u"a=bc;d=ef;g=hi"_qs);
        QCOMPARE(store->wordTable().pairs(),
            Pairs({ { u"a"_qs, u"bc"_qs }, { u"d"_qs, u"ef"_qs }, { u"g"_qs, u"。hi。"_qs } }));
        QCOMPARE(spy.size(), 1);

        store->setText(Setting::SLCtext, u"x=y;u=vw;"_qs);
        QCOMPARE(store->wordTable().pairs(), Pairs({ { u"u"_qs, u"vw"_qs } }));
        QVERIFY(mainKey->writes.isEmpty());
    }

    // Blank boxes are replaced by the defaults; otherwise a missing final ; is appended before
    // both lists are saved.
    void confirmingTheLists_data()
    {
        QTest::addColumn<QString>("wordBox");
        QTest::addColumn<QString>("partOfSpeechBox");
        QTest::addColumn<QString>("savedWords");
        QTest::addColumn<QString>("savedPartsOfSpeech");
        QTest::addColumn<Pairs>("wordPairs");
        QTest::addColumn<int>("partOfSpeechPairs");
        QString partOfSpeechDefault = SettingsStore::defaultText(Setting::WLCtext);
        // Removes the final CRLF, which is the form in which confirming saves the part-of-speech
        // default.
        partOfSpeechDefault.chop(2);
        QTest::newRow("blank boxes get the defaults")
            << u"  "_qs << u" \r\n"_qs << SettingsStore::defaultText(Setting::SLCtext)
            << partOfSpeechDefault
            << Pairs { { u"sb."_qs, u"somebody"_qs }, { u"sth."_qs, u"something"_qs },
                   { u"swh."_qs, u"somewhere"_qs } }
            << 24;
        QTest::newRow("; appended")
            << u"sb.=somebody"_qs << u"n.=名词;v.=动词"_qs << u"sb.=somebody;"_qs
            << u"n.=名词;v.=动词;"_qs << Pairs { { u"sb."_qs, u"。somebody;。"_qs } } << 2;
        // An unchanged word box is not parsed again: its table is the one the last edit made.
        QTest::newRow("unchanged word box") << u"a=b;c=d;"_qs << u"a.=b;c.=d;"_qs << u"a=b;c=d;"_qs
                                            << u"a.=b;c.=d;"_qs << Pairs {} << 2;
    }
    void confirmingTheLists()
    {
        QFETCH(QString, wordBox);
        QFETCH(QString, partOfSpeechBox);
        QFETCH(QString, savedWords);
        QFETCH(QString, savedPartsOfSpeech);
        QFETCH(Pairs, wordPairs);
        QFETCH(int, partOfSpeechPairs);
        const auto [store, mainKey] = recordedStore();
        store->wordListEdited(wordBox);
        store->setText(Setting::WLCtext, partOfSpeechBox);

        store->confirmReplacementLists();
        QCOMPARE(store->text(Setting::SLCtext), savedWords);
        QCOMPARE(store->text(Setting::WLCtext), savedPartsOfSpeech);
        QCOMPARE(mainKey->lastWrite(u"SLCtext"_qs), std::optional(savedWords));
        QCOMPARE(mainKey->lastWrite(u"WLCtext"_qs), std::optional(savedPartsOfSpeech));
        QCOMPARE(store->wordTable().pairs(), wordPairs);
        QCOMPARE(store->partOfSpeechTable().pairs().size(), partOfSpeechPairs);
        // Every part-of-speech replacement ends up wrapped in 。 marks, whatever the box held.
        for (const auto &[find, replace] : store->partOfSpeechTable().pairs())
            QVERIFY(replace.startsWith(u'。') && replace.endsWith(u'。'));
    }

private:
    std::optional<TemporaryConfigFolder> m_config;
};

// Runs the cases without a GUI application object; QSignalSpy needs only the core event types.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
