#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One word of a batch: its texts and recordings as the run loaded them, and what the assembly
// noted about the word's finished audio for the LRC writer.
struct WordWork
{
    // Put between the two language parts of a sentence whose translation was joined onto it;
    // the LRC writer turns it into a line break and the translation's own time tag.
    static inline const QString TranslationMarker = QStringLiteral("<samplecntime=Dolvarenthix>");

    QString word;
    // Shown after the word on its LRC line; never spoken.
    QString phonetic;
    QString mean; // extended by the memory aids
    QString sample; // may carry TranslationMarker after the assembly
    QString wordsound;
    QString meansound;
    QString samplesound;
    QString samplesoundcn;
    qint32 id = 0;
    // The entry's place in the batch. With the word and the id it names the word's clip, so
    // that two words of one batch never share a clip, even when their rows share an id.
    int slot = 0;
    double starttime = 0; // seconds into a lesson recording; 0 and 0: the whole file
    double endtime = 0;

    // Seconds from the start of the sentence item to the start of its translation.
    double translationOffset = 0;
    // Byte offsets into the word's audio data where its second and third items begin, and the
    // length of that data.
    qint64 secondOffset = 0;
    qint64 thirdOffset = 0;
    qint64 totalLength = 0;
    // Set when an error ended the word's assembly (the user was told): its audio holds less
    // than it should, and the run counts it as a failed word.
    bool failed = false;
    // The reading order (1 to 5) the audio was built in; the LRC lines follow it.
    int sequence = 4;

    // The longest file name the file system holds, in bytes of UTF-8 (as Linux stores names).
    static constexpr qsizetype MaxFileNameBytes = 255;
    // What the run may add to a stem: an extension (".mp3", ".lrc", ".wav") and the suffix of
    // the temporary file a complete file is written as (".XXXXXX" of QSaveFile, ".~part").
    static constexpr qsizetype SuffixBytes = 4 + 7;

    // `text` made fit for a file name on any file system the output may be copied to: the
    // characters CleanWordText replaces and control characters become ",". Not shortened.
    static QString fileNamePart(const QString &text);
    // The stem of a file name of the run: the name parts of `words` joined by "_", then `tail`.
    // Only where the whole name with its suffixes would pass MaxFileNameBytes are the words
    // cut, between two characters, the longest first, so that each keeps as much as it can.
    static QString fileNameStem(const QStringList &words, const QString &tail = QString());
};
