// The demo's road as a black box: the demo lesson enters the sentence library through the
// manager's headless import, words without a sentence get lesson sentences from the lookup, and
// the run's MP3 holds the lesson recording's stretch where the run's LRC says.

#include "ProgramFixture.h"
#include "TestFiles.h"

#include "platform/AnsiText.h"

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

} // namespace

class DemoRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lessonSentencesAreCutFromTheLessonRecordings();
};

void DemoRoadTest::lessonSentencesAreCutFromTheLessonRecordings()
{
    CliFixture f;
    QVERIFY(f.layOut(SETUP_PROGRAM, CLI_PROGRAM));
    const QString quorlen = f.install(QUORLEN_PROGRAM);
    const QDir built(QStringLiteral(APP_BIN_DIR));
    for (const QString &clip : QDir(built.filePath(u"letter"_qs)).entryList(QDir::Files))
        QVERIFY(QFile::copy(
            built.filePath(u"letter/"_qs + clip), f.app.filePath(u"letter/"_qs + clip)));
    const QString lesson = f.app.filePath(u"demo-lesson"_qs);
    QVERIFY(QDir().mkpath(lesson));
    for (const QString &file : QDir(built.filePath(u"demo-lesson"_qs)).entryList(QDir::Files))
        QVERIFY(QFile::copy(built.filePath(u"demo-lesson/"_qs + file), lesson + u'/' + file));

    QString output, errors;
    QCOMPARE(
        f.run(quorlen, { u"--import"_qs, lesson, u"--lesson"_qs, u"Demo"_qs }, &output, &errors),
        0);
    QVERIFY2(output.contains(u"lesson1-morning"_qs), qPrintable(output + errors));

    const QString words = f.app.filePath(u"words.txt"_qs);
    {
        QFile file(words);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AnsiText::encode(u"coffee=n. 咖啡\r\nlunch=n. 午饭\r\n"_qs));
    }
    QCOMPARE(f.run({ u"import"_qs, words }, &output, &errors), 0);
    // The import already looks sentences up; what it left is the lookup's.
    QCOMPARE(f.run({ u"lookup"_qs }, &output, &errors), 0);
    const QString coffeeSentence = u"I drink coffee every morning."_qs;

    const QString out = f.app.filePath(u"out"_qs);
    QCOMPARE(
        f.run({ u"run"_qs, u"--output"_qs, out, u"--merge"_qs, u"1"_qs }, &output, &errors), 0);
    QString mp3;
    for (const QString &name : QDir(out).entryList({ u"*.mp3"_qs }, QDir::Files)) {
        if (name.contains(u"coffee"_qs))
            mp3 = out + u'/' + name;
    }
    QVERIFY2(!mp3.isEmpty(), qPrintable(output + errors));
    QString lrc = mp3;
    lrc.replace(lrc.size() - 3, 3, u"lrc"_qs);

    const auto inRun = lineTime(lrc, coffeeSentence);
    const auto inLesson = lineTime(lesson + u"/lesson1-morning.lrc"_qs, coffeeSentence);
    QVERIFY(inRun && inLesson);
    int runRate = 0, lessonRate = 0;
    const std::vector<float> runSound = decodedMp3(mp3, &runRate);
    const std::vector<float> lessonSound
        = decodedMp3(lesson + u"/lesson1-morning.mp3"_qs, &lessonRate);
    QCOMPARE(runRate, lessonRate);
    QVERIFY(runRate > 0);

    // One second of the lesson's sentence, a little after its tag, is found in the run's MP3
    // where the run's LRC puts the sentence; a tenth of a second covers the encoders' delays.
    const qsizetype length = runRate;
    const qsizetype lessonStart = qsizetype((*inLesson + 0.3) * lessonRate);
    const qsizetype expected = qsizetype((*inRun + 0.3) * runRate);
    double best = 0;
    qsizetype bestAt = 0;
    for (qsizetype at = expected - runRate / 2; at <= expected + runRate / 2; at += 4) {
        const double c = correlation(lessonSound, lessonStart, runSound, at, length);
        if (c > best) {
            best = c;
            bestAt = at;
        }
    }
    QVERIFY2(best > 0.8, qPrintable(u"best correlation %1"_qs.arg(best)));
    QVERIFY2(std::abs(double(bestAt - expected) / runRate) < 0.1,
        qPrintable(
            u"found %1 s from where the LRC puts it"_qs.arg(double(bestAt - expected) / runRate)));
}

QTEST_GUILESS_MAIN(DemoRoadTest)
#include "test_demo_road.moc"
