#pragma once

#include "shell/WordListContext.h"
#include "shell/WordListFormat.h"

#include <QByteArray>
#include <QString>

#include <optional>

class AutoSentenceLookup;
class RecordSet;
class WordEditor;
class WordList;

// One word of a word-list file.
struct ImportEntry
{
    QString word;
    QString meaning;
    QString sentence;
};

// Reads the text format line by line: "=" separates word and meaning, "--" the sentence, a
// lone line is a word and the next one its meaning, "\" lines continue a meaning, "&" writes
// the word waiting from earlier lines.
class TextEntryReader final
{
public:
    // The entry this line completes, if any.
    std::optional<ImportEntry> line(const QString &rawLine);
    // True while a word waits for its meaning.
    bool waiting() const { return !m_pending.word.isEmpty(); }

private:
    std::optional<ImportEntry> take();

    ImportEntry m_pending;
};

// The binary ".GDS" format: a 290-byte header, then 128-byte records with the word at offset 0
// (30 bytes) and the meaning at offset 60 (40 bytes). A partial record at the end is ignored.
namespace GdsFile {
constexpr int HeaderSize = 290;
constexpr int RecordSize = 128;
int recordCount(const QByteArray &file);
ImportEntry record(const QByteArray &file, int index);
// False when a record's word or meaning (the bytes before the first zero) holds control bytes
// other than tab, carriage return and line feed: the file is something else named like a
// word list, and its records would be junk words.
bool recordsAreText(const QByteArray &file);
} // namespace GdsFile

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
};
