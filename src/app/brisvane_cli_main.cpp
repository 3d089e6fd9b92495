// Brisvane's command-line front door, working on the application folder it lies in.

#include "shell/Session.h"
#include "shell/ShellHelpers.h"
#include "shell/WorkFolders.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Opens a store and reports it; returns false when it cannot be opened.
bool checkStore(const QString &label, const QString &path, const QString &password,
                bool required, const QString &countQuery)
{
    if (!FileExists(path)) {
        out() << label << ": " << (required ? "MISSING " : "absent ") << path << "\n";
        return !required;
    }
    RecordStore store;
    if (!store.open(path, password)) {
        out() << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    std::unique_ptr<RecordSet> rows = store.openRecordSet(countQuery);
    if (!rows) {
        out() << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    out() << label << ": ok, " << rows->RecordCount() << " rows\n";
    return true;
}

int selfCheck(const WorkFolders &folders)
{
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    const QString password = settings->text(Setting::StorePassword);
    bool ok = true;
    out() << "application folder: " << folders.app() << "\n";
    const bool letters = FolderExists(folders.letter());
    out() << "letter folder: " << (letters ? "ok" : "MISSING") << "\n";
    const bool encoder = Session::encoderWorks();
    out() << "MP3 encoder: " << (encoder ? "ok" : "FAILED") << "\n";
    ok = letters && encoder;
    ok &= checkStore(QStringLiteral("word store"), folders.wordStore(), password, true,
                     QStringLiteral("Select * from word"));
    ok &= checkStore(QStringLiteral("sentence library"), folders.sentenceLibrary(), password,
                     false, QStringLiteral("Select * from book"));
    ok &= checkStore(QStringLiteral("memory aids"), folders.memoryAidStore(), password, false,
                     QStringLiteral("Select * from MemWord"));
    out() << (ok ? "self-check passed" : "self-check FAILED") << "\n";
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const WorkFolders folders(QCoreApplication::applicationDirPath());
    const QString command = args.value(1);
    if (command == u"self-check")
        return selfCheck(folders);
    err() << "usage: brisvane-cli self-check\n";
    return 2;
}
