#pragma once

#include <QString>

// The application folder and the fixed places inside it, and the folder of the program files.
// Started from a build tree or a copied folder the two are one folder, so a copied folder keeps
// working; the installed programs keep each user's application folder apart from themselves
// (see ApplicationFolder).
class WorkFolders final
{
public:
    explicit WorkFolders(const QString &applicationFolder, const QString &programFolder = {});

    const QString &app() const { return m_app; }
    // Where the program files lie: the application folder unless given apart.
    const QString &programs() const { return m_programs; }
    QString letter() const { return path(QStringLiteral("letter")); }
    QString output() const { return path(QStringLiteral("output")); }
    QString tmp() const { return path(QStringLiteral("tmp")); }
    // Spoken clips kept for later runs and previews.
    QString speechClips() const { return path(QStringLiteral("speech-clips")); }
    // The lock that lets one run at a time work in this application folder.
    QString runLock() const { return tmp() + QStringLiteral("/~run.lock"); }
    // The program's own folder for its working files (see ScratchFolder); tmp/ itself until
    // one is set.
    void setScratch(const QString &folder) { m_scratch = folder; }
    QString scratch() const { return m_scratch.isEmpty() ? tmp() : m_scratch; }
    QString inScratch(const QString &fileName) const { return scratch() + u'/' + fileName; }
    // The copy of one utterance of the word that word assembly repeats; deleted at exit.
    QString wordClipCopy() const { return inScratch(QStringLiteral("~word2.~tmp")); }
    QString wordStore() const { return path(QStringLiteral("word.mdb")); }
    QString sentenceLibrary() const { return path(QStringLiteral("sample.mdb")); }
    QString memoryAidStore() const { return path(QStringLiteral("MemAid.mdb")); }
    // The empty WAV file whose format every recording of the add-voice window takes.
    QString recorderTemplate() const { return path(QStringLiteral("recorder.wav")); }

private:
    QString path(const QString &name) const { return m_app + u'/' + name; }

    QString m_app;
    QString m_programs;
    QString m_scratch;
};
