/*
 * Keeps spoken clips on disk, one file a key, named by the SHA-256 hex of the key and laid out as
 * Magic, the SHA-256 of the data, then little-endian 16-bit samples. find() checks that layout and
 * the sum before trusting a file. store() writes a temporary .part file in the same folder and
 * renames it over the entry. Each store adds its size to a running count under m_mutex; once the
 * count is unknown or over the bound, trim() counts the folder again and deletes stale part files
 * and the oldest entries.
 */
#include "platform/SpeechClipCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

namespace {

constexpr QByteArrayView Magic = "BVCLIP1\n";
constexpr qsizetype HashSize = 32;
const QString EntrySuffix = QStringLiteral(".clip");
// A part file older than this was left by a program that was killed while writing it.
constexpr qint64 LeftoverSeconds = 3600;

QByteArray checkSum(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace

SpeechClipCache::SpeechClipCache(QString folder, qint64 maxBytes)
    : m_folder(std::move(folder))
    , m_maxBytes(maxBytes)
{
    QDir().mkpath(m_folder);
}

QString SpeechClipCache::entryPath(const QByteArray &key) const
{
    return m_folder + u'/'
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex())
        + EntrySuffix;
}

std::optional<std::vector<qint16>> SpeechClipCache::find(const QByteArray &key)
{
    const QString path = entryPath(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype head = Magic.size() + HashSize;
    // Slicing at most to the file's size gives a short file an empty view instead of reading past
    // its end; the checks below then reject it.
    const QByteArrayView data = QByteArrayView(bytes).sliced(std::min(head, bytes.size()));
    // An odd number of sample bytes, a wrong magic or a sum that does not match all count as
    // damage.
    if (bytes.size() < head || (bytes.size() - head) % 2 != 0 || !bytes.startsWith(Magic)
        || QByteArrayView(bytes).sliced(Magic.size(), HashSize) != checkSum(data)) {
        file.close();
        QFile::remove(path);
        return std::nullopt;
    }
    // Recently used entries are the last to go.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    std::vector<qint16> samples(size_t(data.size() / 2));
    qFromLittleEndian<qint16>(data.data(), qsizetype(samples.size()), samples.data());
    return samples;
}

bool SpeechClipCache::store(const QByteArray &key, const std::vector<qint16> &samples)
{
    QByteArray data(qsizetype(samples.size()) * 2, Qt::Uninitialized);
    qToLittleEndian<qint16>(samples.data(), qsizetype(samples.size()), data.data());
    // The part file is made in the cache folder, so the rename below stays within one file system.
    QTemporaryFile part(m_folder + QStringLiteral("/XXXXXX.part"));
    part.setAutoRemove(true);
    if (!part.open() || part.write(Magic.data(), Magic.size()) != Magic.size()
        || part.write(checkSum(data)) != HashSize || part.write(data) != data.size()
        || !part.flush())
        return false;
    // rename() replaces an entry another program wrote meanwhile in one step; QFile::rename
    // would refuse it.
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
            QFile::encodeName(entryPath(key)).constData())
        != 0)
        return false;
    part.setAutoRemove(false);
    // Sizes are counted only after the rename, so a failed write never adds to the total.
    QMutexLocker lock(&m_mutex);
    m_bytesSinceCount += part.size();
    // m_counted is -1 until the first trim(), so the first store of a run always counts the
    // folder.
    if (m_counted < 0 || m_counted + m_bytesSinceCount > m_maxBytes) {
        // The lock is released before trim(), which takes the same mutex.
        lock.unlock();
        trim();
    }
    return true;
}

void SpeechClipCache::trim()
{
    QMutexLocker lock(&m_mutex);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QFileInfoList entries;
    qint64 total = 0;
    for (const QFileInfo &info :
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.fileName().endsWith(EntrySuffix)) {
            entries << info;
            total += info.size();
        } else if (info.fileName().endsWith(QStringLiteral(".part"))
            && info.lastModified().secsTo(now) > LeftoverSeconds) {
            QFile::remove(info.filePath());
        }
    }
    if (total > m_maxBytes) {
        // Down to nine tenths, so that the next few entries do not each start a count.
        std::sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return a.lastModified() < b.lastModified();
        });
        for (const QFileInfo &info : std::as_const(entries)) {
            // With 256 MiB allowed, removal stops at 241591905 bytes: a tenth of the bound,
            // rounded down, times nine.
            if (total <= m_maxBytes / 10 * 9)
                break;
            // An entry that another program removed first does not lower the total here.
            if (QFile::remove(info.filePath()))
                total -= info.size();
        }
    }
    // The folder total left after removals becomes the base that store() adds to.
    m_counted = total;
    m_bytesSinceCount = 0;
}
