#pragma once

#include "base/ReplacingFile.h"

#include <QString>

#include <vector>

// Writes a clip (16 kHz, 16-bit mono PCM, plain 44-byte header) sample block by sample block.
// The file at the path is replaced only by commit(); until then a good old file stays as it was.
class ClipWriter final
{
public:
    explicit ClipWriter(const QString &path)
        : m_file(path)
    { }

    bool open();
    // Samples from -1 to 1; values beyond are clipped.
    bool write(const float *samples, qsizetype count);
    bool write(const qint16 *samples, qsizetype count);
    // Samples from -1 to 1 as the 16-bit samples write() stores.
    static std::vector<qint16> converted(const float *samples, qsizetype count);
    bool commit();

    qint64 sampleCount() const { return m_bytes / 2; }
    QString errorString() const { return m_file.errorString(); }

private:
    ReplacingFile m_file;
    qint64 m_bytes = 0;
};
