#pragma once

#include <QString>

#include <array>
#include <functional>

// The boxes of the word editor. The memory-aid box and the match class label are shown only;
// the others count as edits.
enum class EditorBox {
    Word,
    Meaning,
    MemoryAids,
    Sentence,
    WordVoice,
    MeaningVoice,
    SentenceVoice,
    SentenceMeaningVoice,
    StartTime,
    EndTime,
    MatchClass,
};

constexpr int EditorBoxCount = int(EditorBox::MatchClass) + 1;

// True for the boxes whose changes make the editor dirty.
constexpr bool countsAsEdit(EditorBox box)
{
    return box != EditorBox::MemoryAids && box != EditorBox::MatchClass;
}

// The editor boxes as the logic sees them. Like a line edit, a box reports every change of its
// text, also one made by the program; the editor's change tracking decides what counts.
class EditorBoxes
{
public:
    virtual ~EditorBoxes() = default;
    virtual QString text(EditorBox box) const = 0;
    virtual void setText(EditorBox box, const QString &text) = 0;
};

// Boxes held in memory, for tests and the command line. `changed` runs after a box's text
// changed.
class PlainEditorBoxes final : public EditorBoxes
{
public:
    QString text(EditorBox box) const override { return m_texts[std::size_t(box)]; }
    void setText(EditorBox box, const QString &text) override
    {
        QString &stored = m_texts[std::size_t(box)];
        if (stored == text)
            return;
        stored = text;
        if (changed)
            changed(box);
    }

    std::function<void(EditorBox)> changed;

private:
    std::array<QString, EditorBoxCount> m_texts;
};
