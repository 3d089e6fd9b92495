// Real word lists that nobody here wrote (tests/data/wordlists, with their sources): each is
// read as "Load" reads it, and the count and ten entries checked by eye against the file
// (EXPECTED.txt beside them) must come out. A list is read right, or refused; never stored as
// something it is not.

#include "platform/AnsiText.h"
#include "wordlists/WordListReader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Checks the reader against real word lists. expectedLists parses each folder's EXPECTED.txt into
// one ExpectedList per "== " heading, and the data function makes one row per list with its path,
// its word count and its hand-checked entries. The test reads the raw bytes, decodes them line by
// line and reads them with the shape found automatically. A row passes only if the reading fits,
// holds between 95 % and 100 % of the counted words, and finds every checked entry on its line.
// Found entries must have the same word and, blanks aside, the same phonetics, meaning and
// sentence. Setting CORPUS_DUMP also prints a second reading, in the format it names, for
// inspection.
struct ExpectedEntry
{
    // Compared with ImportEntry::line exactly as written in EXPECTED.txt; a field that does not
    // parse as a number gives 0.
    int line = 0;
    QString word;
    QString phonetics;
    QString meaning;
    QString sentence;
};

struct ExpectedList
{
    QString file;
    // The counted words: the upper bound for entries read and the base of the 95 % check.
    int words = 0;
    QList<ExpectedEntry> entries;
};

// Lets QList<ExpectedEntry> be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<ExpectedEntry>)

namespace {

// Blank runs do not count: the lists line their columns up in every way.
QString compact(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    return text.remove(blanks);
}

QList<ExpectedList> expectedLists(const QString &folder)
{
    // A missing or unreadable EXPECTED.txt gives no lists, so that folder adds no rows; the check
    // after the loop fails only when both folders add none.
    QFile file(folder + QStringLiteral("/EXPECTED.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ExpectedList> lists;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("== "))) {
            lists.append(ExpectedList {});
            lists.last().file = line.mid(3).trimmed();
        } else if (line.startsWith(QStringLiteral("words: ")) && !lists.isEmpty()) {
            lists.last().words = line.mid(7).trimmed().toInt();
        } else if (line.startsWith(QStringLiteral("entry: ")) && !lists.isEmpty()) {
            // Tab-separated fields: line, word, phonetics, meaning, sentence; value() turns
            // missing trailing fields into empty strings.
            const QStringList fields = line.mid(7).split(u'\t');
            lists.last().entries.append({ fields.value(0).toInt(), fields.value(1), fields.value(2),
                fields.value(3), fields.value(4) });
        }
    }
    return lists;
}

} // namespace

class WordListCorpusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realListsReadRight_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("words");
        QTest::addColumn<QList<ExpectedEntry>>("entries");
        int lists = 0;
        for (const QString &kind : { QStringLiteral("exam"), QStringLiteral("export") }) {
            // TEST_DATA_DIR is a string literal that the preprocessor joins to the folder name.
            const QString folder = QStringLiteral(TEST_DATA_DIR "/wordlists/") + kind;
            for (const ExpectedList &list : expectedLists(folder)) {
                QTest::newRow(qPrintable(list.file))
                    << folder + u'/' + list.file << list.words << list.entries;
                ++lists;
            }
        }
        QVERIFY2(lists > 0, "no EXPECTED.txt found");
    }
    void realListsReadRight()
    {
        QFETCH(QString, path);
        QFETCH(int, words);
        QFETCH(QList<ExpectedEntry>, entries);
        QByteArray bytes;
        // Reads raw bytes and decodes them with the same calls "Load" uses, so the encoding is
        // found as in the program.
        QVERIFY(AnsiText::readOutsideBytes(path, &bytes));
        const AnsiText::DecodedLines decoded = AnsiText::decodeLines(bytes);
        const WordListReading reading = WordListReader::read(decoded.lines, WordListFormat::Auto);
        if (qEnvironmentVariableIsSet("CORPUS_DUMP")) {
            const auto forced = WordListReader::formatFromName(qEnvironmentVariable("CORPUS_DUMP"));
            // This reading shadows the outer one only inside the dump block; a name formatFromName
            // does not know falls back to Auto.
            const WordListReading reading
                = WordListReader::read(decoded.lines, forced.value_or(WordListFormat::Auto));
            qInfo() << "format" << WordListReader::formatName(reading.format) << "entries"
                    << reading.entries.size() << "headings" << reading.headingLines;
            for (const UnreadLine &line : reading.notUnderstood.mid(0, 12))
                qInfo().noquote() << WordListReader::unreadLineText(line);
            for (const ImportEntry &entry : reading.entries.mid(0, 6))
                qInfo().noquote() << entry.line << entry.word << "|" << entry.phonetics << "|"
                                  << entry.meaning << "|" << entry.sentence;
        }
        // A reading that does not fit fails with the refusal text the user would see.
        QVERIFY2(
            reading.fits(), qPrintable(WordListReader::refusal(reading, WordListFormat::Auto)));

        // At least 95 % of the words, and no more entries than the list holds.
        const qsizetype read = reading.entries.size();
        // Example: with words = 200, read must be at least 190 (190 × 100 = 19000 ≥ 200 × 95) and
        // at most 200.
        QVERIFY2(read * 100 >= words * 95 && read <= words,
            qPrintable(
                QStringLiteral("%1 of %2 words read as %3; first line not read: %4")
                    .arg(read)
                    .arg(words)
                    .arg(WordListReader::formatName(reading.format),
                        reading.notUnderstood.isEmpty()
                            ? QString()
                            : WordListReader::unreadLineText(reading.notUnderstood.first()))));
        for (const ExpectedEntry &expected : entries) {
            // A JSON file on one line holds many entries on it: the word picks among them.
            auto found = std::find_if(
                reading.entries.begin(), reading.entries.end(), [&](const ImportEntry &entry) {
                    return entry.line == expected.line && entry.word == expected.word;
                });
            // If the word differs, this falls back to any entry on that line, so the QCOMPARE
            // below shows both words rather than reporting the entry as missing.
            if (found == reading.entries.end())
                found = std::find_if(reading.entries.begin(), reading.entries.end(),
                    [&](const ImportEntry &entry) { return entry.line == expected.line; });
            QVERIFY2(found != reading.entries.end(),
                qPrintable(QStringLiteral("no entry on line %1 (%2)")
                               .arg(expected.line)
                               .arg(expected.word)));
            // Adding the line to both sides puts the line number into QCOMPARE's failure output.
            const QString where = QStringLiteral("line %1: ").arg(expected.line);
            // The word is compared as is; the other fields go through compact, since lists align
            // their columns with blanks of every kind.
            QCOMPARE(where + found->word, where + expected.word);
            QCOMPARE(where + compact(found->phonetics), where + compact(expected.phonetics));
            QCOMPARE(where + compact(found->meaning), where + compact(expected.meaning));
            QCOMPARE(where + compact(found->sentence), where + compact(expected.sentence));
        }
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(WordListCorpusTest)
#include "test_word_list_corpus.moc"
