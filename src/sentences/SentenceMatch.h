#pragma once

#include <QString>

// A lesson sentence found for a word: what the word's row (or the editor) takes from it.
struct SentenceMatch
{
    QString sentence;
    // Whether the sentence's recording was taken: always, unless recordings are checked and
    // the file is missing. Without it the word gets no recording and no times.
    bool withRecording = false;
    QString recording;
    double starttime = 0; // seconds into the recording
    double endtime = 0; // seconds; 0 means up to the end of the recording
    qint16 matchClass = 0;
};
