// flite's and espeak-ng's voices behind one engine, the spoken-clip cache, and the voices and say
// commands.

#include "base/WavHeader.h"
#include "platform/SpeechClipCache.h"
#include "platform/SpeechEngines.h"
#include "settings/VoiceChoice.h"

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace {

const QString Slt = u"cmu_us_slt"_qs;
const QString EspeakAmerican = u"English (America)"_qs;
const QString Sentence = u"Could you tell me the way to the station, please?"_qs;

QString voiced(const QString &voice, const QString &text, int rate = 0, int volume = 100)
{
    return u"<voice required=\"name=%1\"><rate absspeed=\"%2\"><volume level=\"%3\">%4</volume>"
           u"</rate></voice>"_qs.arg(voice)
               .arg(rate)
               .arg(volume)
               .arg(text);
}

double seconds(const std::vector<qint16> &samples)
{
    return double(samples.size()) / WavHeader::ClipSampleRate;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SpeechEnginesTest : public QObject
{
    Q_OBJECT

    SpeechEngines &engine = SpeechEngines::instance();

private slots:
    void initTestCase() { QVERIFY(engine.isAvailable()); }

    // flite's voices first, each with the US English id and a Chinese display name; espeak-ng's
    // after them; slt the default English voice, espeak-ng's Mandarin the Chinese one.
    void voicesAndDefaults()
    {
        const QList<SpeechVoice> voices = engine.voices();
        QStringList flite;
        for (const SpeechVoice &voice : voices) {
            if (voice.engine == u"flite") {
                flite << voice.name;
                QCOMPARE(voice.language, u"409"_qs);
            } else {
                QCOMPARE(voice.engine, u"espeak-ng"_qs);
                QVERIFY2(voice.displayName.endsWith(u" (espeak)"), qPrintable(voice.displayName));
            }
        }
        QCOMPARE(flite,
            QStringList(
                { Slt, u"cmu_us_rms"_qs, u"cmu_us_awb"_qs, u"cmu_us_kal16"_qs, u"cmu_us_kal"_qs }));
        QCOMPARE(voices.first().displayName, u"美国英语 女声 slt"_qs);
        const auto shown = [&](const QString &name) {
            for (const SpeechVoice &voice : voices)
                if (voice.name == name)
                    return voice.displayName;
            return QString();
        };
        QCOMPARE(shown(EspeakAmerican), u"美国英语 (espeak)"_qs);
        QCOMPARE(shown(u"English (Great Britain)"_qs), u"英国英语 (espeak)"_qs);
        QCOMPARE(shown(u"Chinese (Mandarin, latin as Pinyin)"_qs), u"普通话 (espeak)"_qs);
        QCOMPARE(engine.defaultEnglishVoice(), Slt);
        QCOMPARE(engine.defaultChineseVoice(), u"Chinese (Mandarin, latin as Pinyin)"_qs);

        // Runs without a voice go to the defaults; a language asked for finds its default first.
        QCOMPARE(engine.voiceFor({}, {}, u"apple"_qs), Slt);
        QCOMPARE(engine.voiceFor({}, u"409"_qs, u"apple"_qs), Slt);
        QCOMPARE(engine.voiceFor({}, {}, u"苹果"_qs), engine.defaultChineseVoice());
        QCOMPARE(engine.voiceFor(u"美国英语 男声 rms"_qs, {}, u"apple"_qs), u"cmu_us_rms"_qs);
        QCOMPARE(engine.voiceFor(u"english (america)"_qs, {}, u"apple"_qs), EspeakAmerican);

        // A stored choice wins over the default, an empty or unknown one does not.
        QCOMPARE(VoiceChoice::englishVoice(voices, EspeakAmerican, Slt), EspeakAmerican);
        QCOMPARE(VoiceChoice::englishVoice(voices, QString(), Slt), Slt);
        QCOMPARE(VoiceChoice::englishVoice(voices, u"VW Kate"_qs, Slt), Slt);
    }

    // A markup that switches engines is spoken run by run by the engine each run names: its
    // samples are those of each run spoken alone, joined.
    void eachRunGoesToItsEngine()
    {
        const QString a = voiced(Slt, u"Good morning."_qs);
        const QString b = voiced(EspeakAmerican, u"Good morning."_qs);
        const QString c = voiced(u"Chinese (Mandarin, latin as Pinyin)"_qs, u"早上好"_qs);
        // flite's samples are the same every time; espeak-ng's vary by a few samples with what
        // it spoke before.
        const std::vector<qint16> fliteAlone = engine.clip(a);
        size_t length = 0;
        for (const QString &part : { a, b, c, a }) {
            const std::vector<qint16> alone = engine.clip(part);
            QVERIFY(seconds(alone) > 0.3);
            length += alone.size();
        }
        const std::vector<qint16> all = engine.clip(a + b + c + a);
        QVERIFY2(std::abs(double(all.size()) - double(length)) < 100,
            qPrintable(u"%1 against %2"_qs.arg(all.size()).arg(length)));
        QVERIFY(std::equal(fliteAlone.cbegin(), fliteAlone.cend(), all.cbegin()));
        QVERIFY(std::equal(fliteAlone.crbegin(), fliteAlone.crend(), all.crbegin()));
        QVERIFY(engine.clip(a) != engine.clip(b));
        // The same text, spoken again or in another thread, gives the same samples.
        std::vector<qint16> elsewhere;
        std::thread([&] { elsewhere = engine.clip(a); }).join();
        QCOMPARE(elsewhere, engine.clip(a));
    }

    // flite follows the markup's rate as espeak-ng does (within a few percent of its length),
    // and its volume scales the samples.
    void fliteRateAndVolume_data()
    {
        QTest::addColumn<int>("rate");
        for (const int rate : { -10, -5, 0, 5, 10 })
            QTest::addRow("rate %d", rate) << rate;
    }
    void fliteRateAndVolume()
    {
        QFETCH(int, rate);
        const QStringList texts = { Sentence, u"I have been learning English for three years."_qs,
            u"What time does the museum open on Sundays?"_qs };
        double flite = 0;
        double espeak = 0;
        for (const QString &text : texts) {
            flite += seconds(engine.clip(voiced(Slt, text, rate)));
            espeak += seconds(engine.clip(voiced(EspeakAmerican, text, rate)));
        }
        QVERIFY2(flite / espeak > 0.85 && flite / espeak < 1.15,
            qPrintable(u"flite %1 s, espeak-ng %2 s"_qs.arg(flite).arg(espeak)));

        const std::vector<qint16> loud = engine.clip(voiced(Slt, Sentence, rate, 100));
        const std::vector<qint16> half = engine.clip(voiced(Slt, Sentence, rate, 50));
        const std::vector<qint16> silent = engine.clip(voiced(Slt, Sentence, rate, 0));
        QCOMPARE(half.size(), loud.size());
        QCOMPARE(silent, std::vector<qint16>(loud.size(), 0));
        for (size_t i = 0; i < loud.size(); i += 97)
            QCOMPARE(half[i], qint16(loud[i] * 50 / 100));
    }

    // Every part of a run changes the key; the same runs spelled another way do not.
    void clipKeys()
    {
        const QByteArray key = engine.clipKey(voiced(Slt, u"apple"_qs));
        for (const QString &other : { voiced(u"cmu_us_rms"_qs, u"apple"_qs),
                 voiced(EspeakAmerican, u"apple"_qs), voiced(Slt, u"apple"_qs, 1),
                 voiced(Slt, u"apple"_qs, 0, 99), voiced(Slt, u"apples"_qs) })
            QVERIFY2(engine.clipKey(other) != key, qPrintable(other));
        QCOMPARE(engine.clipKey(u"<voice required=\"name=CMU_US_SLT\">apple</voice>"_qs), key);
        QCOMPARE(engine.clipKey(u"apple"_qs), key);
    }

    // The cache: a hit gives the stored samples, a damaged or cut entry is a miss and is
    // removed, and the least recently used entries go first when the folder passes its bound.
    void cacheEntries()
    {
        QTemporaryDir folder;
        const std::vector<qint16> samples = { 1, -2, 3, 32767, -32768 };
        SpeechClipCache cache(folder.path(), 64 * 1024);
        QVERIFY(!cache.find("a"));
        QVERIFY(cache.store("a", samples));
        QCOMPARE(*cache.find("a"), samples);
        QVERIFY(!cache.find("b"));

        const auto damage = [&](const std::function<void(QByteArray &)> &change) {
            QByteArray bytes = fileBytes(cache.entryPath("a"));
            change(bytes);
            QFile file(cache.entryPath("a"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        for (const auto &change : std::initializer_list<std::function<void(QByteArray &)>> {
                 [](QByteArray &b) { b[b.size() - 1] = char(b.back() ^ 1); },
                 [](QByteArray &b) { b.chop(1); }, [](QByteArray &b) { b.truncate(10); },
                 [](QByteArray &b) { b[0] = 'X'; } }) {
            QVERIFY(cache.store("a", samples));
            damage(change);
            QVERIFY(!cache.find("a"));
            QVERIFY(!QFile::exists(cache.entryPath("a")));
        }

        // Four entries of 16 KiB in a 64 KiB cache; the first is used again before the fourth
        // comes, so the second is the least recently used.
        const std::vector<qint16> block(8 * 1024, 7);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(cache.store(QByteArray::number(i), block));
            QThread::msleep(20);
            if (i == 2)
                QVERIFY(cache.find("0"));
        }
        qint64 total = 0;
        for (const QFileInfo &entry : QDir(folder.path()).entryInfoList(QDir::Files))
            total += entry.size();
        QVERIFY2(total <= 64 * 1024, qPrintable(QString::number(total)));
        QVERIFY(cache.find("3"));
        QVERIFY(cache.find("0"));
        QVERIFY(!cache.find("1"));
    }

    // Two programs on one cache folder, storing, reading and trimming the same entries at once:
    // every read gives the right samples or none, and nothing but entries is left.
    void cacheSharedByTwoPrograms()
    {
        QTemporaryDir folder;
        const auto samplesOf
            = [](int i) { return std::vector<qint16>(size_t(2000 + i), qint16(i)); };
        std::atomic<int> wrong = 0;
        const auto work = [&] {
            SpeechClipCache cache(folder.path(), 100 * 1024);
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < 40; ++i) {
                    const QByteArray key = QByteArray::number(i);
                    if (const auto found = cache.find(key); found && *found != samplesOf(i))
                        ++wrong;
                    cache.store(key, samplesOf(i));
                }
            }
        };
        std::thread first(work);
        std::thread second(work);
        first.join();
        second.join();
        QCOMPARE(wrong.load(), 0);
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(name.endsWith(u".clip"), qPrintable(name));
    }

    // Through the engine: what was spoken once is read back, a damaged entry is made again, and
    // words prepared ahead on other threads come out as spoken in turn.
    void engineUsesTheCache()
    {
        QTemporaryDir folder;
        engine.setClipCache(folder.path());
        const QString markup = voiced(Slt, u"The cache keeps this sentence."_qs);
        const std::vector<qint16> spoken = engine.clip(markup);
        const QString entry = engine.clipCache()->entryPath(engine.clipKey(markup));
        QVERIFY(QFile::exists(entry));
        QCOMPARE(engine.clip(markup), spoken);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write("damage");
        file.close();
        QCOMPARE(engine.clip(markup), spoken);
        QVERIFY(engine.clipCache()->find(engine.clipKey(markup)));

        QStringList markups;
        for (int i = 0; i < 12; ++i)
            markups << voiced(i % 2 ? Slt : u"cmu_us_rms"_qs, u"Word number %1."_qs.arg(i));
        engine.setClipCache({});
        QList<std::vector<qint16>> alone;
        for (const QString &m : markups)
            alone << engine.clip(m);
        for (const bool cached : { false, true }) {
            engine.setClipCache(cached ? folder.path() : QString());
            engine.prepare(markups);
            for (qsizetype i = 0; i < markups.size(); ++i)
                QCOMPARE(engine.clip(markups.at(i)), alone.at(i));
            engine.forgetPrepared();
        }
        engine.setClipCache({});
    }

    // The voices and say commands, as a script would use them.
    void voicesAndSayCommands()
    {
        CliFixture fixture;
        QVERIFY(fixture.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        QString output;
        QCOMPARE(fixture.run({ u"voices"_qs }, &output), 0);
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), engine.voices().size());
        QCOMPARE(lines.first(), u"美国英语 女声 slt\tcmu_us_slt\t409\tflite\tdefault"_qs);
        QVERIFY(lines.contains(
            u"普通话 (espeak)\tChinese (Mandarin, latin as Pinyin)\t804\tespeak-ng\tdefault"_qs));
        QCOMPARE(lines.filter(u"\tdefault"_qs).size(), 2);

        const QString out = fixture.app.filePath(u"say.wav"_qs);
        const auto say = [&](const QStringList &args) {
            QFile::remove(out);
            QString errors;
            const int status
                = fixture.run(QStringList { u"say"_qs, u"--out"_qs, out } + args, nullptr, &errors);
            return status == 0 ? fileBytes(out) : errors.toUtf8();
        };
        // Without a voice, the default; a clip in the clip format, as a run speaks it.
        const QByteArray byDefault = say({ Sentence });
        QVERIFY(byDefault.size() > WavHeader::Size + 32000);
        QVERIFY(WavHeader::fromBytes(byDefault).isClipFormat());
        QCOMPARE(say({ u"--voice"_qs, Slt, Sentence }), byDefault);
        QCOMPARE(say({ u"--voice"_qs, u"美国英语 女声 slt"_qs, Sentence }), byDefault);
        const QByteArray espeak = say({ u"--voice"_qs, EspeakAmerican, Sentence });
        QVERIFY(espeak != byDefault && WavHeader::fromBytes(espeak).isClipFormat());
        QVERIFY(say({ u"--rate"_qs, u"5"_qs, Sentence }).size() < byDefault.size() * 9 / 10);
        // Chinese in the text is read by the Chinese voice, as in a run.
        QVERIFY(say({ u"apple 苹果"_qs }).size() > say({ u"apple"_qs }).size() + 8000);

        QString errors;
        QCOMPARE(
            fixture.run({ u"say"_qs, u"--voice"_qs, u"VW Kate"_qs, u"--out"_qs, out, u"hello"_qs },
                nullptr, &errors),
            2);
        QCOMPARE(errors, u"没有这个语音：VW Kate（brisvane-cli voices 列出全部语音）\n"_qs);
        QCOMPARE(fixture.run({ u"say"_qs, u"--rate"_qs, u"11"_qs, u"--out"_qs, out, u"hi"_qs },
                     nullptr, &errors),
            2);
        QVERIFY2(errors.startsWith(u"选项 --rate 的值“11”无效，应为：-10到10的整数\n"_qs),
            qPrintable(errors));
        QCOMPARE(fixture.run({ u"say"_qs, u"hello"_qs }, nullptr, &errors), 2);
        QVERIFY2(errors.startsWith(u"缺少选项：--out 文件.wav\n"_qs), qPrintable(errors));

        // Two at once on the one cache: the same clip from both.
        QProcess a;
        QProcess b;
        const QString outA = fixture.app.filePath(u"a.wav"_qs);
        const QString outB = fixture.app.filePath(u"b.wav"_qs);
        const QString text = u"Two programs speak this at once."_qs;
        for (auto [process, path] : { std::pair { &a, outA }, std::pair { &b, outB } }) {
            process->setProcessEnvironment(fixture.environment());
            process->start(fixture.cli, { u"say"_qs, u"--out"_qs, path, text });
        }
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QCOMPARE(fileBytes(outA), fileBytes(outB));
        QCOMPARE(say({ text }), fileBytes(outA));
        QCOMPARE(QDir(fixture.app.filePath(u"speech-clips"_qs)).entryList(QDir::Files).size(),
            qsizetype(QDir(fixture.app.filePath(u"speech-clips"_qs))
                          .entryList({ u"*.clip"_qs }, QDir::Files)
                          .size()));
    }
};

QTEST_GUILESS_MAIN(SpeechEnginesTest)
#include "test_speech_engines.moc"
