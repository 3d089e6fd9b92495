/*
 * Exercises WavClips on 16-bit mono fixture files written to a temporary directory. LinkWav
 * appends a second clip's samples, or a gap of silence, to the first file in place. CutWavRange
 * copies a time range into a new file, and ReadWavHeader reports a file's format. Each test builds
 * its own WavClips over a ScriptedPrompt, then checks both the bytes on disk and the messages the
 * prompt recorded, read back through texts(). Fixture samples count up, so a misplaced, missing or
 * doubled sample shows in a plain byte comparison.
 */
#include "ScriptedPrompt.h"
#include "audio/WavClips.h"

#include "FileFaults.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Sample i of a fixture holds the value i, so a cut's content shows where it started.
QByteArray countingSamples(int count, int first = 0)
{
    // Two bytes per sample. The modulo keeps every value inside qint16, so counts past 30000 wrap
    // to 0 instead of overflowing: sample 30000 holds 0. The source is built the same way, so cut
    // results still compare.
    QByteArray data(count * 2, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(qint16((first + i) % 30000), data.data() + 2 * i);
    return data;
}

// Builds a RIFF chunk: a four-byte tag, the little-endian body size, the body, and a zero pad byte
// when the body length is odd. A 5-byte body gives 4 + 4 + 5 + 1 = 14 bytes while its size field
// still says 5.
QByteArray chunk(const char *tag, const QByteArray &body)
{
    QByteArray out(tag, 4);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    return out + size + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// Reads an unaligned little-endian 32-bit field. The tests use offset 4 (the RIFF size) and offset
// 40 (the data size of a 44-byte header).
quint32 field32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

class WavTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // All rows and tests share this directory, so a file left by one row is still there for the
    // next unless it is removed.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A plain clip of `samples` 16-bit mono samples at `rate`.
    QString makeClip(const QString &name, int samples, quint32 rate = 16000, int first = 0)
    {
        const QByteArray data = countingSamples(samples, first);
        // The header is made for the real data size, so the file is a 44-byte header followed by
        // exactly samples × 2 bytes.
        writeFile(path(name), WavHeader::pcm(rate, 1, 16, quint32(data.size())).toBytes() + data);
        return path(name);
    }

    // Flattens each recorded prompt to "text | title", in order. An empty title leaves a trailing
    // " | ", which the expected lists spell out.
    static QStringList texts(const ScriptedPrompt &prompt)
    {
        QStringList out;
        for (const auto &record : prompt.records())
            out << record.text + u" | "_qs + record.title;
        return out;
    }

private Q_SLOTS:
    void silenceOfTwoSecondsAddsExactly64000Bytes()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString first = makeClip(u"gap.wav"_qs, 500);
        const QByteArray before = readFile(first);
        // Two seconds at 16 kHz, 16-bit mono is 2 × 16000 × 2 = 64000 bytes of zeros.
        clips.setGapSeconds(2);
        // An empty second path appends only the gap.
        clips.LinkWav(first, QString());

        const QByteArray after = readFile(first);
        QVERIFY2(prompt.records().isEmpty(), qPrintable(texts(prompt).join(u'\n')));
        QCOMPARE(clips.BytesPerSecond(), 32000u);
        QCOMPARE(after.size(), before.size() + 64000);
        // The RIFF size and the data size both grow by exactly the gap.
        QCOMPARE(field32(after, 4), field32(before, 4) + 64000);
        QCOMPARE(field32(after, 40), field32(before, 40) + 64000);
        QCOMPARE(after.left(4), QByteArray("RIFF"));
        // The original 1000 sample bytes stay at offset 44, ahead of the silence.
        QCOMPARE(after.mid(44, 1000), before.mid(44));
        QCOMPARE(after.mid(before.size()), QByteArray(64000, '\0'));
    }

    void joinAppendsSecondClipAndLeavesItAlone()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString first = makeClip(u"a.wav"_qs, 300);
        const QString second = makeClip(u"b.wav"_qs, 200, 16000, 300);
        const QByteArray secondBefore = readFile(second);
        // The first call appends b's 400 bytes. The second, with no gap set, appends 32000 zero
        // bytes: one second at 32000 bytes per second.
        clips.LinkWav(first, second);
        clips.LinkWav(first, QString());

        QVERIFY(prompt.records().isEmpty());
        QCOMPARE(readFile(second), secondBefore);
        const QByteArray after = readFile(first);
        // a holds values 0–299 and b holds 300–499, so the joined data reads as one count from 0
        // to 499.
        const QByteArray expected = countingSamples(500) + QByteArray(32000, '\0');
        QCOMPARE(after.mid(44), expected);
        QCOMPARE(WavHeader::fromBytes(after), WavHeader::clip(quint32(expected.size())));
    }

    void formatMismatchIsReportedAndJoinGoesOn()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString first = makeClip(u"slow.wav"_qs, 100, 22050);
        const QString second = makeClip(u"clip.wav"_qs, 100, 16000);
        clips.LinkWav(first, second);

        QCOMPARE(prompt.records().size(), 1);
        QCOMPARE(prompt.last()->text,
            first + u" 和 "_qs + second + u"的文件格式不一样，生成后可能导致速度异常"_qs);
        QCOMPARE(prompt.last()->title, u"麻烦了，请反馈此信息"_qs);
        QCOMPARE(prompt.last()->buttons, PromptButtons::Ok);
        // 100 samples from each clip: 44 + 200 + 200, even though the formats differ.
        QCOMPARE(readFile(first).size(), 44 + 400);
        // The first join fixed the byte rate; later clips never change it.
        QCOMPARE(clips.BytesPerSecond(), 44100u);
        clips.LinkWav(second, QString());
        // The gap uses the 22050 Hz byte rate, 22050 × 2 = 44100 bytes, not the 32000 that this 16
        // kHz clip alone would give.
        QCOMPARE(readFile(second).size(), 44 + 200 + 44100);
    }

    void unusableSecondClipReportsAndLeavesFirstUnchanged_data()
    {
        QTest::addColumn<QByteArray>("secondBytes");
        QTest::addColumn<bool>("headerUnreadable");
        const QByteArray plain = WavHeader::clip(0).toBytes();
        // A null array writes no file at all. The "empty" row writes a zero-length file.
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("short") << plain.left(20) << true;
        QTest::newRow("not RIFF") << QByteArray("ID3\x04garbage garbage garbage garbage garbage!!")
                                  << true;
        // 36 bytes end right after the format chunk, before any data chunk.
        QTest::newRow("no data chunk") << plain.left(36) << true;
        QTest::newRow("no samples") << plain << false;
        // The header claims 5000 data bytes, but none follow it.
        QTest::newRow("size claims data that are not there")
            << WavHeader::clip(5000).toBytes() << false;
    }
    void unusableSecondClipReportsAndLeavesFirstUnchanged()
    {
        QFETCH(QByteArray, secondBytes);
        QFETCH(bool, headerUnreadable);
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString first = makeClip(u"first.wav"_qs, 50);
        const QString second = path(u"second.wav"_qs);
        // Removes whatever an earlier row wrote, so the "missing" row really has no file.
        QFile::remove(second);
        if (!secondBytes.isNull())
            writeFile(second, secondBytes);
        const QByteArray before = readFile(first);
        clips.LinkWav(first, second);

        // An unreadable header reads as zeros, whose format differs from the first clip's.
        QStringList expected;
        if (headerUnreadable)
            expected << u"Read WAV head Error! "_qs + second + u" | "_qs
                     << first + u" 和 "_qs + second
                    + u"的文件格式不一样，生成后可能导致速度异常 | 麻烦了，请反馈此信息"_qs;
        // Every row ends with the join error, whose title is empty.
        expected << u"合并WAV文件时出错 | "_qs;
        QCOMPARE(texts(prompt), expected);
        QCOMPARE(readFile(first), before);
    }

    // A join the file system refuses says why, and leaves the first clip as it was.
    void joinThatCannotBeWritten()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        // 8000 samples make a 16044-byte file, and joining would add 16000 bytes.
        const QString first = makeClip(u"big.wav"_qs, 8000);
        const QString second = makeClip(u"more.wav"_qs, 8000);
        const QByteArray before = readFile(first);
        {
            // The limit sits 1000 bytes above the first clip's size, well short of what the join
            // needs.
            const FileSizeLimit limit(before.size() + 1000);
            QVERIFY(!clips.LinkWav(first, second));
        }
        QCOMPARE(texts(prompt),
            QStringList { u"合并WAV文件时出错\n文件太大：File too large | "
                          u"Append No2 WAV file to No1 WAV file"_qs });
        QCOMPARE(readFile(first), before);
        // The limit ends with its scope, and the same join then succeeds.
        QVERIFY(clips.LinkWav(first, second));
    }

    void unreadableFirstClipIsNotWritten()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString first = path(u"garbage.wav"_qs);
        // 100 bytes with no RIFF header.
        writeFile(first, QByteArray(100, 'x'));
        const QString second = makeClip(u"ok.wav"_qs, 10);
        clips.LinkWav(first, second);
        QCOMPARE(texts(prompt),
            QStringList({ u"Read WAV head Error! "_qs + first + u" | "_qs,
                first + u" 和 "_qs + second
                    + u"的文件格式不一样，生成后可能导致速度异常 | 麻烦了，请反馈此信息"_qs,
                u"合并WAV文件时出错 | "_qs }));
        QCOMPARE(readFile(first), QByteArray(100, 'x'));
        // No join succeeded, so the byte rate is still 0.
        QCOMPARE(clips.BytesPerSecond(), 0u);
        QVERIFY(!QFile::exists(path(u"nothing.wav"_qs)));
        // A missing first file joined with no second clip is not created.
        clips.LinkWav(path(u"nothing.wav"_qs), QString());
        QVERIFY(!QFile::exists(path(u"nothing.wav"_qs)));
    }

    void filesWithOtherChunksAndLyingSizes()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        // A second clip with an 18-byte format chunk, a LIST chunk before its data and a trailing
        // chunk after them: only the samples are appended.
        QByteArray format = WavHeader::clip(0).toBytes().mid(20, 16) + QByteArray(2, '\0');
        const QByteArray samples = countingSamples(100, 7);
        QByteArray body = QByteArray("WAVE") + chunk("fmt ", format)
            + chunk("LIST", "INFOISFT\x05\0\0\0Lavf\0") + chunk("data", samples)
            + chunk("id3 ", "tail");
        QByteArray riff = "RIFF" + QByteArray(4, '\0') + body;
        // The RIFF size counts the body only, everything after the size field.
        qToLittleEndian<quint32>(quint32(body.size()), riff.data() + 4);
        const QString second = path(u"chunks.wav"_qs);
        writeFile(second, riff);
        // 100 samples give 200 data bytes. The odd-sized format chunk, the LIST chunk and the
        // trailing chunk do not change the result.
        QCOMPARE(clips.ReadWavHeader(second), WavHeader::clip(200));

        // A first clip whose size fields claim far more than it holds (a cut-off download).
        QByteArray lying = WavHeader::clip(1000000).toBytes() + countingSamples(10);
        const QString first = path(u"lying.wav"_qs);
        writeFile(first, lying);
        // The data size comes from the 20 bytes actually present, not the 1000000 claimed.
        QCOMPARE(clips.ReadWavHeader(first).dataSize, 20u);
        clips.LinkWav(first, second);
        QVERIFY(prompt.records().isEmpty());
        const QByteArray after = readFile(first);
        QCOMPARE(after.mid(44), countingSamples(10) + samples);
        // 20 + 200 = 220, and the rewritten header states the true size.
        QCOMPARE(WavHeader::fromBytes(after), WavHeader::clip(220));

        // Data followed by another chunk cannot grow in place.
        const QString tail = path(u"tail.wav"_qs);
        const QByteArray tailBytes
            = WavHeader::clip(20).toBytes() + countingSamples(10) + chunk("LIST", "abcd");
        writeFile(tail, tailBytes);
        clips.LinkWav(tail, QString());
        // Only the join error is added; the bytes of the file are untouched.
        QCOMPARE(texts(prompt), QStringList(u"合并WAV文件时出错 | "_qs));
        QCOMPARE(readFile(tail), tailBytes);
    }

    void cutRange_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("firstSample"); // -1: the cut fails
        QTest::addColumn<int>("sampleCount");
        // The source: 3 s of 16 kHz clip, 48000 samples.
        QTest::newRow("inner range") << 0.5 << 1.25 << 8000 << 12000;
        // An end of 0 means the end of the data, byte 96000, so 2 s to the end is 16000 samples.
        QTest::newRow("end 0 runs to the end") << 2.0 << 0.0 << 32000 << 16000;
        // 1.00001 s is byte 32000.32, taken down to 32000, which is sample 16000.
        QTest::newRow("start rounded down to even bytes") << 1.00001 << 0.0 << 16000 << 32000;
        // 2.01 s is byte 64320, sample 32160. 2.95 s is byte 94400, sample 47200, giving 15040
        // samples.
        QTest::newRow("decimal times land on their byte") << 2.01 << 2.95 << 32160 << 15040;
        QTest::newRow("whole clip") << 0.0 << 3.0 << 0 << 48000;
        // 3.01 s is byte 96320, past the 96000 data bytes.
        QTest::newRow("end beyond the data") << 1.0 << 3.01 << -1 << 0;
        QTest::newRow("start equals end") << 1.0 << 1.0 << -1 << 0;
        QTest::newRow("start after end") << 2.0 << 1.0 << -1 << 0;
        // With the start at the data's end, end 0 leaves an empty range.
        QTest::newRow("start at the end, end 0") << 3.0 << 0.0 << -1 << 0;
        QTest::newRow("negative start") << -0.5 << 1.0 << -1 << 0;
        QTest::newRow("not a number") << qQNaN() << 1.0 << -1 << 0;
    }
    void cutRange()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, firstSample);
        QFETCH(int, sampleCount);
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString source = makeClip(u"lesson.wav"_qs, 48000);
        const QString target = path(u"cut.wav"_qs);
        // The target is pre-filled so a failed cut can be shown to leave it as it was.
        writeFile(target, "old target");

        const bool ok = clips.CutWavRange(source, target, start, end);
        QCOMPARE(ok, firstSample >= 0);
        // Rejected ranges fail quietly, without any prompt.
        QVERIFY(prompt.records().isEmpty());
        if (!ok) {
            QCOMPARE(readFile(target), QByteArray("old target"));
            return;
        }
        const QByteArray out = readFile(target);
        QCOMPARE(WavHeader::fromBytes(out), WavHeader::clip(quint32(sampleCount * 2)));
        // The cut's first value equals its first sample index, because source sample i holds i,
        // wrapped the same way.
        QCOMPARE(out.mid(44), countingSamples(sampleCount, firstSample));
    }

    void cutFromUnreadableSourceFails()
    {
        ScriptedPrompt prompt;
        WavClips clips(prompt);
        const QString target = path(u"untouched.wav"_qs);
        QFile::remove(target);
        // An unreadable source fails without creating the target and adds one header error with an
        // empty title.
        QVERIFY(!clips.CutWavRange(path(u"absent.wav"_qs), target, 0, 0));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(texts(prompt),
            QStringList(u"Read WAV head Error! "_qs + path(u"absent.wav"_qs) + u" | "_qs));
    }
};

QTEST_GUILESS_MAIN(WavTest)
#include "test_wav.moc"
