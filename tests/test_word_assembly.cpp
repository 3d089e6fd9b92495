/*
 * Drives WordAssembly and ClipPreparation through an AudioFixture that supplies stub speech clips,
 * settings, a scripted prompt and a progress display. Each test sets options as a
 * semicolon-separated key=value string and assembles one WordWork entry. It then compares the
 * word's output clip with the sample data the fixture builds from a layout string. It also checks
 * the offsets, total length and sequence that assembly writes back into the entry. Further tests
 * cover progress values, sentences with a translation, cutting lesson recordings, word recordings
 * that are not WAV, and how an error ends a word.
 */
#include "AudioFixture.h"

#include "audio/ClipPreparation.h"
#include "audio/Mp3Encoder.h"
#include "audio/WordAssembly.h"

using namespace Qt::StringLiterals;

namespace {

// The default id 7 shows up in the output file name, as it_7_0.wav.
WordWork wordEntry(const QString &word, const QString &mean, const QString &sample, qint32 id = 7)
{
    WordWork entry;
    entry.word = word;
    entry.mean = mean;
    entry.sample = sample;
    entry.id = id;
    return entry;
}

// The sample bytes after the fixed-size header.
QByteArray dataOf(const QString &path)
{
    return readFile(path).mid(WavHeader::Size);
}

} // namespace

class WordAssemblyTest : public QObject
{
    Q_OBJECT

    // Clips of different lengths and values, so that a misplaced or missing item shows.
    static void addSpeech(AudioFixture &f)
    {
        f.speech.add(u"谢谢"_s, u"t"_s, 700, 400);
        f.speech.add(u"Thank"_s, u"en"_s, 900, 350);
        f.speech.add(u"like"_s, u"s"_s, 800, 300);
        f.speech.add(u"它"_s, u"m"_s, 600, 200);
        f.speech.add(u"mail"_s, u"w"_s, 500, 100);
        f.speech.add(u"it"_s, u"w"_s, 500, 100);
    }

private Q_SLOTS:
    void layouts_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("sequence");

        // Shared inputs, so that rows differ only in settings and layout.
        const QString it = u"it"_s, mean = u"pron. 它"_s, sample = u"I like it."_s;
        QTest::newRow("order 4: word, letters, word, meaning, sentence")
            << it << mean << sample << u"Sequence=4"_s << u"w p1 i1 t2 p1 w p1 ^2 m p1 ^3 s p2"_s
            << 4;
        QTest::newRow("order 1: word, letters, sentence, meaning")
            << it << mean << sample << u"Sequence=1"_s << u"w p1 i1 t2 p1 ^2 s p2 ^3 m p1"_s << 1;
        // With sentence and meaning off under order 1, nothing follows the second mark, and the
        // third offset is 0.
        QTest::newRow("order 1 without sentence and meaning: third offset 0")
            << it << mean << sample << u"Sequence=1;Sample=0;Mean=0"_s << u"w p1 i1 t2 p1 ^2"_s
            << 1;
        QTest::newRow("order 2") << it << mean << sample << u"Sequence=2"_s
                                 << u"w p1 i1 t2 p1 ^2 m p1 ^3 s p2"_s << 2;
        QTest::newRow("order 3") << it << mean << sample << u"Sequence=3"_s
                                 << u"w p1 i1 t2 p1 w p1 ^2 s p2 ^3 m p1"_s << 3;
        QTest::newRow("order 5: meaning, word, letters, sentence")
            << it << mean << sample << u"Sequence=5"_s << u"m p1 ^2 w p1 i1 t2 p1 ^3 s p2"_s << 5;
        QTest::newRow("order 5 reads the meaning also with the meaning off")
            << it << mean << sample << u"Sequence=5;Mean=0"_s << u"m p1 ^2 w p1 i1 t2 p1 ^3 s p2"_s
            << 5;
        // With no meaning text, order 5 falls back, and the entry's sequence reads 2.
        QTest::newRow("order 5 without a meaning clip keeps the word, read as order 2")
            << it << QString() << sample << u"Sequence=5"_s << u"w p1 i1 t2 p1 ^2 ^3 s p2"_s << 2;
        // Pauses are rounded half to even, with a floor of 1. Word space 2.5 gives 2, letter space
        // 1.5 gives 2, meaning space 0.4 gives 1, and sentence space 3.5 gives 4, as the layout's
        // pause tokens show.
        QTest::newRow("repetitions, pauses rounded half to even and at least 1")
            << it << mean << sample
            << u"Sequence=4;WordTimes=2;LetterTimes=2;SampleTimes=2;WordSpaceTime=2.5;"
               u"LetterSpaceTime=1.5;MeanSpaceTime=0.4;SampleSpaceTime=3.5"_s
            << u"w p2 w p2 i1 t2 p2 i1 t2 p2 w p2 ^2 m p1 ^3 s p4 s p4"_s << 4;
        // The hyphen is skipped, so only the five letter clips are read.
        QTest::newRow("only the letters of e-mail are spelled")
            << u"e-mail"_s << mean << sample << u"Sequence=2;Mean=0;Sample=0"_s
            << u"w p1 e1 m1 a1 i1 l2 p1 ^2"_s << 2;
        QTest::newRow("capitals find the lower-case letter clips")
            << u"IT"_s << mean << sample << u"Sequence=2;Mean=0;Sample=0"_s << u"w p1 i1 t2 p1 ^2"_s
            << 2;
        QTest::newRow("no spelling") << it << mean << sample << u"Sequence=4;Spell=0"_s
                                     << u"w p1 w p1 ^2 m p1 ^3 s p2"_s << 4;
    }

    void layouts()
    {
        QFETCH(QString, word);
        QFETCH(QString, mean);
        QFETCH(QString, sample);
        QFETCH(QString, settings);
        QFETCH(QString, layout);
        QFETCH(int, sequence);
        AudioFixture f;
        addSpeech(f);
        // The upper-case word gets its own stub clip. The "capitals" row then finds its word clip,
        // while its letters must still come from the lower-case clips.
        f.speech.add(u"IT"_s, u"w"_s, 500, 100);
        f.set(settings);
        WordAssembly assembly(*f.context);
        WordWork entry = wordEntry(word, mean, sample);
        assembly.assemble(entry);

        const AudioFixture::Layout expected = f.layout(layout);
        const QString w = assembly.wordClipPath(entry);
        // The name is the word, the entry id 7, then _0.
        QCOMPARE(QFileInfo(w).fileName(), word + u"_7_0.wav"_s);
        const QByteArray bytes = readFile(w);
        // On a mismatch, the message shows both sides as sampleRuns summaries instead of raw
        // bytes.
        QVERIFY2(bytes.mid(WavHeader::Size) == expected.data,
            qPrintable(
                sampleRuns(bytes.mid(WavHeader::Size)) + u" / "_s + sampleRuns(expected.data)));
        QCOMPARE(WavHeader::fromBytes(bytes), WavHeader::clip(quint32(expected.data.size())));
        QCOMPARE(entry.secondOffset, expected.second);
        QCOMPARE(entry.thirdOffset, expected.third);
        // The total length is the number of data bytes in the output clip.
        QCOMPARE(entry.totalLength, qint64(expected.data.size()));
        QCOMPARE(entry.sequence, sequence);
        QCOMPARE(f.prompt.records().size(), 0);
        // Progress starts at 5 and passes through 80.
        QCOMPARE(f.display.wordProgress.first(), 5);
        QVERIFY(f.display.wordProgress.contains(80));
    }

    // The per-word bar during clip preparation: each conversion shows a value when it starts
    // and another when its clip is done.
    void clipPreparationProgress_data()
    {
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QList<int>>("progress");
        // Each conversion adds a start value and a done value, so three clips give more values
        // than the word alone.
        QTest::newRow("word, meaning and sentence")
            << u"pron. 它"_s << u"I like it."_s
            << QList<int> { 5, 10, 12, 15, 25, 30, 35, 40, 45, 50 };
        QTest::newRow("word only") << QString() << QString() << QList<int> { 5, 10, 15, 25, 30 };
    }

    void clipPreparationProgress()
    {
        QFETCH(QString, mean);
        QFETCH(QString, sample);
        QFETCH(QList<int>, progress);
        AudioFixture f;
        addSpeech(f);
        QString stepLabel;
        ClipPreparation preparation(*f.context, stepLabel);
        preparation.prepare(wordEntry(u"it"_s, mean, sample));
        QCOMPARE(f.display.wordProgress, progress);
    }

    void translationJoinsTheSentence_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("firstPart");

        // The marker separates the sentence from its translation inside entry.sample.
        const QString marker = WordWork::TranslationMarker;
        QTest::newRow("sentence, then translation")
            << u"Sequence=4"_s << u"w p1 i1 t2 p1 w p1 ^2 m p1 ^3 en p1 t p2"_s
            << u"Thank you."_s + marker + u"谢谢你。"_s << u"en"_s;
        // CNSample=1 puts the translation first. MeancnSpacetime=2 sets the pause between the
        // parts, which the offset check reads back below.
        QTest::newRow("translation first") << u"Sequence=4;CNSample=1;MeancnSpacetime=2"_s
                                           << u"w p1 i1 t2 p1 w p1 ^2 m p1 ^3 t p2 en p2"_s
                                           << u"谢谢你。"_s + marker + u"Thank you."_s << u"t"_s;
    }

    // Mixed reading speaks the two parts as two clips, also with the translation option off.
    void translationJoinsTheSentence()
    {
        QFETCH(QString, settings);
        QFETCH(QString, layout);
        QFETCH(QString, sample);
        QFETCH(QString, firstPart);
        AudioFixture f;
        addSpeech(f);
        f.set(settings);
        WordAssembly assembly(*f.context);
        // The sentence mixes English and Chinese with no marker; assembly has to split it.
        WordWork entry = wordEntry(u"it"_s, u"pron. 它"_s, u"Thank you.谢谢你。"_s);
        assembly.assemble(entry);

        const AudioFixture::Layout expected = f.layout(layout);
        QVERIFY(dataOf(assembly.wordClipPath(entry)) == expected.data);
        // The sample text is rewritten with the marker, parts in reading order.
        QCOMPARE(entry.sample, sample);
        const double pause = f.settings->number(Setting::MeancnSpaceTime);
        // The translation offset is in seconds: the first part's bytes at 32000 bytes per second,
        // plus the pause between parts.
        QCOMPARE(entry.translationOffset, f.speech.data(firstPart).size() / 32000.0 + pause);
        QCOMPARE(f.prompt.records().size(), 0);
    }

    // A lesson recording is decoded once per program run and cut by time for every word.
    void lessonRecordingsDecodedOnceAndCut()
    {
        AudioFixture f;
        addSpeech(f);
        f.set(u"Sequence=2;Spell=0;Mean=0;SampleSpaceTime=1"_s);
        // 20 s of a lesson whose sample values count up, as MP3.
        QByteArray lesson(20 * 32000, '\0');
        for (int i = 0; i < lesson.size() / 2; ++i)
            qToLittleEndian<qint16>(qint16((i / 160) % 2000), lesson.data() + 2 * i);
        writeClip(f.path(u"lesson.wav"_s), lesson);
        // Encoding to MP3 makes assembly decode the lesson before cutting it.
        QVERIFY(Mp3Encoder::encode(f.path(u"lesson.wav"_s), f.path(u"lesson.mp3"_s), 64));

        WordAssembly assembly(*f.context);
        WordWork first = wordEntry(u"it"_s, QString(), u"I like it."_s);
        first.samplesound = f.path(u"lesson.mp3"_s);
        first.starttime = 12.5;
        first.endtime = 15;
        assembly.assemble(first);
        QCOMPARE(f.state.TempSourceList, QStringList { f.path(u"lesson.mp3"_s) });
        // One decoded copy is kept in scratch and listed for later cleanup.
        QCOMPARE(f.state.TempFileList, QStringList { f.folders.inScratch(u"~stmp0"_s) });
        const QByteArray word = f.speech.data(u"w"_s);
        // word, 1 s, 2.5 s of the lesson, 1 s
        QCOMPARE(first.totalLength, qint64(word.size() + 32000 + 80000 + 32000));
        QCOMPARE(first.thirdOffset, qint64(word.size() + 32000));
        // The timestamp shows below that the next word reuses this copy without decoding again.
        const QDateTime decoded = QFileInfo(f.folders.inScratch(u"~stmp0"_s)).lastModified();

        WordWork second = wordEntry(u"it"_s, QString(), u"I like it."_s, 8);
        second.samplesound = first.samplesound;
        second.endtime = 2; // from the start
        assembly.assemble(second);
        QCOMPARE(f.state.TempFileList.size(), 1);
        QCOMPARE(QFileInfo(f.folders.inScratch(u"~stmp0"_s)).lastModified(), decoded);
        // With no start time, the range covers 0–2 s, 2 × 32000 = 64000 bytes.
        QCOMPARE(second.totalLength, qint64(word.size() + 32000 + 64000 + 32000));

        // A range past the end of the lesson: the message, and the word without a sentence.
        WordWork bad = wordEntry(u"it"_s, QString(), u"I like it."_s, 9);
        bad.samplesound = first.samplesound;
        bad.starttime = 19;
        // 19 s to 25 s runs past the end of the 20 s lesson.
        bad.endtime = 25;
        assembly.assemble(bad);
        QCOMPARE(f.prompt.records().size(), 1);
        // Named: the word, the recording and the two times.
        QCOMPARE(f.prompt.last()->text,
            u"it的时间选区不正确：%1，19 秒到 25 秒"_s.arg(first.samplesound));
        QCOMPARE(f.prompt.last()->title, QString());
        // Only the word and one pause remain, with no sentence and a third offset of 0. The
        // earlier entry keeps its result.
        QCOMPARE(bad.totalLength, qint64(word.size() + 32000));
        QCOMPARE(bad.thirdOffset, 0);
        QVERIFY(bad.failed);
        QVERIFY(!second.failed);
    }

    // A word recording that is not a WAV file: asked about once per word until the answer to
    // "the same next time?" is Yes.
    void wordRecordingThatIsNotWav()
    {
        AudioFixture f;
        addSpeech(f);
        f.set(u"Sequence=2;Spell=0;Mean=0;Sample=0"_s);
        writeClip(f.path(u"tone.wav"_s), samples(16000, 3000));
        // MP3 data is stored under a .wav name.
        QVERIFY(Mp3Encoder::encode(f.path(u"tone.wav"_s), f.path(u"voice.wav"_s), 32));

        WordAssembly assembly(*f.context);
        const auto build = [&](qint32 id) {
            WordWork entry = wordEntry(u"it"_s, QString(), QString(), id);
            entry.wordsound = f.path(u"voice.wav"_s);
            assembly.assemble(entry);
            return entry;
        };
        const QString question = f.path(u"voice.wav"_s)
            + u" 文件格式不是标准Wav格式，请问是否强制按MP3文件格式进行处理？\n"_s;

        // Yes forces MP3 decoding. No declines reusing the choice, so the next word asks again.
        f.prompt.queueAnswer(PromptAnswer::Yes);
        f.prompt.queueAnswer(PromptAnswer::No);
        const WordWork first = build(1);
        QCOMPARE(f.prompt.records().size(), 2);
        QCOMPARE(f.prompt.records().at(0).text, question);
        QCOMPARE(f.prompt.records().at(0).title, u"语音文件格式错误"_s);
        QCOMPARE(f.prompt.records().at(0).buttons, PromptButtons::YesNo);
        QCOMPARE(f.prompt.records().at(1).text, u"下次均采用相同处理方式？"_s);
        QVERIFY(!assembly.preparation().RememberMp3Choice());
        // Decoded as MP3: about a second of sound, then the pause.
        QVERIFY(first.totalLength > 32000 + 30000);

        // Two Yes answers make the choice stick.
        f.prompt.queueAnswer(PromptAnswer::Yes);
        f.prompt.queueAnswer(PromptAnswer::Yes);
        build(2);
        QCOMPARE(f.prompt.records().size(), 4);
        QVERIFY(assembly.preparation().RememberMp3Choice());
        // The third word asks nothing and decodes to the same length as the first.
        const WordWork third = build(3);
        QCOMPARE(f.prompt.records().size(), 4);
        QCOMPARE(third.totalLength, first.totalLength);
        // The speech stub's spoken list stays empty for all three words.
        QVERIFY(f.speech.spoken.isEmpty());
    }

    void errorsEndTheWordWithOneMessage_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meansound");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held");

        // No word and no recording: nothing is held, so no output file is expected.
        QTest::newRow("nothing to speak and no recording")
            << QString() << QString() << u"Error in wordsound to wav"_s
            << u"单词为空，也没有单词的语音文件 - Brisvane"_s << QString();
        // An empty text column means the message text is not compared for this row.
        QTest::newRow("a meaning recording that is not sound")
            << u"it"_s << u"junk.wav"_s << u"Error in meansound to wav"_s << QString() << u"w"_s;
        QTest::newRow("a meaning recording that is a bare header")
            << u"it"_s << u"bare.wav"_s << u"Error in meansound to wav"_s
            << u"语音文件里没有声音：%1/bare.wav - Brisvane"_s << u"w"_s;
    }

    // The word's file then holds what was done, and its offsets say so.
    void errorsEndTheWordWithOneMessage()
    {
        QFETCH(QString, word);
        QFETCH(QString, meansound);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, held);
        AudioFixture f;
        addSpeech(f);
        f.set(u"Sequence=4"_s);
        QFile junk(f.path(u"junk.wav"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // A RIFF header followed by junk instead of a format chunk.
        junk.write("RIFF\x10\0\0\0WAVEjunkjunk");
        junk.close();
        QFile bare(f.path(u"bare.wav"_s));
        QVERIFY(bare.open(QIODevice::WriteOnly));
        // A header claiming zero data bytes.
        bare.write(WavHeader::clip(0).toBytes());
        bare.close();

        WordAssembly assembly(*f.context);
        WordWork entry = wordEntry(word, u"pron. 它"_s, u"I like it."_s);
        if (!meansound.isEmpty())
            entry.meansound = f.path(meansound);
        entry.secondOffset = entry.thirdOffset = 99999; // left from an earlier batch
        assembly.assemble(entry);

        // Assembly stops at the first error, so exactly one message is shown.
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(f.prompt.last()->title, title);
        if (!text.isEmpty())
            QCOMPARE(f.prompt.last()->text, text.replace(u"%1/bare.wav"_s, f.path(u"bare.wav"_s)));
        QVERIFY(entry.failed);
        // A message never ends with a bare separator.
        QVERIFY(f.prompt.last()->text.endsWith(u" - "_s) == false);
        const QByteArray expected = f.layout(held).data;
        QCOMPARE(entry.totalLength, qint64(expected.size()));
        // The stale 99999 offsets are reset to 0, even when part of the word was built.
        QCOMPARE(entry.secondOffset, 0);
        QCOMPARE(entry.thirdOffset, 0);
        // Nothing was held, so no output file may exist.
        if (held.isEmpty())
            QVERIFY(!QFile::exists(assembly.wordClipPath(entry)));
        else
            QVERIFY(dataOf(assembly.wordClipPath(entry)) == expected);
    }
};

QTEST_GUILESS_MAIN(WordAssemblyTest)
#include "test_word_assembly.moc"
