#pragma once

#include <QLabel>

#include <optional>

// A picker icon: press the mouse button on it, move the pointer over a widget of this program
// and release it there; picked() then gives that widget's text. Only this program's own widgets
// can be read. A release over nothing readable gives nothing.
class WidgetTextPicker final : public QLabel
{
    Q_OBJECT
public:
    explicit WidgetTextPicker(QWidget *parent = nullptr);

    // The text a widget shows at a point of the screen: an edit box's or a label's text, a combo
    // box's current text, a button's caption, or the list or tree item under the point. The
    // widget's parents are asked when it shows no text of its own (the viewport of a list, say).
    // Nothing when no widget of this program is there or none of them holds text.
    static std::optional<QString> textAt(const QPoint &globalPosition);

signals:
    void picked(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_picking = false;
};
