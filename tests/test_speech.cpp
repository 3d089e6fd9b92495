/*
 * Checks the espeak-ng engine: how its markup parser splits text into runs, the voices it lists
 * and chooses, the clip files it speaks, live playback into a logging output, and the letter clips
 * made from it. Markup cases compare SpeechEngineMarkup::parse's runs field by field. Audio cases
 * speak into one WAV file in a temporary folder, require its header to equal a clip header sized
 * to the file, then measure the samples' count and level. Every case uses the same engine
 * instance, and a failure in initTestCase stops the remaining cases.
 */
#include "audio/LetterClips.h"
#include "base/WavHeader.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/SoundOutput.h"
#include "platform/SpeechEngineMarkup.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using Run = SpeechEngineMarkup::Run;
// Registering the type lets QList<Run> serve as a data column read with QFETCH.
Q_DECLARE_METATYPE(QList<Run>)

namespace {

// Logs each call as "play <rate>" or "stop" and keeps the buffer of the latest play, so no sound
// device is used.
struct RecordingOutput final : SoundOutput
{
    QStringList calls;
    QByteArray lastSamples;
    void play(const QByteArray &samples, int sampleRate) override
    {
        calls << u"play %1"_qs.arg(sampleRate);
        lastSamples = samples;
    }
    void stop() override { calls << u"stop"_qs; }
};

// The defaults are no voice, no language, rate 0 and volume 100, which is what the parser gives
// text outside any tag, as the "plain text" row shows.
Run run(const QString &text, int rate = 0, int volume = 100, const QString &voice = {},
    const QString &language = {})
{
    return Run { voice, language, rate, volume, text };
}

// A single double quote, used to build attribute values without escapes.
const QString Q = u"\""_qs;

} // namespace

class SpeechTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // All cases share the engine's one instance, so voice output settings set in a case stay until
    // reset.
    EspeakSpeechEngine &engine() { return EspeakSpeechEngine::instance(); }

    // Speaks into a clip and returns its samples, checking the file format on the way.
    QList<qint16> spoken(const QString &markup)
    {
        // Every call overwrites the same spoken.wav.
        const QString path = m_dir.filePath(u"spoken.wav"_qs);
        QString error;
        // A speaking failure is logged and gives an empty list, so the size checks that follow
        // fail.
        if (!engine().speakToFile(markup, path, &error)) {
            qWarning() << error;
            return {};
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const WavHeader header = WavHeader::fromBytes(file.read(WavHeader::Size));
        // The data size must equal the file size minus the header, so a file with any extra chunk
        // is rejected.
        if (!(header == WavHeader::clip(quint32(file.size() - WavHeader::Size)))) {
            qWarning() << "not a plain 16 kHz mono clip";
            return {};
        }
        return clipSamples(readFile(path));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(engine().isAvailable(), "espeak-ng did not start"); }

    void markupRuns_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QList<Run>>("runs");
        // The en prefix sets rate 3 and the English (America) voice, and is never closed.
        const QString en = u"<rate absspeed="_qs + Q + u"3"_qs + Q + u"><voice required="_qs + Q
            + u"name=English (America)"_qs + Q + u">"_qs;
        const QString cn = u"<rate absspeed="_qs + Q + u"-2"_qs + Q + u"><voice required="_qs + Q
            + u"name=VW Wang"_qs + Q + u">"_qs;
        const QString silent = u"<volume level="_qs + Q + u"0"_qs + Q + u">p</volume>"_qs;

        QTest::newRow("plain text") << u"hello world"_qs << QList<Run> { run(u"hello world"_qs) };
        QTest::newRow("English then Chinese, tags never closed")
            << en + u"apple "_qs + cn + u"苹果"_qs
            << QList<Run> { run(u"apple "_qs, 3, 100, u"English (America)"_qs),
                   run(u"苹果"_qs, -2, 100, u"VW Wang"_qs) };
        QTest::newRow("silent separator")
            << cn + u"苹果, "_qs + en + silent + u"apple"_qs
            << QList<Run> { run(u"苹果, "_qs, -2, 100, u"VW Wang"_qs),
                   run(u"p"_qs, 3, 0, u"English (America)"_qs),
                   run(u"apple"_qs, 3, 100, u"English (America)"_qs) };
        // The dropped tags leave "hello ", "big", " " and "world" with the same settings, so they
        // join into one run.
        QTest::newRow("unknown tags dropped, text around them joined")
            << u"hello <emph level=\"strong words\">big</emph> <bogus/>world"_qs
            << QList<Run> { run(u"hello big world"_qs) };
        QTest::newRow("stray closing tags")
            << u"</volume></voice></rate>text"_qs << QList<Run> { run(u"text"_qs) };
        QTest::newRow("volume never closed holds to the end")
            << u"a <volume level=\"0\">b <rate absspeed=\"5\">c"_qs
            << QList<Run> { run(u"a "_qs), run(u"b "_qs, 0, 0), run(u"c"_qs, 5, 0) };
        QTest::newRow("closing tag restores the outer value")
            << u"<rate absspeed=\"-4\">x<rate absspeed=\"6\">y</rate>z"_qs
            << QList<Run> { run(u"x"_qs, -4), run(u"y"_qs, 6), run(u"z"_qs, -4) };
        // The empty tag changes the rate in place without opening a level. The </rate> then closes
        // the -4 rate, so z returns to 0.
        QTest::newRow("empty tag changes the rest")
            << u"<rate absspeed=\"-4\">x<rate absspeed=\"6\"/>y</rate>z"_qs
            << QList<Run> { run(u"x"_qs, -4), run(u"y"_qs, 6), run(u"z"_qs, 0) };
        // 15 is clamped to 10. "fast" is ignored, so b keeps 10 and joins a as "ab". Volume -5 is
        // clamped to 0.
        QTest::newRow("values clamped, bad values ignored")
            << u"<rate absspeed=\"15\">a<rate absspeed=\"fast\">b<volume level=\"-5\">c"_qs
            << QList<Run> { run(u"ab"_qs, 10), run(u"c"_qs, 10, 0) };
        // A relative rate adds to the current one: 4 + (-6) = -2.
        QTest::newRow("relative rate")
            << u"<rate absspeed=\"4\"><rate speed=\"-6\">a"_qs << QList<Run> { run(u"a"_qs, -2) };
        QTest::newRow("voice by language, keys in any case")
            << u"<voice required=\"Language=804; Gender=Female\">中文"_qs
            << QList<Run> { run(u"中文"_qs, 0, 100, {}, u"804"_qs) };
        QTest::newRow("a < that opens no tag is text")
            << u"1 < 2 and x<3, a <"_qs << QList<Run> { run(u"1 < 2 and x<3, a <"_qs) };
        QTest::newRow("entities and comments")
            << u"&lt;b&gt; &amp; &#x4E2D;&#25991;<!-- <rate absspeed=\"9\"> -->!"_qs
            << QList<Run> { run(u"<b> & 中文!"_qs) };
        QTest::newRow("empty") << QString() << QList<Run> {};
    }
    void markupRuns()
    {
        QFETCH(QString, markup);
        QFETCH(QList<Run>, runs);
        const QList<Run> actual = SpeechEngineMarkup::parse(markup);
        QStringList shown;
        // The actual runs are formatted only for the failure message.
        for (const Run &r : actual)
            shown << u"[%1|%2|%3|%4|%5]"_qs.arg(r.voiceName, r.voiceLanguage)
                         .arg(r.rate)
                         .arg(r.volume)
                         .arg(r.text);
        QVERIFY2(actual == runs, qPrintable(shown.join(u' ')));
    }

    void voicesCarryWindowsLanguageIds()
    {
        const QList<SpeechVoice> voices = engine().voices();
        const auto language = [&](const QString &name) {
            for (const SpeechVoice &v : voices)
                if (v.name == name)
                    return v.language;
            return u"(absent)"_qs;
        };
        QCOMPARE(engine().defaultEnglishVoice(), u"English (America)"_qs);
        QCOMPARE(engine().defaultChineseVoice(), u"Chinese (Mandarin, latin as Pinyin)"_qs);
        QCOMPARE(language(u"English (America)"_qs), u"409"_qs);
        QCOMPARE(language(u"English (Great Britain)"_qs), u"809"_qs);
        QCOMPARE(language(u"Chinese (Mandarin, latin as Pinyin)"_qs), u"804"_qs);
        // Language ids are hex strings, compared as text.
        QCOMPARE(language(u"Chinese (Cantonese)"_qs), u"C04"_qs);
        int chinese = 0;
        for (const SpeechVoice &v : voices)
            chinese += v.language.contains(u"804"_qs);
        QCOMPARE(chinese, 2); // Mandarin, with Latin read as English or as pinyin
    }

    void spokenFilesAreNotSilent_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::newRow("English")
            << u"<voice required=\"name=English (America)\">Good morning, teacher."_qs;
        QTest::newRow("Chinese")
            << u"<voice required=\"name=Chinese (Mandarin, latin as Pinyin)\">老师，早上好。"_qs;
        QTest::newRow("odd characters and broken markup")
            << u"hello 😀™ <<< >>> &#xFFFFFF; &bogus; </voice> world <rate absspeed=\"x"_qs;
        QTest::newRow("mixed, unknown voices")
            << u"<voice required=\"name=VW Kate\">apple <voice required=\"name=VW Wang\">苹果"_qs;
    }
    void spokenFilesAreNotSilent()
    {
        QFETCH(QString, markup);
        const QList<qint16> samples = spoken(markup);
        // 8000 samples is half a second at 16 kHz. 0.02 is the threshold on the rms helper's
        // scale.
        QVERIFY2(samples.size() > 8000, qPrintable(QString::number(samples.size())));
        QVERIFY2(rms(samples) > 0.02, qPrintable(QString::number(rms(samples))));
    }

    void rateChangesLength()
    {
        const QString text = u"The quick brown fox jumps over the lazy dog."_qs;
        const qsizetype fast = spoken(u"<rate absspeed=\"10\">"_qs + text).size();
        const qsizetype normal = spoken(text).size();
        const qsizetype slow = spoken(u"<rate absspeed=\"-10\">"_qs + text).size();
        // Each step in rate must more than halve the sample count: fast × 2 < normal and normal ×
        // 2 < slow.
        QVERIFY2(fast * 2 < normal && normal * 2 < slow,
            qPrintable(u"%1 %2 %3"_qs.arg(fast).arg(normal).arg(slow)));
    }

    void volumeZeroIsSilentButTakesTime()
    {
        const QList<qint16> silent = spoken(u"<volume level=\"0\">hello world</volume>"_qs);
        QVERIFY(silent.size() > 4000);
        // Volume 0 gives exactly zero samples, yet the clip still lasts over a quarter second.
        QCOMPARE(rms(silent), 0.0);
        // espeak-ng's output varies a little from call to call; lengths and levels are compared
        // with some room.
        const QList<qint16> half = spoken(u"<volume level=\"50\">hello world</volume>"_qs);
        const QList<qint16> full = spoken(u"hello world"_qs);
        // Half volume keeps the length within 2 % and halves the level within 10 %, so the volume
        // scales the samples linearly.
        QVERIFY(std::abs(half.size() - full.size()) < full.size() / 50);
        QVERIFY2(std::abs(rms(half) * 2 - rms(full)) < 0.1 * rms(full),
            qPrintable(u"%1 %2"_qs.arg(rms(half)).arg(rms(full))));
    }

    void tagsAreNeverSpoken_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("plain");
        QTest::newRow("unknown tag with words in it")
            << u"hello <bookmark mark=\"one two three four five six\"/>world"_qs
            << u"hello world"_qs;
        QTest::newRow("unbalanced and unknown tags")
            << u"</voice><emph>good</emph> <volume level=\"100\">morning</rate>"_qs
            << u"good morning"_qs;
    }
    void tagsAreNeverSpoken()
    {
        QFETCH(QString, markup);
        QFETCH(QString, plain);
        const qsizetype tagged = spoken(markup).size();
        const qsizetype expected = spoken(plain).size();
        // If tag text were spoken, the tagged clip would run longer than the plain one by more
        // than the 2 % allowed.
        QVERIFY2(tagged > 0 && std::abs(tagged - expected) < expected / 50,
            qPrintable(u"%1 %2"_qs.arg(tagged).arg(expected)));
    }

    void voiceChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voice");
        const QString english = u"English (America)"_qs;
        const QString chinese = u"Chinese (Mandarin, latin as Pinyin)"_qs;
        QTest::newRow("named") << u"English (Great Britain)"_qs << QString() << u"water"_qs
                               << u"English (Great Britain)"_qs;
        QTest::newRow("name without regard to case")
            << u"english (great britain)"_qs << QString() << u"water"_qs
            << u"English (Great Britain)"_qs;
        QTest::newRow("unknown name, English text")
            << u"VW Kate"_qs << QString() << u"hello"_qs << english;
        // Unknown names fall back by the text: Chinese characters pick the Chinese default, while
        // digits alone pick the English one.
        QTest::newRow("unknown name, Chinese text")
            << u"VW Wang"_qs << QString() << u"苹果，"_qs << chinese;
        QTest::newRow("none, Chinese text") << QString() << QString() << u"a 苹果"_qs << chinese;
        QTest::newRow("none, digits") << QString() << QString() << u"12 "_qs << english;
        // With no name, the language id alone picks the voice.
        QTest::newRow("by language")
            << QString() << u"809"_qs << u"hello"_qs << u"English (Great Britain)"_qs;
    }
    void voiceChoice()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, voice);
        QCOMPARE(engine().voiceFor(name, language, text), voice);
    }

    void speakingAloudCutsOffAndEmptyOnlyStops()
    {
        RecordingOutput output;
        engine().setSoundOutput(&output);
        engine().speak(u"hello"_qs);
        engine().speak(u"<volume level=\"0\">again</volume>"_qs);
        engine().speak(QString());
        engine().setSoundOutput(nullptr);
        const QString play = u"play %1"_qs.arg(engine().sampleRate());
        // Each speak stops the output first. Empty text only stops, so three calls give stop,
        // play, stop, play, stop.
        QCOMPARE(output.calls, QStringList({ u"stop"_qs, play, u"stop"_qs, play, u"stop"_qs }));
        QVERIFY(output.lastSamples.size() > 2000);
        // The last buffer comes from the volume-0 text, so every byte is zero while it still holds
        // over 2000 bytes.
        QCOMPARE(output.lastSamples.count('\0'), output.lastSamples.size());
    }

    void trimSilence_data()
    {
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("trailing");
        QTest::addColumn<int>("expected");
        // 10 ms are kept before the sound and 40 ms after it, as far as the clip has them.
        QTest::newRow("long silences") << 8000 << 1600 << 8000 << 160 + 1600 + 640;
        // 50 and 100 samples are under the limits and are kept whole, giving 1750.
        QTest::newRow("short silences") << 50 << 1600 << 100 << 50 + 1600 + 100;
        QTest::newRow("no silence") << 0 << 1600 << 0 << 1600;
        // A clip with no sound at all is trimmed to nothing.
        QTest::newRow("only silence") << 4000 << 0 << 0 << 0;
    }
    void trimSilence()
    {
        QFETCH(int, leading);
        QFETCH(int, sound);
        QFETCH(int, trailing);
        QFETCH(int, expected);
        std::vector<qint16> samples(size_t(leading), qint16(20)); // noise below 1 %
        for (int i = 0; i < sound; ++i)
            samples.push_back(qint16(i % 2 ? 5000 : -5000));
        samples.insert(samples.end(), size_t(trailing), qint16(-20));
        const std::vector<qint16> trimmed = LetterClips::trimSilence(samples);
        QCOMPARE(qsizetype(trimmed.size()), qsizetype(expected));
        if (sound > 0)
            QCOMPARE(trimmed.at(size_t(qMin(leading, 160))), qint16(-5000));
    }

    void letterClips()
    {
        const QString folder = m_dir.filePath(u"app/letter"_qs);
        QString error;
        QVERIFY2(LetterClips::make(engine(), folder, &error), qPrintable(error));
        QDir dir(folder);
        // 52 files means two clips for each of the 26 letters, one for each value of last.
        QCOMPARE(dir.entryList(QDir::Files).size(), 52);
        for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
            for (const bool last : { false, true }) {
                // Letters are passed in upper case, while the file names use lower case, as the Q
                // case below shows.
                const QString path = LetterClips::clipPath(folder, QChar(letter).toUpper(), last);
                QVERIFY2(QFile::exists(path), qPrintable(path));
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                // 44 is the header size. The rest of the file must be exactly the clip data.
                QCOMPARE(WavHeader::fromBytes(bytes), WavHeader::clip(quint32(bytes.size() - 44)));
                const QList<qint16> samples = clipSamples(readFile(path));
                // A letter name takes well under a second once the silence is gone ("w" is the
                // longest), and the sound starts within the first 10 ms.
                QVERIFY2(samples.size() > 1600 && samples.size() < 16000,
                    qPrintable(u"%1: %2"_qs.arg(path).arg(samples.size())));
                // The check covers the first 200 samples, which is 12.5 ms at 16 kHz. 328 is about
                // 1 % of full scale.
                QVERIFY(std::any_of(samples.cbegin(), samples.cbegin() + 200,
                    [](qint16 s) { return std::abs(s) > 328; }));
            }
        }
        // With last set, upper-case Q maps to q2.wav in the folder.
        QCOMPARE(LetterClips::clipPath(folder, u'Q', true), folder + u"/q2.wav"_qs);
    }

    void unwritableFileIsAnError()
    {
        QString error;
        const QString path = m_dir.filePath(u"no/such/folder/x.wav"_qs);
        QVERIFY(!engine().speakToFile(u"hello"_qs, path, &error));
        // The error text must name the path that could not be written.
        QVERIFY2(error.contains(path), qPrintable(error));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since no widgets are used.
QTEST_GUILESS_MAIN(SpeechTest)
#include "test_speech.moc"
