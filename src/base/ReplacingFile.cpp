/*
 * Writes through a ".~part" file and renames it over the target on commit; the destructor deletes
 * the part file whenever commit() did not succeed.
 */
#include "base/ReplacingFile.h"

#include "base/FileError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

ReplacingFile::ReplacingFile(const QString &target)
    : m_target(target)
    , m_part(target + u".~part"_qs)
{ }

ReplacingFile::~ReplacingFile()
{
    if (!m_committed) {
        m_part.close();
        m_part.remove();
    }
}

bool ReplacingFile::open()
{
    if (m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    noteFailure();
    return false;
}

void ReplacingFile::noteFailure()
{
    // Only the first failure is kept, so a later close or flush cannot hide its cause.
    if (m_error.isEmpty())
        m_error = describeFileError(m_part);
}

bool ReplacingFile::commit()
{
    if (!m_part.flush()) {
        noteFailure();
        m_part.close();
        return false;
    }
    m_part.close();
    // The device's error is checked again after close, so that a failed part file is never renamed
    // over the target.
    if (m_part.error() != QFileDevice::NoError) {
        noteFailure();
        return false;
    }
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(m_part.fileName()).constData(),
            QFile::encodeName(m_target).constData())
        != 0) {
        m_error = describeFileError(errno);
        return false;
    }
    m_committed = true;
    return true;
}
