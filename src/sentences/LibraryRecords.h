#pragma once

#include <QString>

class RecordSet;

// Rows of the sentence library (sample.mdb). Absent texts read as empty, numbers as 0.

// A row of `book`: one lesson (course).
struct LessonRecord
{
    qint32 id = 0;
    QString name;
    // 0: the lesson's sentences are searched; 1: they are left out.
    qint16 NoSearch = 0;

    static LessonRecord read(const RecordSet &row);
};

// A row of `ludra`: one sentence of a lesson recording.
struct SentenceRecord
{
    qint32 id = 0;
    qint32 book = 0;
    // As it stood in the LRC file: not trimmed, may be empty.
    QString sentence;
    double starttime = 0; // seconds into the recording
    double endtime = 0; // seconds; 0 means up to the end of the recording
    // Full path of the lesson recording.
    QString file;

    // A stretch that ends where it starts, or before: nothing can be cut from the recording.
    bool hasEmptyRange() const { return endtime != 0 && endtime <= starttime; }

    static SentenceRecord read(const RecordSet &row);
};

// A row of `longman`: a dictionary example sentence.
struct LongmanRecord
{
    QString word;
    QString sentence;
    // Relative to the main voice folder.
    QString soundfile;

    static LongmanRecord read(const RecordSet &row);
};
