#pragma once

#include "base/EditorBoxes.h"
#include "shell/WordListContext.h"

#include <QString>

class MemoryAids;

// The word editor: showing the current line's word in the boxes, asking to save and saving
// changes, deleting the current word, "Add New", "Modify" and the change tracking of the boxes.
class WordEditor final
{
public:
    WordEditor(WordListContext &context, MemoryAids &memoryAids);

    // The list's click handler: shows the current line's word, after offering to save the
    // changes to the word shown before.
    void LoadWordIntoEditor();
    // Asks whether to save the editor's changes, when it has any, and saves them on Yes.
    void ConfirmSaveEdits();
    // Writes the boxes into the row with id `idText`, redraws the editor's line and makes line
    // `next` current.
    void SaveEditorToWord(const QString &idText, int next);
    // Deletes the current line's word. False, with the store's message shown, when the store
    // refused; the list is then left as it was.
    bool delrecord();
    // Empties every box: the list has no word left to show. Not an edit.
    void clearBoxes();

    // "Add New": the boxes as they stand become a new word at the end of the list.
    void addNew();
    // "Modify" and Ctrl+S: the boxes go into the row of the word they show (EditorIndex).
    void modify();
    // A box changed (by the user or the program); counts as an edit while TrackEdits is on.
    void boxChanged(EditorBox box);

    // The output folder "...": the picked folder, or `current` when the user cancels.
    QString chooseOutputFolder(const QString &current);

private:
    bool isVoiceFile(const QString &path) const;
    QString displayTextOfBoxes() const;

    WordListContext &m_context;
    MemoryAids &m_memoryAids;
};
