#pragma once

#include "manager/widgets/EntryListBinding.h"

#include <QObject>
#include <QPushButton>
#include <QString>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace quorlen {

// The edit area under the sentences of a library window: the sentence box and, in a row below
// it, the start and end boxes and the buttons "T", "Modify" and the delete button. Both windows
// build it the same way, with their own object names.
class SentenceEditArea final
{
public:
    struct Names
    {
        const char *sentence;
        const char *start;
        const char *end;
        const char *play;
        const char *modify;
        const char *remove;
    };

    // Adds the area to `layout`; the sentence box is at most `sentenceHeight` pixels high.
    SentenceEditArea(QWidget *parent, QBoxLayout *layout, const Names &names, int sentenceHeight,
        const QString &deleteText);

    // Wires the area to a window's logic (LibraryBrowser or SentenceSearch): the boxes follow
    // its SentenceBoxes both ways, the buttons call play, modify and deleteSentence.
    template <typename Logic> void bind(Logic &logic)
    {
        auto *boxes = new SentenceBoxesBinding(m_sentence, m_start, m_end,
            [&logic](const SentenceBoxes &edited) { logic.setBoxes(edited); });
        QObject::connect(
            &logic, &Logic::boxesChanged, boxes, [&logic, boxes] { boxes->show(logic.boxes()); });
        QObject::connect(m_play, &QPushButton::clicked, &logic, &Logic::play);
        QObject::connect(m_modify, &QPushButton::clicked, &logic, &Logic::modify);
        QObject::connect(m_delete, &QPushButton::clicked, &logic, &Logic::deleteSentence);
    }

private:
    QPlainTextEdit *m_sentence;
    QLineEdit *m_start;
    QLineEdit *m_end;
    QPushButton *m_play;
    QPushButton *m_modify;
    QPushButton *m_delete;
};

} // namespace quorlen
