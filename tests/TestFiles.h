#pragma once

// Small file and clip helpers shared by the tests.

#include "base/WavHeader.h"

#include <QFile>
#include <QList>
#include <QTest>
#include <QtEndian>

#include <cmath>

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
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
