#pragma once

#include <QString>

class ImportPreview;

// What the word list logic asks of the main window beyond the list and the editor boxes. The
// defaults do nothing, which is right for the command line and for tests that do not look.
class WordListWindow
{
public:
    virtual ~WordListWindow() = default;

    // "Load", "Add New", "Modify", "Del All", the extended sentence "...", the three orderings,
    // "S", "Save", "设置", "Do!", the display frame and the word list.
    virtual void setImportControlsEnabled(bool) { }
    // "Load", "Add New", "Modify", "Del All" and the word list.
    virtual void setExportControlsEnabled(bool) { }

    // The import panel over the list and the editor.
    virtual void showImportPanel() { }
    virtual void hideImportPanel() { }
    virtual void setImportCaption(const QString &) { }
    virtual void setImportWord(const QString &) { }
    virtual void setImportProgressVisible(bool) { }
    // The panel's progress bar, in percent.
    virtual void setImportProgress(int) { }
    // The panel's label for the current word; shown again with the panel.
    virtual void setImportWordVisible(bool) { }

    // Lets the window handle pending events during a long operation.
    virtual void processEvents() { }
    // True once the program is ending (the window was closed during a long operation).
    virtual bool stopRequested() const { return false; }

    // The meaning popup and the list hint.
    virtual void hideMeaningPopup() { }
    // The hint counts as shown and the keyboard popup ends; run before a word is shown.
    virtual void endHintAndKeyboardPopup() { }
    virtual void hideListHint() { }
    // While busy, the mouse handling of the list does nothing.
    virtual void setListBusy(bool) { }

    // Shows what a text word-list file will give before "Load" stores it; false when the user
    // cancelled. The shape to read the file in is the preview's choice. Without a window that
    // shows it, the file is read in the shape it shows.
    virtual bool previewImport(ImportPreview &) { return true; }

    // Double-click or Enter in the list: the extended sentence chooser.
    virtual void openExtendedSentenceChooser() { }
};
