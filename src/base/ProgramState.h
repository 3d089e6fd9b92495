#pragma once

#include "base/LessonFilter.h"

#include <QString>
#include <QStringList>

// The state Brisvane's parts share for the whole run, created at start-up.
struct ProgramState
{
    static inline const QString DefaultListQuery = QStringLiteral("Select * from word");

    // While on, the list's own handlers and the display-option handlers do nothing.
    bool ListEventsSuppressed = true;
    // While on, any change in an editor box sets EditorDirty.
    bool TrackEdits = false;
    bool EditorDirty = false;
    // Index of the list line whose word the editor shows.
    qint16 EditorIndex = 0;
    qint32 NextWordId = 1;
    QString ListQuery = DefaultListQuery;
    bool LibraryInUse = false;
    // The sentence library's maindir followed by "/".
    QString MainVoiceFolder;
    ::LessonFilter LessonFilter;
    bool MemAidAvailable = false;
    // Decoded lesson recordings of this run and their copies in tmp/ (parallel lists).
    QStringList TempSourceList;
    QStringList TempFileList;
};
