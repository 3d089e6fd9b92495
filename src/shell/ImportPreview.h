#pragma once

#include "shell/WordListFormat.h"
#include "shell/WordListReader.h"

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
    virtual void setAcceptEnabled(bool enabled) = 0;
};

// What "Load" will store from a text word list, shown before anything is stored: the shape the
// file shows, a choice of shape, the number of words and the first of them as they will be
// stored, or why the file does not fit the shape chosen.
class ImportPreview final
{
public:
    static constexpr int ShownRows = 20;

    ImportPreview(const QString &path, const QStringList &lines);

    // Shows the preview on `view` and keeps it up to date; null for none.
    void setView(ImportPreviewView *view);

    // The choices in the order the view lists them: Auto, then each text shape.
    static QList<WordListFormat> choices();
    // The user picked the choice at `index`.
    void choose(int index);
    WordListFormat chosen() const { return m_chosen; }

    // The file read in the chosen shape: the entries, or the line that does not fit.
    const WordListReading &reading() const { return m_reading; }
    // The entries that will be stored, their words as the store gets them.
    const QList<ImportEntry> &storedEntries() const { return m_stored; }

private:
    void read();
    void show();

    QString m_fileName;
    QStringList m_lines;
    WordListReading m_found;
    WordListFormat m_chosen = WordListFormat::Auto;
    WordListReading m_reading;
    QList<ImportEntry> m_stored;
    ImportPreviewView *m_view = nullptr;
};
