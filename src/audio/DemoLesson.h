#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SpeechEngine;

// The demo lesson shipped with the application folder: a few recorded lessons of everyday
// sentences, each an LRC file beside its MP3 recording, as a teacher's lesson folder holds
// them. Every line is an English sentence followed by its Chinese translation, both spoken.
class DemoLesson final
{
public:
    struct File
    {
        QString name; // without extension
        QString title;
        QStringList lines;
    };
    static QList<File> files();

    // Speaks every file's lines with the engine's default voices, writes `<name>.mp3` and
    // `<name>.lrc` into the folder (made if missing) and tags each line with the time its
    // English starts. False, with the reason in `error`, when a file could not be made.
    static bool make(SpeechEngine &engine, const QString &folder, QString *error = nullptr);

    // The English part of a line: what comes before its first Chinese character, trimmed.
    static QString englishOf(const QString &line);
    static QString chineseOf(const QString &line);
};
