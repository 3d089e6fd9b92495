#pragma once

#include "platform/AnsiText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Prompt;

// What became of one file.
struct SplitResult
{
    enum class Outcome { Split, Declined, Failed };
    enum class Failure {
        None,
        BackupNotRemoved,
        CannotRestore, // only the backup was there, and it could not get the file's name back
        CannotRead,
        NotRegularFile, // a device, a FIFO, a folder (also behind a symbolic link)
        TooLarge, // larger than AnsiText::MaxOutsideFileSize
        NotText, // binary: NUL bytes near its start
        BadTimeTag,
        TimeOutOfRange, // a time to write is beyond what a tag can show (LrcTimeTag::fits)
        CannotBackup,
        CannotWrite
    };

    QString path;
    Outcome outcome = Outcome::Failed;
    Failure failure = Failure::None;
    QString systemError;
    // Only "<file>.bak" was there (a run stopped in the middle, by an older Morvane): it was
    // given the file's name back before the split.
    bool restored = false;
    // Lines of the new file, the final bare tag included; 0 for a file without time tags.
    int linesWritten = 0;
};

// Morvane: rewrites LRC files so that no lyric line is longer than a number of characters, each
// piece with a time tag interpolated between its line's start and the next line's start. The file
// as it was stays beside the new one as "<file>.bak". Characters are counted as code points.
//
// The file is under its own name at every moment, with its old text or its new one: the new text
// goes to a temporary file beside it ("<file>.new-XXXXXX"), the backup is a hard link to (or a
// copy of) the file, and the temporary file is then renamed over the file. A run that is stopped
// leaves at worst a temporary file, removed by the next split of that file, and a backup that is
// the same as its file, which the next split replaces without asking (nothing is lost).
//
// A failed file is left as it was: it is read, and its new lines made, checked and written to the
// temporary file, before an old backup is deleted; it is never appended to.
class LrcSplitter final
{
public:
    explicit LrcSplitter(Prompt &prompt);

    // The "拆分字母数" and "语速" boxes: nothing when the text is not a positive number.
    static std::optional<int> parseCharactersPerPiece(const QString &text);
    static std::optional<double> parseSpeed(const QString &text);

    void setCharactersPerPiece(int characters) { m_charactersPerPiece = characters; }
    int charactersPerPiece() const { return m_charactersPerPiece; }
    // Characters per second, for the end of a last line that has no MP3 beside its file.
    void setSpeed(double charactersPerSecond) { m_speed = charactersPerSecond; }
    double speed() const { return m_speed; }

    // Set once the user allowed old backups to be replaced; then they are deleted without asking.
    bool replacesBackups() const { return m_replacesBackups; }
    void setReplacesBackups(bool replaces) { m_replacesBackups = replaces; }

    // The "*.lrc" files of a folder as full paths, in the order the file list shows them. FIFOs,
    // devices and broken links of that name are listed too: splitting them fails with a reason.
    // A "<name>.lrc.bak" without its "<name>.lrc" lists "<name>.lrc": splitting it restores it.
    static QStringList lrcFiles(const QString &folder);

    // The "Do" button: checks both boxes (refusing with a message before any file is touched),
    // splits each file in order and ends with "完成了", naming the files restored from their
    // backups and those that failed.
    // Returns nothing when a box was refused.
    QList<SplitResult> doFiles(
        const QStringList &paths, const QString &charactersText, const QString &speedText);

    // `readlrc`, `splitlines` and the writer for one file.
    SplitResult splitFile(const QString &path);

    static int issign(char32_t character);
    QStringList splite(const QString &text) const;
    void splitlines();

    // Steps of `readlrc` on the file's text with its line ends removed. Text outside time tags
    // and ID tags with their text are dropped; a tag's seconds are read as tagSecondsText gives
    // them ("05:360" is 5.36 s). False for a time tag without ":".
    static bool readTimedLines(QStringView text, QStringList *lines, QList<double> *times);

    const QStringList &sourceLines() const { return m_sourceLines; }
    // Start of each source line in seconds, plus the end of the last line when it has text.
    const QList<double> &sourceTimes() const { return m_sourceTimes; }
    const QStringList &outputLines() const { return m_outputLines; }
    const QList<double> &outputTimes() const { return m_outputTimes; }

    static QString failureText(const SplitResult &result);

private:
    bool readlrc(const QString &path, SplitResult *result, AnsiText::Encoding *encoding);
    bool outputTimesFit() const;
    bool backupMayGo(const QString &path, SplitResult *result);
    void write(const QString &path, AnsiText::Encoding encoding, SplitResult *result);
    double endOfLastLine(const QString &path) const;

    Prompt &m_prompt;
    int m_charactersPerPiece = 20;
    double m_speed = 11.0;
    bool m_replacesBackups = false;

    QStringList m_sourceLines;
    QList<double> m_sourceTimes;
    QStringList m_outputLines;
    QList<double> m_outputTimes;
};
