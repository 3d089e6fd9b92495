#pragma once

#include "shell/ImportPreview.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace brisvane {

// The preview of a text word list before "Load" stores it: the shape found, the choice of shape,
// the first words with their phonetics, meanings and sentences, the lines not read, "确定" and
// "取消". The logic is the preview's; the dialog shows it and passes the choice on.
class ImportPreviewDialog final : public QDialog, public ImportPreviewView
{
    Q_OBJECT
public:
    explicit ImportPreviewDialog(ImportPreview &preview, QWidget *parent = nullptr);
    ~ImportPreviewDialog() override;

    // Shows the preview until the user closes it; true for "确定".
    static bool confirm(ImportPreview &preview, QWidget *parent);

    // ImportPreviewView
    void setCaption(const QString &caption) override;
    void setFoundFormat(const QString &text) override;
    void setFormatChoices(const QStringList &captions, int current) override;
    void setRows(const QList<ImportEntry> &rows) override;
    void setSummary(const QString &text, bool refused) override;
    void setUnreadLines(const QStringList &lines) override;
    void setAcceptEnabled(bool enabled) override;

private:
    ImportPreview &m_preview;
    QLabel *m_found = nullptr;
    QComboBox *m_format = nullptr;
    QLabel *m_summary = nullptr;
    QTableWidget *m_rows = nullptr;
    QPlainTextEdit *m_unread = nullptr;
    QPushButton *m_accept = nullptr;
};

} // namespace brisvane
