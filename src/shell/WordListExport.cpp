#include "shell/WordListExport.h"

#include "base/FileError.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "platform/AnsiText.h"
#include "platform/Prompt.h"
#include "shell/WordEditor.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString SaveTitle = QStringLiteral("导出单词表");

// The encoding to append in: the file's own; a new or empty file gets the Chinese code page.
AnsiText::Encoding encodingOf(QFile &file)
{
    if (file.size() == 0)
        return AnsiText::Encoding::Gb18030;
    const qint64 end = file.pos();
    file.seek(0);
    const QByteArray bytes = file.readAll();
    file.seek(end);
    return AnsiText::detect(bytes);
}

} // namespace

WordListExport::WordListExport(WordListContext &context, WordEditor &editor)
    : m_context(context)
    , m_editor(editor)
{ }

void WordListExport::save()
{
    if (m_context.list.isEmpty())
        return;
    m_editor.ConfirmSaveEdits();
    const QString path = m_context.prompt.chooseAppendFile(
        SaveTitle, QString(), QStringLiteral("TXT Files (*.txt)"));
    if (path.isEmpty())
        return;
    exportTo(path);
}

bool WordListExport::exportTo(const QString &path, int *written)
{
    if (written)
        *written = 0;
    const auto refuse = [&](const QString &cause) {
        m_context.prompt.ask(QStringLiteral("无法写入文件：") + path + u'\n' + cause, SaveTitle,
            PromptButtons::Ok, PromptIcon::Warning);
        return false;
    };
    // Only a regular file keeps the lines: a FIFO that nobody reads takes some and then blocks,
    // a device swallows them.
    const QString notRegular = AnsiText::failureReason(AnsiText::ReadFailure::NotRegularFile);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(notRegular);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return refuse(describeFileError(file));
    // The same for what was opened, should the path have changed since.
    struct stat opened;
    if (::fstat(file.handle(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return refuse(notRegular);
    const AnsiText::Encoding encoding = encodingOf(file);

    WordListWindow &window = m_context.window;
    window.setExportControlsEnabled(false);
    bool ok = true;
    {
        std::unique_ptr<RecordSet> rows
            = m_context.wordStore.openRecordSet(m_context.state.ListQuery);
        if (!rows) {
            m_context.reportStoreError();
            ok = false;
        } else {
            // The lines go out in blocks, so that a failed write keeps what came before it.
            QString block;
            int lines = 0;
            QString cause;
            const auto flush = [&] {
                const QByteArray out = AnsiText::encodeContinuation(block, encoding);
                block.clear();
                if (file.write(out) == out.size())
                    return true;
                cause = describeFileError(file);
                return false;
            };
            // "word [phonetics]=meaning": the import takes the brackets back as phonetics.
            const bool phonetics = rows->hasColumn(WordColumn::phonetic);
            for (; !rows->Eof() && ok; rows->MoveNext()) {
                const QString word = rows->text(WordColumn::word);
                block
                    += (phonetics ? wordWithPhonetic(word, rows->text(WordColumn::phonetic)) : word)
                    + u'=' + rows->text(WordColumn::mean) + QStringLiteral("\r\n");
                ++lines;
                if (block.size() >= 64 * 1024)
                    ok = flush();
            }
            if (ok)
                ok = flush();
            if (ok && !file.flush()) {
                cause = describeFileError(file);
                ok = false;
            }
            if (!ok) {
                m_context.prompt.ask(QStringLiteral("无法写入文件：") + path + u'\n' + cause,
                    SaveTitle, PromptButtons::Ok, PromptIcon::Warning);
            } else if (written) {
                *written = lines;
            }
        }
    }
    file.close();
    window.setExportControlsEnabled(true);
    return ok;
}
