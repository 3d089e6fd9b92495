/*
 * Moves lesson LRC files from a chosen folder into the sentence library, one file per write
 * transaction. openFolder lists the folder's LRC files and addAll moves those whose recording the
 * library does not use yet into the import list; addSelected and removeSelected move single files
 * between the two lists, marking forced ones. importLesson then finds or creates the lesson and
 * imports each file through importFile, which checks the recording, checks its use again inside
 * the transaction and inserts one sentence per line. Store failures are shown through the prompt.
 */
#include "manager/LessonImport.h"

#include "audio/AudioDecoder.h"
#include "manager/LessonLrc.h"
#include "platform/Prompt.h"
#include "sentences/LibraryRecords.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace quorlen {

namespace {

const QString ConfirmTitle = QStringLiteral("确认");
const QString ErrorTitle = QStringLiteral("Error");
// Parameters in order: lesson id, sentence text, start time, end time, recording path.
const QString AddSentence = QStringLiteral(
    "INSERT INTO ludra (book, sentence, starttime, endtime, file) VALUES (?, ?, ?, ?, ?)");

// The selection after an entry left a list: the old index, or the last entry when that is now
// beyond the end; none when the list is empty.
int selectionAfterMove(int oldIndex, const QStringList &list)
{
    if (list.isEmpty())
        return -1;
    // Callers pass a non-negative index: after a line is taken at index 3 from a list that now
    // holds 3 lines, index 2 is selected.
    return std::clamp(oldIndex, 0, int(list.size()) - 1);
}

// A write transaction of the library, undone unless committed.
class WriteTransaction final
{
public:
    explicit WriteTransaction(RecordStore &library)
        : m_library(library)
        , m_open(library.beginWrite())
    { }
    ~WriteTransaction()
    {
        // Any return before commit() undoes the writes made since beginWrite.
        if (m_open)
            m_library.rollback();
    }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool isOpen() const { return m_open; }
    // True when nothing was begun: the changes were made as they came.
    bool commit()
    {
        if (!m_open)
            return true;
        // Cleared first, so a failed commit is not followed by a rollback in the destructor.
        m_open = false;
        return m_library.commit();
    }

private:
    RecordStore &m_library;
    bool m_open;
};

} // namespace

LessonImport::LessonImport(RecordStore &library, Prompt &prompt, const QString &currentFolder)
    : m_library(library)
    , m_prompt(prompt)
    , m_currentFolder(currentFolder)
{ }

void LessonImport::selectFolderFile(int index)
{
    // An index outside the list clears the selection.
    m_folderSelection = index >= 0 && index < m_folderFiles.size() ? index : -1;
}

void LessonImport::selectImportFile(int index)
{
    m_importSelection = index >= 0 && index < m_importFiles.size() ? index : -1;
}

QString LessonImport::recordingPath(const QString &fileName) const
{
    return recordingPath(m_currentFolder, fileName);
}

QString LessonImport::recordingPath(const QString &folder, const QString &fileName)
{
    // Every lower-case ".lrc" of the name becomes ".mp3", as lesson folders have always been
    // read. When that file is not there, the MP3 file of the same name with its extension in
    // any letter case ("Unit.LRC" beside "Unit.MP3"), stored under the name it really has so
    // that it plays on a file system that minds letter case.
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QString usual = fileName;
    usual.replace(QStringLiteral(".lrc"), QStringLiteral(".mp3"), Qt::CaseSensitive);
    // A name without a lower-case ".lrc" stays unchanged and is never taken as its own recording.
    if (usual != fileName && QFileInfo::exists(base + usual))
        return base + usual;
    QString stem = fileName;
    if (stem.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString wanted = stem + QStringLiteral(".mp3");
    // Hidden files are included and the names are sorted, so among several letter-case variants
    // the first in name order is taken.
    const QStringList names = QDir(base).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const auto found = std::find_if(names.begin(), names.end(),
        [&](const QString &name) { return name.compare(wanted, Qt::CaseInsensitive) == 0; });
    if (found != names.end())
        return base + *found;
    // No recording yet: the name it would have.
    return base + (usual != fileName ? usual : wanted);
}

QString LessonImport::lessonNameOf(const QString &folder)
{
    // "/data/Unit1/" is cleaned to "/data/Unit1" and gives "Unit1"; a path without a slash is
    // returned whole.
    const QString clean = QDir::cleanPath(folder);
    return clean.mid(clean.lastIndexOf(u'/') + 1);
}

QString LessonImport::recordingProblem(const QString &path)
{
    const QFileInfo info(path);
    // A missing recording is not reported here: an empty result means no problem was found.
    if (!info.exists())
        return {};
    // A FIFO or a device would block the decoder or feed it without end.
    if (!info.isFile())
        return QStringLiteral("不是普通文件");
    // Opening and closing the file first tells an unreadable file apart from one the decoder
    // rejects.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取");
    file.close();
    const QString undecodable = QStringLiteral("不能作为MP3音频解码");
    AudioDecoder decoder;
    if (!decoder.open(path, AudioDecoder::Kind::Mp3))
        return undecodable;
    std::vector<float> samples(4096);
    // Reads one block of up to 4096 samples: a negative count is a decode error, zero means no
    // sound.
    const qsizetype first = decoder.read(samples.data(), qsizetype(samples.size()));
    if (first < 0)
        return undecodable;
    if (first == 0)
        return QStringLiteral("没有声音");
    // Brisvane decodes the whole recording to cut sentences from it.
    if (!AudioDecoder::isMp3Throughout(path))
        return undecodable;
    return {};
}

QStringList LessonImport::lrcFiles(const QString &folder)
{
    // "*.LRC" whatever the letter case; hidden files are left out, as a file list shows them.
    QStringList files;
    // QDir::Files without QDir::Hidden leaves hidden files out; names are sorted ignoring letter
    // case.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive))
            files.append(entry.fileName());
    }
    return files;
}

bool LessonImport::chooseFolder()
{
    // An empty folder means the dialog was cancelled; whether adding the files succeeded is not
    // passed on.
    const QString folder = m_prompt.chooseFolder(QStringLiteral("选择目录"), m_currentFolder);
    if (folder.isEmpty())
        return false;
    openFolder(folder);
    return true;
}

bool LessonImport::openFolder(const QString &folder)
{
    // A trailing slash is cut, except from a one-character path such as "/".
    m_currentFolder = folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
    m_folderFiles = lrcFiles(m_currentFolder);
    m_importFiles.clear();
    m_forcedFiles.clear();
    m_folderSelection = -1;
    m_importSelection = -1;
    // Files the library already uses stay in the folder list; the lesson name then comes from the
    // folder's last path part.
    const bool added = addAll();
    m_lessonName = lessonNameOf(m_currentFolder);
    return added;
}

bool LessonImport::addAll()
{
    QStringList remaining;
    bool ok = true;
    for (const QString &file : std::as_const(m_folderFiles)) {
        // After a store failure the remaining files stay in the folder list without being queried,
        // so the failure is shown once.
        if (!ok) {
            remaining.append(file);
            continue;
        }
        const std::optional<bool> used = recordingInLibrary(file);
        if (!used) {
            ok = false;
            remaining.append(file);
        } else if (*used) {
            remaining.append(file);
        } else {
            m_importFiles.append(file);
        }
    }
    m_folderFiles = remaining;
    m_folderSelection = -1;
    return ok;
}

void LessonImport::addSelected()
{
    if (m_folderSelection < 0)
        return;
    const QString file = m_folderFiles[m_folderSelection];
    const std::optional<bool> used = recordingInLibrary(file);
    // The store failure was already shown; the file stays where it is.
    if (!used)
        return;
    if (*used
        && m_prompt.ask(QStringLiteral("数据库中已有使用语音文件：") + recordingPath(file)
                   + QStringLiteral(" 的例句。\n是否强制添加采用相同语音文件的例句？"),
               ConfirmTitle, PromptButtons::YesNo)
            != PromptAnswer::Yes)
        return;
    // Forced files skip the in-use check during import.
    if (*used)
        m_forcedFiles.append(file);
    const int oldIndex = m_folderSelection;
    m_importFiles.append(m_folderFiles.takeAt(oldIndex));
    m_folderSelection = selectionAfterMove(oldIndex, m_folderFiles);
}

void LessonImport::removeSelected()
{
    if (m_importSelection < 0)
        return;
    const int oldIndex = m_importSelection;
    // The forced mark goes with the file, so adding it again asks again; the file returns to the
    // end of the folder list.
    m_forcedFiles.removeOne(m_importFiles[oldIndex]);
    m_folderFiles.append(m_importFiles.takeAt(oldIndex));
    m_importSelection = selectionAfterMove(oldIndex, m_importFiles);
}

std::optional<bool> LessonImport::recordingInLibrary(const QString &fileName)
{
    // Shows a store failure itself; recordingUsed stays silent because inside a transaction the
    // failure becomes the file's own message.
    const std::optional<bool> used = recordingUsed(fileName);
    if (!used)
        reportFailure(m_library.failureMessage());
    return used;
}

std::optional<bool> LessonImport::recordingUsed(const QString &fileName)
{
    std::unique_ptr<RecordSet> rows
        = m_library.openRecordSet(LibraryQuery::SentencesOfRecording, { recordingPath(fileName) });
    if (!rows)
        return std::nullopt;
    // The library is searched by the full path recordingPath gives, so a stored sentence with
    // exactly that path counts as a use.
    return !rows->Eof();
}

std::optional<qint32> LessonImport::lessonNamed(const QString &name)
{
    std::unique_ptr<RecordSet> rows = m_library.openRecordSet(LibraryQuery::Lessons);
    if (!rows)
        return std::nullopt;
    // 0 means no lesson of that name; when several match, the last one read wins.
    qint32 found = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        const LessonRecord lesson = LessonRecord::read(*rows);
        // Letter case counts here, unlike the library's own comparisons.
        if (lesson.name == name)
            found = lesson.id;
    }
    return found;
}

std::optional<qint32> LessonImport::addLesson(const QString &name)
{
    std::unique_ptr<RecordSet> rows = m_library.openRecordSet(LibraryQuery::Lessons);
    if (!rows || !rows->AddNew() || !rows->setField(QStringLiteral("name"), name)
        || !rows->Update())
        return std::nullopt;
    // The new lesson's id is read from the record set's current row after Update.
    return LessonRecord::read(*rows).id;
}

LessonImportResult LessonImport::importLesson()
{
    LessonImportResult result;
    // With nothing to import the result is returned as constructed.
    if (m_importFiles.isEmpty())
        return result;
    m_lessonName = m_lessonName.trimmed();
    if (m_lessonName.isEmpty()) {
        m_prompt.ask(QStringLiteral("课文名称不能为空？"), ConfirmTitle, PromptButtons::Ok,
            PromptIcon::Warning);
        result.outcome = LessonImportResult::Outcome::EmptyName;
        return result;
    }

    // Shows the message and returns a copy of the result marked Failed.
    const auto fail = [&](const QString &message) {
        reportFailure(message);
        result.outcome = LessonImportResult::Outcome::Failed;
        result.failure = message;
        return result;
    };

    const std::optional<qint32> existing = lessonNamed(m_lessonName);
    if (!existing)
        return fail(m_library.failureMessage());
    LessonChoice choice = LessonChoice::ExistingOrNew;
    // With no lesson of that name the choice stays ExistingOrNew, which importFile settles again
    // inside its transaction.
    if (*existing != 0) {
        choice = m_prompt.ask(QStringLiteral("已有同名课程，是否导入到现有的课程中？\n"
                                             "“是”：导入到现有的课程\n"
                                             "“否”：新添加同名的课程"),
                     QStringLiteral("确定"), PromptButtons::YesNo)
                == PromptAnswer::Yes
            ? LessonChoice::Existing
            : LessonChoice::New;
    }

    while (!m_importFiles.isEmpty()) {
        const QString file = m_importFiles.first();
        QString failure;
        const FileOutcome outcome = importFile(file, choice, *existing, &result, &failure);
        // The failing file and those after it stay in the import list; files left out so far are
        // still listed first.
        if (outcome == FileOutcome::Failed) {
            m_importSelection = -1;
            reportLeftOut(result.leftOut);
            return fail(failure);
        }
        // A file leaves the list at once, so that importing again after a failure does not
        // add its sentences twice; one left out goes back to the folder list, as "A" would
        // have left it there.
        m_importFiles.removeFirst();
        m_forcedFiles.removeOne(file);
        if (outcome == FileOutcome::LeftOut)
            m_folderFiles.append(file);
    }
    m_importSelection = -1;
    result.outcome = LessonImportResult::Outcome::Imported;
    reportLeftOut(result.leftOut);
    m_prompt.ask(QStringLiteral("例句添加完成！"), QStringLiteral("完成"), PromptButtons::Ok,
        PromptIcon::Information);
    return result;
}

LessonImport::FileOutcome LessonImport::importFile(const QString &fileName, LessonChoice choice,
    qint32 existingLesson, LessonImportResult *result, QString *failure)
{
    using LeftOut = LessonImportResult::LeftOut;
    // The LRC file is read from the current folder, while the sentences store the recording path.
    const QString path = m_currentFolder + u'/' + fileName;
    LessonLrc lesson;
    if (!ParseLessonLrc(path, &lesson, failure))
        return FileOutcome::Failed;
    const QString recording = recordingPath(fileName);
    // An unusable recording leaves the file out before any transaction begins, so nothing is
    // written for it.
    const QString problem = recordingProblem(recording);
    if (!problem.isEmpty()) {
        result->leftOut.append(
            { fileName, recording, LeftOut::Reason::UnusableRecording, problem });
        return FileOutcome::LeftOut;
    }

    const auto storeFailure = [&] {
        *failure = QStringLiteral("%1\n课文文件 %2 的例句没有导入。")
                       .arg(m_library.failureMessage(), path);
        return FileOutcome::Failed;
    };
    // The check and the sentences are one step: another import of the same file waits for
    // this one's commit and then finds the recording in use.
    WriteTransaction transaction(m_library);
    // Without a transaction the check and the inserts could not be one step, so the file fails.
    if (!transaction.isOpen())
        return storeFailure();
    if (!m_forcedFiles.contains(fileName)) {
        const std::optional<bool> used = recordingUsed(fileName);
        if (!used)
            return storeFailure();
        if (*used) {
            result->leftOut.append({ fileName, recording, LeftOut::Reason::InLibrary, {} });
            return FileOutcome::LeftOut;
        }
    }

    // The first file imported fixes the lesson: once it has added lesson 17, the other files of
    // the same import go into 17 too.
    qint32 lessonId = result->lessonId;
    bool joined = result->joinedExistingLesson;
    if (lessonId == 0) {
        if (choice == LessonChoice::Existing) {
            lessonId = existingLesson;
            joined = true;
        } else if (choice == LessonChoice::ExistingOrNew) {
            // Another import may have added the lesson since "导入" was pressed.
            const std::optional<qint32> named = lessonNamed(m_lessonName);
            if (!named)
                return storeFailure();
            lessonId = *named;
            joined = lessonId != 0;
        }
        // Covers New, and an ExistingOrNew search that found no lesson.
        if (lessonId == 0) {
            const std::optional<qint32> added = addLesson(m_lessonName);
            if (!added)
                return storeFailure();
            lessonId = *added;
        }
    }

    int added = 0;
    // With the first line skipped, an LRC of 10 lines adds 9 sentences.
    for (qsizetype k = m_skipFirstLine ? 1 : 0; k < lesson.lines.size(); ++k) {
        const LessonLine &line = lesson.lines[k];
        if (!m_library.execute(
                AddSentence, { lessonId, line.text, line.starttime, lesson.endtime(k), recording }))
            return storeFailure();
        ++added;
    }
    if (!transaction.commit())
        return storeFailure();
    // The result changes only after the commit, so a failed file alters neither the lesson id nor
    // the file counts.
    result->lessonId = lessonId;
    result->joinedExistingLesson = joined;
    result->files.append({ fileName, added });
    return FileOutcome::Added;
}

int LessonImport::deleteSentencesWithoutRecording()
{
    if (m_prompt.ask(QStringLiteral("真的要删除无真人语音的例句吗？\n\n删除确认"), ConfirmTitle,
            PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return -1;
    // Failures during the walk are passed over: a sentence that cannot be deleted stays.
    WriteTransaction transaction(m_library);
    // The walk runs in one transaction when the store can begin one; otherwise each Delete takes
    // effect at once.
    std::unique_ptr<RecordSet> rows = m_library.openRecordSet(LibraryQuery::Sentences);
    if (!rows)
        return 0;
    int deleted = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        const QString file = rows->text(QStringLiteral("file"));
        // A sentence is kept only when its path is non-empty and names a regular file.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            continue;
        if (rows->Delete())
            ++deleted;
    }
    // The record set is released before the commit.
    rows->release();
    // A failed commit reports 0 deleted.
    if (!transaction.commit())
        return 0;
    return deleted;
}

void LessonImport::reportFailure(const QString &message)
{
    m_prompt.ask(message, ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
}

void LessonImport::reportLeftOut(const QList<LessonImportResult::LeftOut> &files)
{
    // Nothing is shown when no file was left out or when the list of left-out files is turned off.
    if (files.isEmpty() || !m_showLeftOut)
        return;
    QString text = QStringLiteral("以下语音文件的例句没有导入：");
    for (const LessonImportResult::LeftOut &file : files) {
        // Each line names the recording, followed by either the in-library text or the problem
        // that recordingProblem found.
        text += u'\n' + file.recording + u'（'
            + (file.reason == LessonImportResult::LeftOut::Reason::InLibrary
                    ? QStringLiteral("已在例句库中")
                    : file.detail)
            + u'）';
    }
    m_prompt.ask(text, ConfirmTitle, PromptButtons::Ok, PromptIcon::Warning);
}

} // namespace quorlen
