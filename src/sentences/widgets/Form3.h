#pragma once

#include "sentences/SentenceChooser.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brisvane {

// The sentence chooser window: wires its widgets to the chooser logic. Hidden, not destroyed,
// between openings; the logic sets every control afresh when it opens.
class Form3 final : public QWidget, public SentenceChooserView
{
    Q_OBJECT
public:
    explicit Form3(SentenceChooser &chooser, QWidget *parent = nullptr);
    ~Form3() override;

    // SentenceChooserView
    void setCaption(const QString &caption) override;
    void setSearchText(const QString &text) override;
    QString searchText() const override;
    void setCandidates(const QStringList &sentences) override;
    void setVoiceFile(const QString &path) override;
    void setDictionaryLayout(bool dictionary) override;
    void showMatchBoxes(bool fuzzy, bool keyWord, bool keyWordEnabled, bool phraseFuzzy) override;
    void showWindow() override;
    void hideWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SentenceChooser &m_chooser;
    QLineEdit *m_search = nullptr;
    QPushButton *m_newSearch = nullptr;
    QPushButton *m_set = nullptr;
    QCheckBox *m_fuzzy = nullptr;
    QCheckBox *m_keyWord = nullptr;
    QCheckBox *m_phraseFuzzy = nullptr;
    QWidget *m_searchControls = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_voiceFile = nullptr;
    // While the logic fills the list, its row changes are not the user's.
    bool m_filling = false;
    bool m_hiding = false;
};

} // namespace brisvane
