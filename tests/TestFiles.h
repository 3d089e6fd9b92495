#pragma once

// Small file and clip helpers shared by the tests.

#include "audio/AudioDecoder.h"
#include "base/WavHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <vector>

// The bytes of a file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a file that must be there; "<unreadable>" when it cannot be read, so that a
// missing file never passes for an empty one.
inline QByteArray readExistingFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The samples of an MP3 file as our decoder gives them; empty when it cannot be decoded.
inline std::vector<float> decodedMp3(const QString &path, int *rate = nullptr)
{
    AudioDecoder decoder;
    if (!decoder.open(path, AudioDecoder::Kind::Mp3))
        return {};
    if (rate)
        *rate = decoder.sampleRate();
    std::vector<float> samples;
    float block[4096];
    for (qsizetype n; (n = decoder.read(block, 4096)) > 0;)
        samples.insert(samples.end(), block, block + n);
    return samples;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// writeFile() for a file whose folder may not be there yet.
inline void writeFileMakingFolder(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeFile(path, bytes);
}

// The samples of a clip in the 44-byte-header format.
inline QList<qint16> clipSamples(const QByteArray &clip)
{
    QList<qint16> samples;
    for (qsizetype i = WavHeader::Size; i + 1 < clip.size(); i += 2)
        samples << qFromLittleEndian<qint16>(clip.constData() + i);
    return samples;
}

// Root mean square level, 1.0 for full scale.
inline double rms(const QList<qint16> &samples)
{
    double sum = 0;
    for (qint16 s : samples)
        sum += double(s) * s;
    return samples.isEmpty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
}
