/*
 * Shows an ImportPreview as a modal dialog. The preview gets the dialog as its view and fills it
 * through the set… methods, while the format combo box passes the user's choice back to the
 * preview by its index. The dialog lives only for one call of confirm, which builds it on the
 * stack and runs it. When confirm returns, the dialog is destroyed, which detaches it from the
 * preview again.
 */
#include "shell/widgets/ImportPreviewDialog.h"

#include "platform/widgets/ObjectName.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brisvane {

ImportPreviewDialog::ImportPreviewDialog(ImportPreview &preview, QWidget *parent)
    : QDialog(parent)
    , m_preview(preview)
{
    setObjectName(QStringLiteral("ImportPreview"));
    auto *layout = new QVBoxLayout(this);
    m_found = named(new QLabel(this), "FoundFormat");
    layout->addWidget(m_found);

    auto *choice = new QHBoxLayout;
    m_format = named(new QComboBox(this), "FormatChoice");
    auto *formatLabel = new QLabel(QStringLiteral("词表格式："), this);
    formatLabel->setBuddy(m_format);
    choice->addWidget(formatLabel);
    choice->addWidget(m_format);
    choice->addStretch();
    layout->addLayout(choice);

    m_summary = named(new QLabel(this), "Summary");
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);

    // Four columns in the fixed order setRows fills: word, phonetics, meaning, sentence. The table
    // is read-only and unselectable, because it only previews.
    m_rows = named(new QTableWidget(0, 4, this), "Rows");
    m_rows->setHorizontalHeaderLabels({ QStringLiteral("单词"), QStringLiteral("音标"),
        QStringLiteral("词意"), QStringLiteral("例句") });
    m_rows->verticalHeader()->hide();
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last section takes the spare width; setRows caps the word and meaning columns so that
    // room is left for it.
    m_rows->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_rows, 3);

    // Every line that will not be stored, so that nothing goes missing unseen.
    m_unread = named(new QPlainTextEdit(this), "UnreadLines");
    m_unread->setReadOnly(true);
    m_unread->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_unread, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_accept
        = named(buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole), "Accept");
    named(buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), "Cancel");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    resize(720, 520);
    // The preview gets this dialog as its view before the combo box is connected, so nothing done
    // to the choices before the connection reaches choose. The destructor takes the view away
    // again.
    m_preview.setView(this);
    connect(m_format, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_preview.choose(index); });
}

ImportPreviewDialog::~ImportPreviewDialog()
{
    // The preview must not keep a view that is about to be destroyed.
    m_preview.setView(nullptr);
}

bool ImportPreviewDialog::confirm(ImportPreview &preview, QWidget *parent)
{
    // The dialog lives on the stack, so once exec returns, its destructor detaches it from the
    // preview before confirm returns.
    ImportPreviewDialog dialog(preview, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ImportPreviewDialog::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void ImportPreviewDialog::setFoundFormat(const QString &text)
{
    m_found->setText(text);
}

void ImportPreviewDialog::setFormatChoices(const QStringList &captions, int current)
{
    // Clearing, refilling and setting the index would each emit currentIndexChanged and call
    // choose back into the preview while it is still updating this view. The blocker silences them
    // until the function ends.
    const QSignalBlocker quiet(m_format);
    m_format->clear();
    m_format->addItems(captions);
    m_format->setCurrentIndex(current);
}

void ImportPreviewDialog::setRows(const QList<ImportEntry> &rows)
{
    m_rows->setRowCount(int(rows.size()));
    bool phonetics = false;
    bool sentences = false;
    for (int row = 0; row < rows.size(); ++row) {
        const ImportEntry &entry = rows.at(row);
        const QString texts[] = { entry.word, entry.phonetics, entry.meaning, entry.sentence };
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setToolTip(texts[column]);
            m_rows->setItem(row, column, item);
        }
        // A column is shown only if at least one row has text for it, so a list with no phonetics
        // hides column 1.
        phonetics |= !entry.phonetics.isEmpty();
        sentences |= !entry.sentence.isEmpty();
    }
    // Without sentences the meanings take the room; with them, long meanings are cut short (the
    // whole text is the tool tip) so that the sentences stay in sight. Pixels.
    constexpr int WidestWord = 200;
    constexpr int WidestMeaning = 300;
    m_rows->setColumnHidden(1, !phonetics);
    m_rows->setColumnHidden(3, !sentences);
    // Fits each column to its text, then caps the word column: a word column measured at 260
    // pixels shrinks to 200, and the tool tip still holds the full text.
    m_rows->resizeColumnsToContents();
    m_rows->setColumnWidth(0, qMin(m_rows->columnWidth(0), WidestWord));
    if (sentences)
        m_rows->setColumnWidth(2, qMin(m_rows->columnWidth(2), WidestMeaning));
}

void ImportPreviewDialog::setSummary(const QString &text, bool refused)
{
    m_summary->setText(text);
    // A refused import shows its summary in dark red; an empty style sheet gives back the normal
    // colour.
    m_summary->setStyleSheet(refused ? QStringLiteral("color: #b00000;") : QString());
}

void ImportPreviewDialog::setUnreadLines(const QStringList &lines)
{
    m_unread->setPlainText(lines.join(u'\n'));
    // With no unread lines the box is hidden, and the table gets its room.
    m_unread->setVisible(!lines.isEmpty());
}

void ImportPreviewDialog::setAcceptEnabled(bool enabled)
{
    m_accept->setEnabled(enabled);
}

} // namespace brisvane
