#pragma once

#include "shell/WordListContext.h"
#include "wordlists/ImportEntry.h"
#include "wordlists/WordListFormat.h"
#include "wordlists/WordListReader.h"

#include <QString>

#include <optional>

class AutoSentenceLookup;
class RecordSet;
class WordEditor;
class WordList;

// "Load": appends the words of a word-list file to the word store.
class WordListImport final
{
public:
    // Ids above this are refused.
    static constexpr qint32 MaxWordId = 7999;

    WordListImport(WordListContext &context, WordList &list, WordEditor &editor,
        AutoSentenceLookup &autoLookup);

    // The word a word-list entry is stored as: made usable in file names, without "+".
    static QString storedWord(const QString &word);

    // The whole button: file chooser, the window's preview of a text file, panel, import.
    void load();
    // "Load" once the file is chosen: the panel, exact matching as LoadAccurate asks, the import.
    // Returns the number of words added.
    int importFile(const QString &path, WordListFormat format = WordListFormat::Auto);
    // `ImportWordList`: reads the file and adds its words; then the sentence lookup for them and
    // the list shown anew in match-class order. A text file is read in `format` (see
    // WordListReader); when it does not fit, the user is told why and nothing is stored. Returns
    // the number of words added.
    int ImportWordList(const QString &path, WordListFormat format = WordListFormat::Auto);
    // The shape the last import read its file in; Auto when it read none.
    WordListFormat lastFormat() const { return m_lastFormat; }
    // How the last import read its text file: the lines not understood, the headings skipped.
    const WordListReading &lastReading() const { return m_lastReading; }
    // The lines of the last text file that were decoded apart from the rest (counted from 0).
    const QList<int> &linesDecodedAlone() const { return m_linesDecodedAlone; }

private:
    // The window's preview of a text file; false when the user cancelled.
    bool previewed(const QString &path, WordListFormat *format);

    enum class WriteResult { Written, Skipped, LimitReached, StoreFailed };
    WriteResult writeEntry(RecordSet &rows, ImportEntry entry);
    void lookUpVoices(RecordSet &rows, const QString &word);

    WordListContext &m_context;
    WordList &m_list;
    WordEditor &m_editor;
    AutoSentenceLookup &m_autoLookup;
    WordListFormat m_lastFormat = WordListFormat::Auto;
    WordListReading m_lastReading;
    QList<int> m_linesDecodedAlone;
};
