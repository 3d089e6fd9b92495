#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Prompt;
class RecordStore;

namespace quorlen {

// What one press of "导入" did.
struct LessonImportResult
{
    enum class Outcome {
        // The import list was empty.
        NothingToImport,
        // The lesson name was empty; the user has been told.
        EmptyName,
        // Every file of the import list was imported, or left out (`leftOut`, the user has
        // been told).
        Imported,
        // A lesson file could not be read or the library failed; the user has been told. The
        // files listed in `files` were imported before it happened.
        Failed,
    };
    struct File
    {
        QString name;
        int sentencesAdded = 0;
    };
    // A file of the import list that was not imported; it went back to the folder list.
    struct LeftOut
    {
        enum class Reason {
            // Sentences use its recording already: another import took the file meanwhile.
            InLibrary,
            // Its recording is there but holds no sound the programs can decode.
            UnusableRecording,
        };
        QString name;
        QString recording;
        Reason reason = Reason::InLibrary;
        // What is wrong with the recording, in Chinese; empty for InLibrary.
        QString detail;
    };

    Outcome outcome = Outcome::NothingToImport;
    // 0 when no file was imported: a new lesson is added only with the first file's sentences.
    qint32 lessonId = 0;
    // The sentences joined a lesson that was already in the library.
    bool joinedExistingLesson = false;
    QList<File> files;
    QList<LeftOut> leftOut;
    QString failure;
};

// The import window's logic: the current folder with its LRC files, the import list, the lesson
// name and the import into the sentence library (`book` and `ludra`). Every question and message
// goes through the prompt. Recording paths are compared by the library, without regard to
// letter case.
class LessonImport final
{
public:
    // `currentFolder`: the folder the folder browser starts in.
    LessonImport(RecordStore &library, Prompt &prompt, const QString &currentFolder);

    const QString &currentFolder() const { return m_currentFolder; }
    // "文件夹中的LRC文件": the folder's LRC files not moved to the import list.
    const QStringList &folderFiles() const { return m_folderFiles; }
    // "导入文件列表": in the order chosen.
    const QStringList &importFiles() const { return m_importFiles; }
    // -1 for none.
    int folderSelection() const { return m_folderSelection; }
    int importSelection() const { return m_importSelection; }
    void selectFolderFile(int index);
    void selectImportFile(int index);

    const QString &lessonName() const { return m_lessonName; }
    void setLessonName(const QString &name) { m_lessonName = name; }
    // "不导入第一行".
    bool skipsFirstLine() const { return m_skipFirstLine; }
    void setSkipsFirstLine(bool skip) { m_skipFirstLine = skip; }
    // Whether the import shows the files it left out in one message (the window's way); the
    // command line lists them itself from the result.
    void setShowsLeftOut(bool show) { m_showLeftOut = show; }

    // "选择目录": the folder browser, then openFolder() on the chosen folder. False when the user
    // cancelled.
    bool chooseFolder();
    // Makes `folder` the current folder, lists its LRC files, empties the import list, runs "A"
    // and proposes the folder's name as the lesson name. False when "A" met a library failure.
    bool openFolder(const QString &folder);
    // "A": every folder file whose recording no sentence uses yet goes to the import list.
    // False on a library failure (shown); the files looked up before it have moved.
    bool addAll();
    // "->": the selected folder file goes to the import list; when sentences already use its
    // recording, only if the user agrees.
    void addSelected();
    // "<-": the selected import entry goes back to the folder list.
    void removeSelected();
    // "导入": the import list as one lesson. Each file is checked and added in one write
    // transaction of the library, so that two imports of one folder at the same time (a
    // window and the command line, say) store its sentences once: a file whose recording
    // sentences use by then is left out, unless the user added it with "->" knowing that. A
    // file whose recording exists but does not decode is left out too; the user is told which.
    LessonImportResult importLesson();
    // "删除无语音文件的例句": after the user agrees, deletes every sentence whose recording file
    // does not exist. Returns how many were deleted; -1 when the user declined.
    int deleteSentencesWithoutRecording();

    // The recording of a listed LRC file in the current folder: the MP3 file of its name, the
    // extensions' letter case aside.
    QString recordingPath(const QString &fileName) const;
    static QString recordingPath(const QString &folder, const QString &fileName);
    // The lesson name proposed for a folder: its last component (empty for the root).
    static QString lessonNameOf(const QString &folder);
    // The LRC files of a folder, by name, without regard to letter case.
    static QStringList lrcFiles(const QString &folder);
    // What makes a lesson recording unusable, in Chinese ("不能作为MP3音频解码"); empty when it
    // can be used or is not there (a missing recording is what "删除无语音文件的例句" is for).
    static QString recordingProblem(const QString &path);

private:
    // Whether any sentence uses the recording; nothing on a library failure (shown).
    std::optional<bool> recordingInLibrary(const QString &fileName);
    // The same without telling the user.
    std::optional<bool> recordingUsed(const QString &fileName);
    // The id of the last lesson named exactly `name`: 0 when there is none, nothing on a library
    // failure.
    std::optional<qint32> lessonNamed(const QString &name);
    std::optional<qint32> addLesson(const QString &name);
    // Where the sentences of an import go.
    enum class LessonChoice {
        // The lesson of that name that the user chose to join ("是").
        Existing,
        // A new lesson, even though one of that name exists ("否").
        New,
        // The lesson of that name if one exists by the time the first file is added, else a
        // new one: no lesson had the name when the user pressed "导入".
        ExistingOrNew,
    };
    enum class FileOutcome { Added, LeftOut, Failed };
    // Adds one file's sentences, and the lesson with the first of them; a file left out is
    // appended to `result.leftOut`. On Failed (`failure` set) the file cannot be read or the
    // library failed, and nothing of the file stays in the library.
    FileOutcome importFile(const QString &fileName, LessonChoice choice, qint32 existingLesson,
        LessonImportResult *result, QString *failure);
    void reportFailure(const QString &message);
    void reportLeftOut(const QList<LessonImportResult::LeftOut> &files);

    RecordStore &m_library;
    Prompt &m_prompt;
    QString m_currentFolder;
    QStringList m_folderFiles;
    QStringList m_importFiles;
    // Import entries the user added with "->" although sentences used their recordings.
    QStringList m_forcedFiles;
    int m_folderSelection = -1;
    int m_importSelection = -1;
    QString m_lessonName;
    bool m_showLeftOut = true;
    bool m_skipFirstLine = false;
};

} // namespace quorlen
