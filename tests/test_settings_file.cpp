/*
 * Tests IniSettingsFile, the per-user key files of name=text lines kept under the configuration
 * folder. Each case starts from a fresh TemporaryConfigFolder made by init. It opens the main or
 * maker key through the static openers, reads and writes single values, and checks both the
 * returned optionals and the bytes left on disk. Together the cases fix these rules: opening for
 * writing creates the file, and read-only opening never touches disk. Names match without case and
 * keep their first spelling. Lines that are not entries survive rewrites. An unusable location
 * gives a closed key that refuses every read and write.
 */
#include "platform/IniSettingsFile.h"

#include "ConfigFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

// Each slot runs as a Qt Test case, and init runs before every one of them, so no case sees the
// key files left by another.
class SettingsFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous folder before making a new one, so each case gets an empty
        // configuration folder; a folder that could not be set up fails the case here instead of
        // later.
        m_config.emplace();
        QVERIFY(m_config->isValid());
    }

    void keysAreCreatedWhereExpected()
    {
        // Opening without an access argument must create both files at once, before any write,
        // which the isFile checks below require.
        const auto mainKey = IniSettingsFile::openMainKey();
        const auto makerKey = IniSettingsFile::openMakerKey();
        QVERIFY(mainKey->isOpen());
        QVERIFY(makerKey->isOpen());
        QCOMPARE(mainKey->filePath(), m_config->mainKeyFile());
        // The maker key lives in the Veskel folder as Veskel.conf, beside the main key file that
        // the test folder names.
        QCOMPARE(makerKey->filePath(), m_config->filePath(u"Veskel/Veskel.conf"_qs));
        QVERIFY(QFileInfo(mainKey->filePath()).isFile());
        QVERIFY(QFileInfo(makerKey->filePath()).isFile());
        // A freshly created file holds no entries, so read gives an empty optional, not an empty
        // string.
        QVERIFY(!mainKey->read(u"Spell"_qs));
    }

    // A key opened for reading creates neither file nor folder and writes nothing; a file that
    // is there is read as it is.
    void readOnlyKeyWritesNothing()
    {
        // With no file present the key still reports open, yet the folder check below shows that
        // neither the file nor its Veskel folder was made.
        const auto absent = IniSettingsFile::openMainKey(IniSettingsFile::Access::ReadOnly);
        QVERIFY(absent->isOpen());
        QVERIFY(!absent->read(u"Spell"_qs));
        QVERIFY(!absent->write(u"Spell"_qs, u"0"_qs));
        QVERIFY(!QFileInfo::exists(m_config->filePath(u"Veskel"_qs)));

        // The stored line ends in CRLF, so reading must drop the carriage return to give exactly
        // 0.
        const QByteArray content("Spell=0\r\n");
        writeFileMakingFolder(m_config->mainKeyFile(), content);
        const auto present = IniSettingsFile::openMainKey(IniSettingsFile::Access::ReadOnly);
        QCOMPARE(present->read(u"Spell"_qs), std::optional<QString>(u"0"_qs));
        // Neither replacing an existing name nor adding a new one may change a single byte of the
        // file.
        QVERIFY(!present->write(u"Spell"_qs, u"1"_qs));
        QVERIFY(!present->write(u"Sample"_qs, u"1"_qs));
        QCOMPARE(readExistingFile(m_config->mainKeyFile()), content);
    }

    void configFolderFallsBackToHome_data()
    {
        // A null array stands for removing the variable, which is a different case from a set but
        // empty value.
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("relative") << QByteArray("relative/config");
    }
    void configFolderFallsBackToHome()
    {
        QFETCH(QByteArray, value);
        if (value.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", value);
        // Both rows expect the home fallback, so a relative value is ignored just like an unset
        // one.
        QCOMPARE(IniSettingsFile::configFolder(), QDir::homePath() + u"/.config"_qs);
    }

    // Each row is a value that a naive line format would mangle: empty text, = and ; separators,
    // CR/LF, non-Latin text, edge blanks, backslashes, an embedded NUL, and a leading semicolon.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"25"_qs;
        QTest::newRow("empty") << u""_qs;
        QTest::newRow("list with = and ;") << u"sb.=somebody;sth.=something;"_qs;
        QTest::newRow("line breaks") << u"n.=名词;\r\nv.=动词;\r\n"_qs;
        QTest::newRow("Chinese path") << u"/home/学生/语音库/英语.idx"_qs;
        QTest::newRow("surrounding blanks") << u"  VW Kate  "_qs;
        QTest::newRow("backslashes") << u"C:\\new\\table\\"_qs;
        QTest::newRow("escape look-alike") << u"\\n is not a line break"_qs;
        QTest::newRow("NUL inside") << QString(u"ab"_qs + QChar(u'\0') + u"cd"_qs);
        QTest::newRow("looks like a comment") << u"; [not a section]"_qs;
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, text);
        // Each write goes through a newly opened key. After is written second, so the test also
        // catches an encoded Value that swallows or spills into the following line.
        QVERIFY(IniSettingsFile::openMainKey()->write(u"Value"_qs, text));
        QVERIFY(IniSettingsFile::openMainKey()->write(u"After"_qs, u"x"_qs));
        // A fresh key has to take both values from the file on disk.
        const auto reopened = IniSettingsFile::openMainKey();
        QCOMPARE(reopened->read(u"Value"_qs), std::optional<QString>(text));
        QCOMPARE(reopened->read(u"After"_qs), std::optional<QString>(u"x"_qs));
    }

    void namesMatchWithoutCaseAndKeepFirstSpelling()
    {
        const auto key = IniSettingsFile::openMainKey();
        // The second write differs only in case, so it replaces the value while the file keeps the
        // first spelling; the file then holds exactly one line, ending in a bare LF.
        QVERIFY(key->write(u"MeancnSpacetime"_qs, u"1"_qs));
        QVERIFY(key->write(u"MEANCNSPACETIME"_qs, u"2.5"_qs));
        QCOMPARE(key->read(u"MeancnSpaceTime"_qs), std::optional<QString>(u"2.5"_qs));
        QCOMPARE(readFile(key->filePath()), QByteArray("MeancnSpacetime=2.5\n"));
        // Blanks around a name do not count when reading any more than when writing.
        QVERIFY(key->write(u" Speed\n"_qs, u"4"_qs));
        QCOMPARE(key->read(u"\tSpeed\n"_qs), std::optional<QString>(u"4"_qs));
        // Names are trimmed and compared without case, so speed finds the entry written as Speed
        // with blanks around it.
        QCOMPARE(key->read(u"speed"_qs), std::optional<QString>(u"4"_qs));
    }

    void garbageLinesAreSkippedAndKept()
    {
        const QString path = m_config->mainKeyFile();
        // The content mixes a section header, a line without =, an entry with an empty name, a
        // commented entry, a line of raw bytes, a spaced entry and a later duplicate.
        const QByteArray garbage = QByteArrayLiteral("\xef\xbb\xbf[Tarnwick]\r\n"
                                                     "no equals sign\r\n"
                                                     "=orphan\r\n"
                                                     "; Spell=0\r\n"
                                                     "\xff\xfe\x00\x01 binary\r\n"
                                                     "  Spell  = 0\r\n"
                                                     "Spell=1\r\n");
        writeFileMakingFolder(path, garbage);
        const auto key = IniSettingsFile::openMainKey();
        // The name is trimmed but the value keeps its leading blank, so the spaced line gives " 0"
        // and shadows the later Spell=1.
        QCOMPARE(key->read(u"spell"_qs), std::optional<QString>(u" 0"_qs)); // first entry wins
        // An empty name does not match the =orphan line, and a line without = is not an entry
        // named by its whole text.
        QVERIFY(!key->read(u""_qs));
        QVERIFY(!key->read(u"no equals sign"_qs));

        // A write rewrites the file with LF endings and keeps unparsed lines. The update goes to
        // the first Spell entry, so the last Spell=1 line stays untouched, and the new name Mean
        // is appended after it.
        QVERIFY(key->write(u"Mean"_qs, u"0"_qs));
        QVERIFY(key->write(u"spell"_qs, u"1"_qs));
        const QByteArray rewritten = readFile(path);
        QVERIFY(rewritten.contains("no equals sign\n"));
        QVERIFY(rewritten.contains("; Spell=0\n"));
        QVERIFY(rewritten.contains("\nSpell=1\nMean=0\n"));
        QCOMPARE(key->read(u"Spell"_qs), std::optional<QString>(u"1"_qs));
    }

    // Both keys work on one file, so each must see the other's changes; a key that only used a
    // copy loaded when opened would lose A or miss B.
    void writesOfTwoOpenersDoNotLoseEachOther()
    {
        const auto first = IniSettingsFile::openMainKey();
        const auto second = IniSettingsFile::openMainKey();
        QVERIFY(first->write(u"A"_qs, u"1"_qs));
        QVERIFY(second->write(u"B"_qs, u"2"_qs));
        QCOMPARE(first->read(u"B"_qs), std::optional<QString>(u"2"_qs));
        QCOMPARE(second->read(u"A"_qs), std::optional<QString>(u"1"_qs));
    }

    void unwritableLocationFindsNothingAndIgnoresWrites()
    {
        // A folder cannot be made under a file, whoever runs the test.
        writeFile(m_config->filePath(u"blocker"_qs), "x");
        // Pointing the configuration folder at a regular file makes the Veskel folder impossible
        // to create.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->filePath(u"blocker"_qs)));
        const auto key = IniSettingsFile::openMainKey();
        // The failure shows through isOpen, and the closed key then fails both the write and the
        // read.
        QVERIFY(!key->isOpen());
        QVERIFY(!key->write(u"Spell"_qs, u"0"_qs));
        QVERIFY(!key->read(u"Spell"_qs));
    }

    void unnamedValuesAreRefused()
    {
        const auto key = IniSettingsFile::openMainKey();
        // Names that are empty, contain =, or look like a section header could not be read back as
        // the same entry, so write refuses them.
        QVERIFY(!key->write(u""_qs, u"1"_qs));
        QVERIFY(!key->write(u"a=b"_qs, u"1"_qs));
        QVERIFY(!key->write(u"[x]"_qs, u"1"_qs));
        // As the first line of the file, a leading byte-order mark would be read as the file's.
        QVERIFY(!key->write(QChar(0xFEFF) + u"Volume"_qs, u"1"_qs));
        // The file exists but stays empty, which shows that no refused write left a partial line.
        QCOMPARE(readFile(key->filePath()), QByteArray());
    }

private:
    // Reset by init before each case.
    std::optional<TemporaryConfigFolder> m_config;
};

// Runs the cases without a GUI application object, since only files and the environment are
// involved.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
