#pragma once

#include "base/WordRecord.h"
#include "shell/WordList.h"
#include "shell/WordListContext.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QTimer;
class WordEditor;

// The popup and the hint panel as the logic sees them. Geometry is in pixels of the main
// window.
class MeaningPopupView
{
public:
    virtual ~MeaningPopupView() = default;

    virtual QRect listRect() const = 0;
    // The line under a point given in list coordinates; -1 for none.
    virtual int lineAt(const QPoint &inList) const = 0;
    // The line under the mouse pointer where it is now; -1 when it is over no line of the list.
    virtual int lineUnderPointer() const = 0;
    // Text widths: in the main window's font, and in the list's font.
    virtual int textWidth(const QString &text) const = 0;
    virtual int listTextWidth(const QString &text) const = 0;
    virtual int lineHeight() const = 0;

    virtual void showPopup(const QString &text, const QRect &panel, int labelWidth) = 0;
    virtual void hidePopup() = 0;
    virtual bool popupVisible() const = 0;
    virtual void setPopupTextColour(int red, int green, int blue) = 0;

    virtual void showHint(const QPoint &topLeft) = 0;
    virtual void hideHint() = 0;
    virtual void setListToolTip(const QString &text) = 0;
    virtual void focusList() = 0;
};

// The meaning popup beside the word list and the hint over it: the popup shows the meaning of
// the word under the pointer (the word when the list shows meanings), or of the word the arrow
// keys reached or came from, its text fading in from yellow to black.
class MeaningPopup final : public QObject
{
    Q_OBJECT
public:
    static constexpr int HintMilliseconds = 2000;
    static constexpr int FadeMilliseconds = 20;
    static constexpr int HideMilliseconds = 5000;

    MeaningPopup(WordListContext &context, WordEditor &editor, MeaningPopupView &view,
        QObject *parent = nullptr);

    void mouseMovedOverList(const QPoint &inList, bool buttonDown);
    void mouseMovedOverWindow();
    void mouseMovedOverDisplayFrame();
    void mouseMovedOverHint();
    void popupClicked();
    // After the list has moved and the key's work is done.
    void arrowKeyReleased(ListKey key);
    // The list scrolled (wheel, scroll bar, keys) or its lines changed (Add New): a popup
    // that no longer stands beside its word goes.
    void listChanged();

    void hide();
    void endHintAndKeyboardPopup();
    void hideHint();
    // While busy (an import, a lookup) the mouse handling of the list does nothing.
    void setBusy(bool busy) { m_busy = busy; }

    // Timer ticks; public so that tests can drive them.
    void fadeTick();
    void hideTick();
    void hintTick();

    int shownLine() const { return m_shownLine; }
    int hoveredLine() const { return m_hoveredLine; }
    bool keyboardPopup() const { return m_keyboardPopup; }
    bool fading() const;
    bool hiding() const;
    bool hintTiming() const;
    // The panel and label for a line, as showPopup receives them.
    QRect panelFor(int line, const QString &text, int *labelWidth) const;

private:
    // Fills and places the popup for a line; false when its word is gone.
    bool showLine(int line);
    std::optional<WordRecord> wordOfLine(int line) const;
    DisplayMode displayMode() const;
    QString popupText(int line) const;
    // The tool tip over a line: its text when the list cuts it, and the word with its
    // phonetics; empty for a short line of a word without phonetics.
    QString toolTipText(int line) const;
    int arrowTarget(ListKey key);

    WordListContext &m_context;
    WordEditor &m_editor;
    MeaningPopupView &m_view;
    QTimer *m_fadeTimer;
    QTimer *m_hideTimer;
    QTimer *m_hintTimer;

    int m_hoveredLine = -1;
    // The text of the line the tool tip was made for.
    QString m_toolTipLine;
    int m_shownLine = -1;
    // The shown line's text and the top line of the list when it was shown.
    QString m_shownText;
    int m_shownTop = 0;
    bool m_keyboardPopup = false;
    bool m_hintShown = false;
    bool m_busy = false;
    int m_colourLevel = 255;
    int m_delayCount = 0;
    // Arrow keys pressed in a row at the top or bottom of the list, and their direction.
    int m_edgePresses = 0;
    int m_edgeDirection = 0;
};
