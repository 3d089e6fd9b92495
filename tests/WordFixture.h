#pragma once

// A word store in a temporary folder with the word list logic wired to in-memory views, for the
// tests of the list, the editor, import and export.

#include "ScriptedPrompt.h"
#include "base/EditorBoxes.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "settings/SettingsStore.h"
#include "shell/ImportPreview.h"
#include "shell/SentenceLookup.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "shell/WordWorkspace.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"

#include "ConfigFolder.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Notes what the logic asks of the window.
class RecordingWindow final : public WordListWindow
{
public:
    bool importControlsEnabled = true;
    bool exportControlsEnabled = true;
    bool panelShown = false;
    bool listBusy = false;
    QStringList captions;
    QList<int> progress;
    bool wordLabelVisible = true;
    int popupHides = 0;
    int chooserOpened = 0;
    int eventsProcessed = 0;
    // Requests the stop after this many event rounds (-1: never).
    int stopAfterEvents = -1;
    // Answers the import preview as the user would; without it the preview is accepted as shown.
    std::function<bool(ImportPreview &)> answerPreview;
    int previewsShown = 0;

    void setImportControlsEnabled(bool on) override { importControlsEnabled = on; }
    void setExportControlsEnabled(bool on) override { exportControlsEnabled = on; }
    void showImportPanel() override
    {
        panelShown = true;
        wordLabelVisible = true;
    }
    void hideImportPanel() override { panelShown = false; }
    void setImportCaption(const QString &caption) override { captions << caption; }
    void setImportProgress(int percent) override { progress << percent; }
    void setImportWordVisible(bool visible) override { wordLabelVisible = visible; }
    void processEvents() override { ++eventsProcessed; }
    bool stopRequested() const override
    {
        return stopAfterEvents >= 0 && eventsProcessed >= stopAfterEvents;
    }
    void hideMeaningPopup() override { ++popupHides; }
    void setListBusy(bool busy) override { listBusy = busy; }
    void openExtendedSentenceChooser() override { ++chooserOpened; }
    bool previewImport(ImportPreview &preview) override
    {
        ++previewsShown;
        return !answerPreview || answerPreview(preview);
    }
};

// A sentence library with fixed answers, standing in for the library's own lookups.
class FixedSentenceLookup final : public SentenceLookup
{
public:
    QString lessonSentence; // found by addludra when not empty
    QString lessonRecording; // with start 1.5 and end 3; none when empty
    qint16 lessonClass = 0;
    std::optional<LongmanRecord> dictionary;
    QStringList lookedUp; // the words given to addludra
    QList<bool> exactMatchDuringLookup;
    bool exactMatch = false;
    int batches = 0;
    bool inBatch = false;
    int dictionaryCalls = 0;

    std::optional<SentenceMatch> addludra(const QString &word) override
    {
        lookedUp << word;
        exactMatchDuringLookup << exactMatch;
        m_class = 0;
        if (lessonSentence.isEmpty())
            return std::nullopt;
        SentenceMatch match;
        match.sentence = lessonSentence;
        match.withRecording = !lessonRecording.isEmpty();
        match.recording = lessonRecording;
        match.starttime = match.withRecording ? 1.5 : 0;
        match.endtime = match.withRecording ? 3 : 0;
        match.matchClass = m_class = lessonClass;
        return match;
    }
    std::optional<LongmanRecord> longmanSentence(const QString &) override
    {
        ++dictionaryCalls;
        return dictionary;
    }
    void beginBatch() override
    {
        ++batches;
        inBatch = true;
    }
    void endBatch() override { inBatch = false; }
    qint16 currentMatchClass() const override { return m_class; }
    void setCurrentMatchClass(qint16 matchClass) override { m_class = matchClass; }
    void setImportExactMatch(bool on) override { exactMatch = on; }

private:
    qint16 m_class = 0;
};

class WordFixture
{
public:
    explicit WordFixture(bool memoryAids = false)
    {
        settings = SettingsStore::openUserStore();
        voices = std::make_unique<RealVoiceLibrary>(*settings);
        const QString password = settings->text(Setting::StorePassword);
        QString error;
        QVERIFY2(RecordStore::create(path(u"word.mdb"_qs), password, StoreKind::Word, &error),
            qPrintable(error));
        QVERIFY(store.open(path(u"word.mdb"_qs), password));
        if (memoryAids) {
            QVERIFY2(
                RecordStore::create(path(u"MemAid.mdb"_qs), password, StoreKind::MemAid, &error),
                qPrintable(error));
            QVERIFY(memoryAidStore.open(path(u"MemAid.mdb"_qs), password));
            state.MemAidAvailable = true;
        }
        workspace = std::make_unique<WordWorkspace>(WordListContext { state, *settings, prompt,
            store, memoryAidLookup, *voices, list, editor, sentences, window });
        editor.changed = [this](EditorBox box) { workspace->editor.boxChanged(box); };
        state.ListEventsSuppressed = false;
        state.TrackEdits = true;
    }

    QString path(const QString &name) const { return m_app.filePath(name); }

    // The word list logic over another sentence lookup, such as the real library's.
    void useSentenceLookup(SentenceLookup &lookup)
    {
        workspace = std::make_unique<WordWorkspace>(WordListContext { state, *settings, prompt,
            store, memoryAidLookup, *voices, list, editor, lookup, window });
    }

    // Rows as an earlier run left them; ids are given by position unless set.
    void addRows(const QList<WordRecord> &rows)
    {
        for (const WordRecord &row : rows) {
            QVERIFY2(store.execute(u"INSERT INTO word (id, word, mean, sample, wordsound, "
                                   u"matchclass, selected, sort) VALUES (?,?,?,?,?,?,?,?)"_qs,
                         { row.id, row.word, row.mean, row.sample, row.wordsound, row.matchclass,
                             row.selected, row.sort }),
                qPrintable(store.errorMessage()));
        }
    }
    // The phonetics an import stores for a word, without brackets.
    void setPhonetic(qint32 id, const QString &phonetic)
    {
        QVERIFY2(store.execute(u"UPDATE word SET phonetic=? WHERE id=?"_qs, { phonetic, id }),
            qPrintable(store.errorMessage()));
    }
    void addWords(const QStringList &words)
    {
        QList<WordRecord> rows;
        for (const QString &word : words) {
            WordRecord row;
            row.id = int(rows.size()) + 1;
            row.word = word;
            row.mean = word + u"的意思"_qs;
            rows << row;
        }
        addRows(rows);
    }

    // What start-up does: fill the list, show line 0.
    void start()
    {
        state.ListEventsSuppressed = true;
        list.clear();
        workspace->list.listword();
        state.ListEventsSuppressed = false;
        if (!list.isEmpty()) {
            list.setCurrentIndex(0);
            workspace->editor.LoadWordIntoEditor();
        }
        state.TrackEdits = true;
        state.EditorDirty = false;
    }

    // A mouse click on a line: toggles its mark, makes it current, runs the click handler.
    void click(int index)
    {
        list.setSelected(index, !list.isSelected(index));
        list.setCurrentIndex(index);
        workspace->editor.LoadWordIntoEditor();
    }

    QList<WordRecord> rows(const QString &query = u"Select * from word"_qs)
    {
        QList<WordRecord> result;
        std::unique_ptr<RecordSet> set = store.openRecordSet(query);
        if (!set)
            return result;
        for (; !set->Eof(); set->MoveNext())
            result << WordRecord::read(*set);
        return result;
    }
    QStringList storedWords(const QString &query = u"Select * from word"_qs)
    {
        QStringList words;
        for (const WordRecord &row : rows(query))
            words << row.word;
        return words;
    }
    QStringList lineTexts() const { return list.lines(); }
    // The display texts of the lines, without their ids.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const QString &line : list.lines())
            texts << line.mid(line.indexOf(u"  "_qs) + 2);
        return texts;
    }

private:
    QTemporaryDir m_app;
    TemporaryConfigFolder m_config;

public:
    std::unique_ptr<SettingsStore> settings;
    RecordStore store;
    RecordStore memoryAidStore;
    MemoryAidLookup memoryAidLookup { memoryAidStore };
    std::unique_ptr<RealVoiceLibrary> voices;
    ProgramState state;
    ScriptedPrompt prompt;
    PlainWordListView list;
    PlainEditorBoxes editor;
    FixedSentenceLookup sentences;
    RecordingWindow window;
    std::unique_ptr<WordWorkspace> workspace;
};
