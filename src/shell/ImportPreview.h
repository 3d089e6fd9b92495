#pragma once

#include "wordlists/WordListFormat.h"
#include "wordlists/WordListReader.h"

#include <QList>
#include <QString>
#include <QStringList>

// The preview window as the logic sees it: it shows what the logic tells it and reports the
// user's choice of shape to the logic.
class ImportPreviewView
{
public:
    virtual ~ImportPreviewView() = default;
    virtual void setCaption(const QString &caption) = 0;
    // The shape the whole file shows, in words.
    virtual void setFoundFormat(const QString &text) = 0;
    virtual void setFormatChoices(const QStringList &captions, int current) = 0;
    // The first entries as they will be stored.
    virtual void setRows(const QList<ImportEntry> &rows) = 0;
    // What the import will store, or, when `refused`, why it stores nothing.
    virtual void setSummary(const QString &text, bool refused) = 0;
    // The lines that will not be stored, each with its number and why; empty for none.
    virtual void setUnreadLines(const QStringList &lines) = 0;
    virtual void setAcceptEnabled(bool enabled) = 0;
};

// What "Load" will store from a text word list, shown before anything is stored: the shape the
// file shows, a choice of shape, the number of words and the first of them as they will be
// stored, the counts of lines skipped as headings and not understood with those lines, or why
// the file is refused in the shape chosen.
class ImportPreview final
{
public:
    static constexpr int ShownRows = 20;
    // More lines not understood than this are counted, not listed.
    static constexpr int ListedUnreadLines = 200;

    ImportPreview(
        const QString &path, const QStringList &lines, const QList<int> &linesDecodedAlone = {});

    // Shows the preview on `view` and keeps it up to date; null for none.
    void setView(ImportPreviewView *view);

    // The choices in the order the view lists them: Auto, then each text shape.
    static QList<WordListFormat> choices();
    // The user picked the choice at `index`.
    void choose(int index);
    WordListFormat chosen() const { return m_chosen; }

    // The file read in the chosen shape: the entries, the lines not read, or the refusal.
    const WordListReading &reading() const { return m_reading; }
    // The entries that will be stored, their words as the store gets them.
    const QList<ImportEntry> &storedEntries() const { return m_stored; }

private:
    void read();
    void show();

    QString m_fileName;
    QStringList m_lines;
    QList<int> m_linesDecodedAlone;
    WordListReading m_found;
    WordListFormat m_chosen = WordListFormat::Auto;
    WordListReading m_reading;
    QList<ImportEntry> m_stored;
    ImportPreviewView *m_view = nullptr;
};
