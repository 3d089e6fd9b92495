#pragma once

#include <QFile>
#include <QString>

// A file written beside its target ("<target>.~part") that replaces the target only on commit(),
// so a failed write never leaves a half-written clip. Unlike QSaveFile it does not sync to disk:
// clips are working files, and the sync made every clip cost several times its writing.
class ReplacingFile final
{
public:
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open();
    QFile &device() { return m_part; }
    bool commit();
    // Keeps the cause of a failed write through device() in the user's words; call it at once
    // after the failing call.
    void noteFailure();
    QString errorString() const { return m_error.isEmpty() ? m_part.errorString() : m_error; }

private:
    QString m_target;
    QFile m_part;
    QString m_error;
    bool m_committed = false;
};
