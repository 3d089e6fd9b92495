/*
 * Builds the preview of a text word list before anything is stored. The constructor reads the
 * lines once with automatic detection and keeps that reading. read() then reads the lines in the
 * chosen shape and filters the entries into the ones that will be stored. show() pushes the rows,
 * the unread lines and a summary to the view. setView and choose both end in show(), so the view
 * is refreshed after each change; with no view, show() does nothing but the reading is still kept
 * current.
 */
#include "shell/ImportPreview.h"

#include "shell/WordListImport.h"

#include <QFileInfo>

ImportPreview::ImportPreview(
    const QString &path, const QStringList &lines, const QList<int> &linesDecodedAlone)
    : m_fileName(QFileInfo(path).fileName())
    , m_lines(lines)
    , m_linesDecodedAlone(linesDecodedAlone)
    , m_found(WordListReader::read(lines, WordListFormat::Auto))
{
    // read() needs m_found already set, because for the Auto choice it reuses that reading instead
    // of reading the lines again.
    read();
}

QList<WordListFormat> ImportPreview::choices()
{
    return WordListReader::textFormats();
}

void ImportPreview::setView(ImportPreviewView *view)
{
    m_view = view;
    if (!m_view)
        return;
    m_view->setCaption(QStringLiteral("导入单词：") + m_fileName);
    m_view->setFoundFormat(QStringLiteral("自动识别的格式：")
        + (m_found.fits() ? WordListReader::formatCaption(m_found.format)
                          : QStringLiteral("无法识别")));
    QStringList captions;
    for (const WordListFormat format : choices())
        captions << WordListReader::formatCaption(format);
    // choices() is called again here, so the captions and the selected index come from the same
    // list order.
    m_view->setFormatChoices(captions, int(choices().indexOf(m_chosen)));
    show();
}

void ImportPreview::choose(int index)
{
    const QList<WordListFormat> formats = choices();
    // Out-of-range indexes and a repeat of the current choice are ignored, so nothing is reread or
    // redrawn.
    if (index < 0 || index >= formats.size() || formats.at(index) == m_chosen)
        return;
    m_chosen = formats.at(index);
    read();
    show();
}

void ImportPreview::read()
{
    m_reading
        = m_chosen == WordListFormat::Auto ? m_found : WordListReader::read(m_lines, m_chosen);
    // Cleared before the fits check, so a refused reading never keeps entries stored under an
    // earlier choice.
    m_stored.clear();
    if (!m_reading.fits())
        return;
    for (ImportEntry entry : std::as_const(m_reading.entries)) {
        // The loop works on a copy, so m_reading keeps the word as read. An entry whose converted
        // word is blank is dropped, so the summary's count can be lower than the number of entries
        // read.
        entry.word = WordListImport::storedWord(entry.word);
        if (!entry.word.trimmed().isEmpty())
            m_stored << entry;
    }
}

void ImportPreview::show()
{
    if (!m_view)
        return;
    // Only the first ShownRows (20) stored entries are shown; mid gives fewer when fewer are
    // stored.
    m_view->setRows(m_stored.mid(0, ShownRows));
    m_view->setAcceptEnabled(m_reading.fits());
    QStringList unread;
    for (const UnreadLine &line : m_reading.notUnderstood) {
        // The cap applies only to lines not understood; lines decoded alone are appended after it
        // and are always listed.
        if (unread.size() == ListedUnreadLines)
            break;
        unread << WordListReader::unreadLineText(line);
    }
    for (const int index : m_linesDecodedAlone)
        unread << QStringLiteral("第 %1 行的编码与全文不同，已单独解码：%2")
                      .arg(index + 1)
                      .arg(m_lines.value(index).simplified());
    m_view->setUnreadLines(unread);
    // A refusal replaces the whole summary and is flagged as refused; the counts below are built
    // only for a reading that fits.
    if (!m_reading.fits()) {
        m_view->setSummary(WordListReader::refusal(m_reading, m_chosen), true);
        return;
    }
    const qsizetype count = m_stored.size();
    QString summary;
    // With 35 stored words and ShownRows 20, the third branch is taken: it says 35 will be
    // imported and the first 20 are shown.
    if (count == 0)
        summary = QStringLiteral("文件中没有可导入的单词。");
    else if (count <= ShownRows)
        summary = QStringLiteral("将导入 %1 个单词").arg(count);
    else
        summary = QStringLiteral("将导入 %1 个单词，下面是前 %2 个").arg(count).arg(ShownRows);
    if (m_reading.headingLines > 0)
        summary += QStringLiteral("；跳过 %1 行标题").arg(m_reading.headingLines);
    if (!m_reading.notUnderstood.isEmpty())
        summary += QStringLiteral("；%1 行没有读懂，不会导入（见下方）")
                       .arg(m_reading.notUnderstood.size());
    m_view->setSummary(summary + QStringLiteral("。"), false);
}
