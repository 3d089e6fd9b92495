/*
 * A label dragged from: pressing the left button on it starts a pick, and releasing elsewhere
 * looks up the widget under the pointer and emits picked() with its text. The lookup walks from
 * the deepest widget at the point up through its parents until one yields text or a window is
 * reached, and each known widget kind gives the text it displays.
 */
#include "platform/widgets/WidgetTextPicker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

std::optional<QString> ownText(QWidget *widget, const QPoint &globalPosition)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    // An item view with no item at the point gives nothing, so the walk moves on to its parent
    // instead of stopping at an empty string.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(globalPosition));
        if (!index.isValid())
            return std::nullopt;
        return index.data(Qt::DisplayRole).toString();
    }
    // Rich-text labels are converted to plain text, dropping markup; AutoText counts as plain
    // unless it looks like rich text.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->textFormat() == Qt::PlainText
            || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
            return label->text();
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget))
        return frame->title();
    return std::nullopt;
}

} // namespace

WidgetTextPicker::WidgetTextPicker(QWidget *parent)
    : QLabel(parent)
{
    setText(QStringLiteral("✥"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("按住鼠标拖到要取词的地方再放开"));
}

std::optional<QString> WidgetTextPicker::textAt(const QPoint &globalPosition)
{
    for (QWidget *widget = QApplication::widgetAt(globalPosition); widget;
         widget = widget->parentWidget()) {
        if (std::optional<QString> text = ownText(widget, globalPosition))
            return text;
        // Stops at the top-level window, so a pick in a dialog never reads text from the window
        // that is its parent.
        if (widget->isWindow())
            break;
    }
    return std::nullopt;
}

void WidgetTextPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    // A label that is pressed keeps the mouse until the release, wherever the pointer goes.
    m_picking = true;
    setFrameShadow(QFrame::Sunken);
}

void WidgetTextPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_picking || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    m_picking = false;
    setFrameShadow(QFrame::Raised);
    const QPoint position = event->globalPosition().toPoint();
    // The icon itself holds no text to take.
    if (rect().contains(mapFromGlobal(position)))
        return;
    if (const std::optional<QString> text = textAt(position))
        emit picked(*text);
}
