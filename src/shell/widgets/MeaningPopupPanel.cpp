/*
 * Gives the meaning popup logic its widgets. These are a pale yellow popup frame with one label
 * and a hint in tool-tip colours that lists the list's keys; both are children of the main window
 * and stay hidden until asked for. Rectangles and positions are in the window's coordinates,
 * except lineAt, which takes a point in the list's viewport. Text is measured in the window's, the
 * list's or the label's font, depending on which text is meant.
 */
#include "shell/widgets/MeaningPopupPanel.h"

#include "platform/widgets/SerifFont.h"

#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace brisvane {

MeaningPopupPanel::MeaningPopupPanel(QWidget *window, QListWidget *list)
    : QObject(window)
    , m_window(window)
    , m_list(list)
    , m_popup(new QFrame(window))
    , m_label(new QLabel(m_popup))
    , m_hint(new QFrame(window))
    , m_hintDelete(new QLabel(QStringLiteral("Del：删除"), m_hint))
{
    m_popup->setObjectName(QStringLiteral("MeaningPopup"));
    m_popup->setAutoFillBackground(true);
    QPalette colours = m_popup->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 128));
    m_popup->setPalette(colours);
    m_label->setObjectName(QStringLiteral("MeaningPopupText"));
    m_label->setFont(timesNewRomanFont(10.5));
    m_popup->hide();

    m_hint->setObjectName(QStringLiteral("ListHint"));
    m_hint->setAutoFillBackground(true);
    m_hint->setFrameShape(QFrame::Box);
    QPalette tip = m_hint->palette();
    // Takes the platform's tool tip colours, so the hint looks like a tool tip.
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    m_hint->setPalette(tip);
    auto *hintLayout = new QVBoxLayout(m_hint);
    hintLayout->setContentsMargins(4, 2, 4, 2);
    hintLayout->addWidget(m_hintDelete);
    hintLayout->addWidget(new QLabel(QStringLiteral("双击/回车：选择例句"), m_hint));
    // Sized now, so showHint knows its full width when it keeps it inside the list's column.
    m_hint->adjustSize();
    m_hint->hide();
}

QRect MeaningPopupPanel::listRect() const
{
    // The list's rectangle in window coordinates, where the popup and the hint are placed.
    return QRect(m_list->mapTo(m_window, QPoint(0, 0)), m_list->size());
}

int MeaningPopupPanel::lineAt(const QPoint &inList) const
{
    const QModelIndex index = m_list->indexAt(inList);
    return index.isValid() ? index.row() : -1;
}

int MeaningPopupPanel::lineUnderPointer() const
{
    const QWidget *viewport = m_list->viewport();
    const QPoint pointer = viewport->mapFromGlobal(QCursor::pos());
    // A pointer outside the visible rows area gives -1, even when it is over the list's frame or
    // scroll bar.
    return viewport->rect().contains(pointer) ? lineAt(pointer) : -1;
}

int MeaningPopupPanel::textWidth(const QString &text) const
{
    return QFontMetrics(m_window->font()).horizontalAdvance(text);
}

int MeaningPopupPanel::listTextWidth(const QString &text) const
{
    return QFontMetrics(m_list->font()).horizontalAdvance(text);
}

int MeaningPopupPanel::lineHeight() const
{
    return QFontMetrics(m_label->font()).height();
}

void MeaningPopupPanel::showPopup(const QString &text, const QRect &panel, int labelWidth)
{
    m_label->setText(text);
    m_popup->setGeometry(panel);
    // Centres the label in the panel: a 200 by 40 panel, a label 120 wide and a line height of 16
    // put the label at 40, 12.
    m_label->setGeometry((panel.width() - labelWidth) / 2, (panel.height() - lineHeight()) / 2,
        labelWidth, lineHeight());
    m_popup->raise();
    m_popup->show();
}

void MeaningPopupPanel::hidePopup()
{
    m_popup->hide();
}

bool MeaningPopupPanel::popupVisible() const
{
    return m_popup->isVisible();
}

void MeaningPopupPanel::setPopupTextColour(int red, int green, int blue)
{
    QPalette colours = m_label->palette();
    colours.setColor(QPalette::WindowText, QColor(red, green, blue));
    m_label->setPalette(colours);
}

void MeaningPopupPanel::showHint(const QPoint &topLeft)
{
    // Kept over the list's column, so that it covers none of the editor's captions beside the
    // list, and inside the window so that it is always visible.
    const int right = std::min(listRect().right() + 1, m_window->width());
    const QPoint inside(
        std::clamp(topLeft.x(), 0, std::max(0, right - m_hint->width())), std::max(0, topLeft.y()));
    m_hint->move(inside);
    m_hint->raise();
    m_hint->show();
}

void MeaningPopupPanel::hideHint()
{
    m_hint->hide();
}

void MeaningPopupPanel::setListToolTip(const QString &text)
{
    m_list->setToolTip(text);
}

void MeaningPopupPanel::focusList()
{
    m_list->setFocus();
}

} // namespace brisvane
