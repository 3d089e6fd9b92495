// Lays out an application folder: letter/, output/, tmp/, the three empty stores and the
// recording template. Existing stores and an existing template are never touched, so running it
// again on a folder in use is safe.

#include "base/WavHeader.h"
#include "base/WorkFolders.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: brisvane-setup APPLICATION_FOLDER\n";
        return 2;
    }
    const WorkFolders folders(args[1]);
    for (const QString &folder :
        { folders.app(), folders.letter(), folders.output(), folders.tmp() }) {
        if (!QDir().mkpath(folder)) {
            err << "cannot create " << folder << "\n";
            return 1;
        }
    }

    const QString password = SettingsStore::openUserStoreForReading()->text(Setting::StorePassword);
    const QList<QPair<StoreKind, QString>> stores = {
        { StoreKind::Word, folders.wordStore() },
        { StoreKind::Sample, folders.sentenceLibrary() },
        { StoreKind::MemAid, folders.memoryAidStore() },
    };
    for (const auto &[kind, path] : stores) {
        if (QFileInfo::exists(path))
            continue;
        QString error;
        if (!RecordStore::create(path, password, kind, &error)) {
            err << error << "\n";
            return 1;
        }
    }

    // Recordings take the template's format: 16 kHz, 16-bit mono, as every clip of the audio
    // work. A user's own template stays.
    const QString recorderTemplate = folders.recorderTemplate();
    if (!QFileInfo::exists(recorderTemplate)) {
        QFile file(recorderTemplate);
        const QByteArray header = WavHeader::clip(0).toBytes();
        if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()
            || !file.flush()) {
            err << "cannot write " << recorderTemplate << "\n";
            return 1;
        }
    }
    return 0;
}
