#pragma once

#include "manager/SentenceSearch.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace brisvane {
class Form4;
}

namespace quorlen {

// The sentence search window "例句管理": wires its search controls, match boxes, result list
// and edit area to the search logic; "Course Select" opens the lesson scope window
// "课文选择". Hidden, not destroyed, between openings, but every opening starts afresh.
class Form3 final : public QWidget
{
    Q_OBJECT
public:
    // `filter` is the program's lesson filter, rebuilt by the lesson scope window. `player`
    // may be null.
    Form3(RecordStore &library, LessonFilter &filter, Prompt &prompt, MediaPlayer *player,
        QWidget *parent = nullptr);
    ~Form3() override;

    // Shows the window with an empty search box and the match boxes as at start, and runs a
    // first "New Search".
    void open();

    SentenceSearch &search() { return m_search; }
    brisvane::Form4 &lessonScopeWindow() { return *m_scopeWindow; }

Q_SIGNALS:
    // The user closed the window. A Quorlen started for this window alone ends then; otherwise
    // the import window is usable again.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SentenceSearch m_search;
    brisvane::Form4 *m_scopeWindow = nullptr;
    QLineEdit *m_searchBox = nullptr;
    QCheckBox *m_fuzzy = nullptr;
    QCheckBox *m_keyWord = nullptr;
    QCheckBox *m_phraseFuzzy = nullptr;
    QCheckBox *m_matchOnly = nullptr;
};

} // namespace quorlen
