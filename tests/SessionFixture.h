#pragma once

// A prepared application folder in a temporary place, with the settings store pointed at a
// temporary config folder, for tests of start-up and exit.

#include "ScriptedPrompt.h"
#include "audio/BatchRunDisplay.h"
#include "base/EditorBoxes.h"
#include "base/WorkFolders.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/IniSettingsFile.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include "ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SessionFixture
{
public:
    enum Store { WordStore = 1, SentenceLibrary = 2, MemoryAids = 4 };

    explicit SessionFixture(int stores = WordStore, bool letterFolder = true)
        : folders(m_app.path())
    {
        if (letterFolder)
            QDir().mkpath(folders.letter());
        const QString password = SettingsStore::defaultText(Setting::StorePassword);
        QString error;
        if (stores & WordStore)
            QVERIFY2(RecordStore::create(folders.wordStore(), password, StoreKind::Word, &error),
                qPrintable(error));
        if (stores & SentenceLibrary)
            QVERIFY2(
                RecordStore::create(folders.sentenceLibrary(), password, StoreKind::Sample, &error),
                qPrintable(error));
        if (stores & MemoryAids)
            QVERIFY2(
                RecordStore::create(folders.memoryAidStore(), password, StoreKind::MemAid, &error),
                qPrintable(error));
    }

    QString configFile() const { return m_config.mainKeyFile(); }

    // Writes stored settings as the settings file holds them, before the store is opened.
    void storeSettings(const QList<QPair<QString, QString>> &values) const
    {
        QDir().mkpath(m_config.path() + QStringLiteral("/Veskel"));
        auto settings = SettingsStore::openUserStore();
        Q_UNUSED(settings);
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
        for (const auto &[name, value] : values)
            file.write((name + u'=' + value + u'\n').toUtf8());
    }

    // The text the settings file holds for a setting; empty when absent.
    static QString storedText(Setting setting)
    {
        return IniSettingsFile::openMainKey()
            ->read(SettingsStore::storedName(setting))
            .value_or(QString());
    }

    // A scripted prompt and the core on the fixture's folder with the user's settings; made
    // after storeSettings() so that the stored values are there to read. A window attaches
    // itself; attachHeadless() gives the core the in-memory list and editor instead.
    struct Parts
    {
        explicit Parts(
            const WorkFolders &folders, SpeechEngine &speech = EspeakSpeechEngine::instance())
            : core(folders, SettingsStore::openUserStore(), prompt, speech)
        { }
        void attachHeadless(SessionSteps &steps, MediaPlayer *player = nullptr)
        {
            core.attach(BrisvaneFront { list, editor, window, display, steps, player });
        }
        ScriptedPrompt prompt;
        PlainWordListView list;
        PlainEditorBoxes editor;
        WordListWindow window;
        BatchRunDisplay display;
        BrisvaneCore core;
    };

private:
    QTemporaryDir m_app;
    TemporaryConfigFolder m_config;

public:
    WorkFolders folders;
};
