#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which folder a program takes as its application folder, and laying that folder out.
//
// Programs started from a build tree or a copied folder keep their stores, letter/, output/ and
// tmp/ beside the program file. Installed programs lie in a folder no user may write to: each
// user then gets a folder of his own, $XDG_DATA_HOME/brisvane (~/.local/share/brisvane by
// default), laid out the first time any of the programs starts. An existing folder is never
// changed, so an upgrade of the programs leaves every user's words and sentences as they were.
class ApplicationFolder final
{
public:
    // The file the package installs beside its programs. It holds the folder it was installed
    // in; a copy of that folder elsewhere is therefore not taken for the installed programs.
    static QString markerName();
    // The user's folder's name inside $XDG_DATA_HOME.
    static QString userFolderName();

    // The application folder of programs whose files lie in `programFolder`, with
    // `environment` giving XDG_DATA_HOME and HOME.
    static ApplicationFolder choose(
        const QString &programFolder, const QProcessEnvironment &environment);

    // Lays out `folder`: letter/, output/ and tmp/, the three empty stores encrypted with
    // `password`, and the recording template. What already exists stays as it is. On failure
    // `*error` says what could not be made.
    static bool layOut(const QString &folder, const QString &password, QString *error);

    // Where the program files, the shipped letter/ and demo-lesson/ lie.
    const QString &programs() const { return m_programs; }
    // The application folder; empty when the user's folder cannot be named (see error()).
    const QString &folder() const { return m_folder; }
    // True for the installed programs: the folder is the user's own.
    bool isPerUser() const { return m_perUser; }
    // True when the folder still has to be laid out (installed, and it does not exist yet).
    bool needsLayOut() const;

    // The first start of the installed programs: lays the user's folder out complete, with a
    // copy of the shipped letter clips and demo lesson, and only then gives it its name, so that
    // a start that fails half-way, or two programs starting at once, never leave half a folder.
    // Does nothing when nothing is needed. On failure `*error` is the message for the user.
    bool prepare(const QString &password, QString *error) const;

private:
    QString m_programs;
    QString m_folder;
    bool m_perUser = false;
};
