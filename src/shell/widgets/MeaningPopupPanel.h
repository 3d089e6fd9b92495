/*
 * Declares the widget side of the meaning popup: the main window, its word list box, and the popup
 * and hint frames with their labels, which the panel creates as children of the window.
 */
#pragma once

#include "shell/MeaningPopup.h"

#include <QObject>

class QFrame;
class QLabel;
class QListWidget;
class QWidget;

namespace brisvane {

// The popup panel and the list hint as widgets of the main window.
class MeaningPopupPanel final : public QObject, public MeaningPopupView
{
    Q_OBJECT
public:
    MeaningPopupPanel(QWidget *window, QListWidget *list);

    // These expose the panel's widgets themselves, beside the MeaningPopupView calls.
    QFrame *popup() const { return m_popup; }
    QLabel *popupLabel() const { return m_label; }
    QFrame *hint() const { return m_hint; }
    QLabel *hintDeleteLabel() const { return m_hintDelete; }

    QRect listRect() const override;
    int lineAt(const QPoint &inList) const override;
    int lineUnderPointer() const override;
    int textWidth(const QString &text) const override;
    int listTextWidth(const QString &text) const override;
    int lineHeight() const override;
    void showPopup(const QString &text, const QRect &panel, int labelWidth) override;
    void hidePopup() override;
    bool popupVisible() const override;
    void setPopupTextColour(int red, int green, int blue) override;
    void showHint(const QPoint &topLeft) override;
    void hideHint() override;
    void setListToolTip(const QString &text) override;
    void focusList() override;

private:
    // Parent of the popup and the hint, and the coordinate space of the panel's rectangles and
    // positions.
    QWidget *m_window;
    QListWidget *m_list;
    QFrame *m_popup;
    QLabel *m_label;
    // The hint holds the Delete label and a second, unnamed label for double-click and Enter.
    QFrame *m_hint;
    QLabel *m_hintDelete;
};

} // namespace brisvane
