// The demo's road as a black box: the demo lesson enters the sentence library through the
// manager's headless import, words without a sentence get lesson sentences from the lookup, and
// the run's MP3 holds the lesson recording's stretch where the run's LRC says.

#include "ProgramFixture.h"
#include "TestFiles.h"

#include "platform/AnsiText.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The time of the first LRC line holding `text`, in seconds.
std::optional<double> lineTime(const QString &lrcPath, const QString &text)
{
    QStringList lines;
    if (!AnsiText::readLines(lrcPath, &lines))
        return {};
    static const QRegularExpression tag(u"^\\[(\\d+):(\\d+(?:\\.\\d+)?)\\]"_qs);
    for (const QString &line : std::as_const(lines)) {
        const auto match = tag.match(line);
        if (match.hasMatch() && line.contains(text))
            return match.captured(1).toDouble() * 60 + match.captured(2).toDouble();
    }
    return {};
}

// Normalised correlation of `length` samples of `a` from `aStart` and `b` from `bStart`.
double correlation(const std::vector<float> &a, qsizetype aStart, const std::vector<float> &b,
    qsizetype bStart, qsizetype length)
{
    if (aStart < 0 || bStart < 0 || aStart + length > qsizetype(a.size())
        || bStart + length > qsizetype(b.size()))
        return 0;
    double ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < length; ++i) {
        ab += double(a[aStart + i]) * b[bStart + i];
        aa += double(a[aStart + i]) * a[aStart + i];
        bb += double(b[bStart + i]) * b[bStart + i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Where in the run's MP3 the lesson's stretch is heard, in seconds from where the run's LRC puts
// its line (with the correlation found): one second of the lesson sentence, a little after its
// tag, searched for within half a second of the run's tag.
struct Heard
{
    double correlation = 0;
    double offset = 0;
};

Heard findLessonStretch(
    const QString &runMp3, double inRun, const QString &lessonMp3, double inLesson)
{
    int runRate = 0, lessonRate = 0;
    const std::vector<float> runSound = decodedMp3(runMp3, &runRate);
    const std::vector<float> lessonSound = decodedMp3(lessonMp3, &lessonRate);
    if (runRate <= 0 || runRate != lessonRate)
        return {};
    const qsizetype length = runRate;
    const qsizetype lessonStart = qsizetype((inLesson + 0.3) * lessonRate);
    const qsizetype expected = qsizetype((inRun + 0.3) * runRate);
    Heard best;
    for (qsizetype at = expected - runRate / 2; at <= expected + runRate / 2; at += 4) {
        const double c = correlation(lessonSound, lessonStart, runSound, at, length);
        if (c > best.correlation)
            best = { c, double(at - expected) / runRate };
    }
    return best;
}

// An application folder with the built letters, and the manager beside the command line.
struct DemoFolder : CliFixture
{
    QString quorlen;

    bool layOut()
    {
        if (!CliFixture::layOut(SETUP_PROGRAM, CLI_PROGRAM))
            return false;
        quorlen = install(QUORLEN_PROGRAM);
        const QDir built(QStringLiteral(APP_BIN_DIR));
        for (const QString &clip : QDir(built.filePath(u"letter"_qs)).entryList(QDir::Files)) {
            if (!QFile::copy(
                    built.filePath(u"letter/"_qs + clip), app.filePath(u"letter/"_qs + clip)))
                return false;
        }
        return true;
    }

    bool writeWords(const QString &text) const
    {
        QFile file(app.filePath(u"words.txt"_qs));
        return file.open(QIODevice::WriteOnly) && file.write(AnsiText::encode(text)) > 0;
    }
};

// The MP3 of the run's output whose name holds `word`; empty when there is none.
QString outputFor(const QString &folder, const QString &word)
{
    for (const QString &name : QDir(folder).entryList({ u"*.mp3"_qs }, QDir::Files)) {
        if (name.contains(word))
            return folder + u'/' + name;
    }
    return {};
}

QString lrcBeside(QString mp3)
{
    return mp3.replace(mp3.size() - 3, 3, u"lrc"_qs);
}

} // namespace

class DemoRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lessonSentencesAreCutFromTheLessonRecordings();
    void lessonsInTheShapesPeopleHave();
};

void DemoRoadTest::lessonSentencesAreCutFromTheLessonRecordings()
{
    DemoFolder f;
    QVERIFY(f.layOut());
    const QDir built(QStringLiteral(APP_BIN_DIR));
    const QString lesson = f.app.filePath(u"demo-lesson"_qs);
    QVERIFY(QDir().mkpath(lesson));
    for (const QString &file : QDir(built.filePath(u"demo-lesson"_qs)).entryList(QDir::Files))
        QVERIFY(QFile::copy(built.filePath(u"demo-lesson/"_qs + file), lesson + u'/' + file));

    QString output, errors;
    QCOMPARE(
        f.run(f.quorlen, { u"--import"_qs, lesson, u"--lesson"_qs, u"Demo"_qs }, &output, &errors),
        0);
    QVERIFY2(output.contains(u"lesson1-morning"_qs), qPrintable(output + errors));

    QVERIFY(f.writeWords(u"coffee=n. 咖啡\r\nlunch=n. 午饭\r\n"_qs));
    QCOMPARE(f.run({ u"import"_qs, f.app.filePath(u"words.txt"_qs) }, &output, &errors), 0);
    // The import already looks sentences up; what it left is the lookup's.
    QCOMPARE(f.run({ u"lookup"_qs }, &output, &errors), 0);
    const QString coffeeSentence = u"I drink coffee every morning."_qs;

    const QString out = f.app.filePath(u"out"_qs);
    QCOMPARE(
        f.run({ u"run"_qs, u"--output"_qs, out, u"--merge"_qs, u"1"_qs }, &output, &errors), 0);
    const QString mp3 = outputFor(out, u"coffee"_qs);
    QVERIFY2(!mp3.isEmpty(), qPrintable(output + errors));

    const auto inRun = lineTime(lrcBeside(mp3), coffeeSentence);
    const auto inLesson = lineTime(lesson + u"/lesson1-morning.lrc"_qs, coffeeSentence);
    QVERIFY(inRun && inLesson);
    // A tenth of a second covers the encoders' delays.
    const Heard heard
        = findLessonStretch(mp3, *inRun, lesson + u"/lesson1-morning.mp3"_qs, *inLesson);
    QVERIFY2(heard.correlation > 0.8, qPrintable(u"best correlation %1"_qs.arg(heard.correlation)));
    QVERIFY2(std::abs(heard.offset) < 0.1,
        qPrintable(u"found %1 s from where the LRC puts it"_qs.arg(heard.offset)));
}

// The demo lessons rewritten as lessons come from the web: the English and the Chinese on two
// lines under one time tag, "English|中文" on one line, and "Unit.LRC" beside "Unit.MP3". Each
// word gets its lesson sentence, cut from its recording, and the run's LRC shows the English and
// the Chinese without the bar.
void DemoRoadTest::lessonsInTheShapesPeopleHave()
{
    DemoFolder f;
    QVERIFY(f.layOut());
    const QDir built(QStringLiteral(APP_BIN_DIR).append(u"/demo-lesson"_qs));
    const QString lesson = f.app.filePath(u"web-lessons"_qs);
    QVERIFY(QDir().mkpath(lesson));
    struct Shape
    {
        QString demo;
        QString name;
        QString word;
        QString english;
        QString chinese;
        QString (*line)(const QString &tag, const QString &english, const QString &chinese);
    };
    const QList<Shape> shapes {
        { u"lesson1-morning"_qs, u"two-lines.lrc"_qs, u"coffee"_qs,
            u"I drink coffee every morning."_qs, u"我每天早上都喝咖啡。"_qs,
            [](const QString &tag, const QString &english, const QString &chinese) {
                return tag + english + u"\r\n"_qs + tag + chinese;
            } },
        { u"lesson2-weekend"_qs, u"bar.lrc"_qs, u"grandmother"_qs,
            u"I often visit my grandmother."_qs, u"我经常去看望我的奶奶。"_qs,
            [](const QString &tag, const QString &english, const QString &chinese) {
                return tag + english + u"|"_qs + chinese;
            } },
        { u"lesson3-shopping"_qs, u"Unit.LRC"_qs, u"shirt"_qs, u"How much is this shirt?"_qs,
            u"这件衬衫多少钱？"_qs,
            [](const QString &tag, const QString &english, const QString &chinese) {
                return tag + english + u' ' + chinese;
            } },
    };
    static const QRegularExpression timed(u"^(\\[[0-9:.]+\\])(.*?) ([^ -~].*)$"_qs);
    for (const Shape &shape : shapes) {
        QStringList lines;
        QVERIFY(AnsiText::readLines(built.filePath(shape.demo + u".lrc"_qs), &lines));
        QStringList rewritten;
        for (const QString &line : std::as_const(lines)) {
            const auto match = timed.match(line);
            rewritten << (match.hasMatch()
                    ? shape.line(match.captured(1), match.captured(2), match.captured(3))
                    : line);
        }
        QVERIFY2(rewritten.join(u'\n').contains(shape.chinese), qPrintable(rewritten.join(u'\n')));
        QFile file(lesson + u'/' + shape.name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rewritten.join(u"\r\n"_qs).toUtf8());
        QString recording = shape.name.chopped(4) + u".mp3"_qs;
        if (shape.name.endsWith(u".LRC"_qs))
            recording = shape.name.chopped(4) + u".MP3"_qs;
        QVERIFY(QFile::copy(built.filePath(shape.demo + u".mp3"_qs), lesson + u'/' + recording));
    }

    QString output, errors;
    QCOMPARE(
        f.run(f.quorlen, { u"--import"_qs, lesson, u"--lesson"_qs, u"Web"_qs }, &output, &errors),
        0);
    // Each sentence with its text, a stretch to cut, and a recording that is there.
    {
        RecordStore library;
        QVERIFY(library.open(
            f.app.filePath(u"sample.mdb"_qs), SettingsStore::defaultText(Setting::StorePassword)));
        auto rows = library.openRecordSet(u"Select * from ludra"_qs);
        QVERIFY(rows);
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString sentence = rows->text(u"sentence"_qs);
            const double start = rows->Fields(u"starttime"_qs).toDouble();
            const double end = rows->Fields(u"endtime"_qs).toDouble();
            QVERIFY2(!sentence.trimmed().isEmpty() && (end == 0 || end > start)
                    && QFileInfo::exists(rows->text(u"file"_qs)),
                qPrintable(u"%1 %2-%3 %4"_qs.arg(sentence).arg(start).arg(end).arg(
                    rows->text(u"file"_qs))));
        }
    }
    QString words;
    for (const Shape &shape : shapes)
        words += shape.word + u"=n. 词\r\n"_qs;
    QVERIFY(f.writeWords(words));
    QCOMPARE(f.run({ u"import"_qs, f.app.filePath(u"words.txt"_qs) }, &output, &errors), 0);
    const QString out = f.app.filePath(u"out"_qs);
    QCOMPARE(
        f.run({ u"run"_qs, u"--output"_qs, out, u"--merge"_qs, u"1"_qs }, &output, &errors), 0);

    for (const Shape &shape : shapes) {
        const QString mp3 = outputFor(out, shape.word);
        QVERIFY2(!mp3.isEmpty(), qPrintable(shape.word + u": "_qs + output + errors));
        QString text;
        QVERIFY(AnsiText::readText(lrcBeside(mp3), &text));
        QVERIFY2(
            text.contains(shape.english) && text.contains(shape.chinese) && !text.contains(u'|'),
            qPrintable(text));
        const auto inRun = lineTime(lrcBeside(mp3), shape.english);
        const auto inLesson = lineTime(lesson + u'/' + shape.name, shape.english);
        QVERIFY(inRun && inLesson);
        QString recording = lesson + u'/' + shape.name.chopped(4);
        recording += shape.name.endsWith(u".LRC"_qs) ? u".MP3"_qs : u".mp3"_qs;
        const Heard heard = findLessonStretch(mp3, *inRun, recording, *inLesson);
        QVERIFY2(heard.correlation > 0.7 && std::abs(heard.offset) < 0.1,
            qPrintable(u"%1: correlation %2 at %3 s"_qs.arg(shape.word)
                           .arg(heard.correlation)
                           .arg(heard.offset)));
    }
}

QTEST_GUILESS_MAIN(DemoRoadTest)
#include "test_demo_road.moc"
