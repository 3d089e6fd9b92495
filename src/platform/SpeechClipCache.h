#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <optional>
#include <vector>

// Spoken clips kept on disk under a key that names everything the samples depend on (engine,
// voice, rate, volume, text), so a text spoken once is never spoken again. One file an entry:
// a check sum and the 16-bit samples. Safe with other programs using the same folder at once:
// entries are written under a unique name and renamed into place, and a reader that finds an
// entry gone or damaged takes it as missing (a damaged one is removed, so it is made anew).
// Bounded: when the entries pass the size, the least recently used are removed first.
class SpeechClipCache final
{
public:
    static constexpr qint64 DefaultMaxBytes = 256LL * 1024 * 1024;

    explicit SpeechClipCache(QString folder, qint64 maxBytes = DefaultMaxBytes);

    const QString &folder() const { return m_folder; }
    std::optional<std::vector<qint16>> find(const QByteArray &key);
    // False when the entry could not be written (the clip is still good to use).
    bool store(const QByteArray &key, const std::vector<qint16> &samples);

    // The entry file of a key; for tests.
    QString entryPath(const QByteArray &key) const;
    // Removes the least recently used entries until the rest are under the bound.
    void trim();

private:
    QString m_folder;
    qint64 m_maxBytes;
    QMutex m_mutex;
    // What this program added since it last counted the folder.
    qint64 m_bytesSinceCount = 0;
    qint64 m_counted = -1;
};
