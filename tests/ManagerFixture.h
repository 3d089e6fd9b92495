#pragma once

// A small sentence library made by the test, opened as Quorlen keeps it open, with a scripted
// prompt and a player that only records what it was told.

#include "ScriptedPrompt.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include "FakePlayer.h"

#include <QTemporaryDir>
#include <QTest>

// One sentence row to add: lesson id, text, recording, times.
struct LibrarySentence
{
    int book;
    QString sentence;
    QString file;
    double starttime = 0;
    double endtime = 0;
};

class ManagerFixture
{
public:
    ManagerFixture()
    {
        const QString path = m_folder.filePath(storeFileName(StoreKind::Sample));
        const QString password = SettingsStore::defaultText(Setting::StorePassword);
        QString error;
        QVERIFY2(RecordStore::create(path, password, StoreKind::Sample, &error), qPrintable(error));
        QVERIFY(library.open(path, password));
    }

    // Lessons get the ids 1, 2, ... in the order given.
    void addLessons(const QStringList &names, const QList<int> &leftOut = {})
    {
        for (const QString &name : names)
            QVERIFY(library.execute(u"INSERT INTO book (name) VALUES (?)"_qs, { name }));
        for (const int id : leftOut)
            QVERIFY(library.execute(u"UPDATE book SET NoSearch=1 WHERE id=?"_qs, { id }));
    }
    void addSentences(const QList<LibrarySentence> &sentences)
    {
        for (const LibrarySentence &row : sentences)
            QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, file, starttime, endtime) "
                                    u"VALUES (?, ?, ?, ?, ?)"_qs,
                { row.book, row.sentence, row.file, row.starttime, row.endtime }));
    }

    // One column of a query's rows, in row order.
    QStringList column(const QString &sql, const QString &name, const QVariantList &values = {})
    {
        QStringList texts;
        auto rows = library.openRecordSet(sql, values);
        for (; rows && !rows->Eof(); rows->MoveNext())
            texts.append(rows->text(name));
        return texts;
    }
    QStringList storedSentences() { return column(u"Select * from ludra"_qs, u"sentence"_qs); }

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;

public:
    RecordStore library;
    ScriptedPrompt prompt;
    FakePlayer player;
};
