/*
 * Three small QObject helpers that tie widgets to logic: EntryListBinding mirrors an EntryList in
 * a QListWidget and passes the user's row changes to a callback, SentenceBoxesBinding does the
 * same for three edit boxes, and CtrlXRelease watches key releases across one window. The first
 * two set a flag around each change they make themselves, so the widget signals those changes
 * raise are dropped instead of being reported as user input. Each helper is parented to a widget
 * and is deleted with it.
 */
#include "manager/widgets/EntryListBinding.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "manager/EntryList.h"
#include "sentences/widgets/ListBoxEntries.h"

#include <QKeyEvent>
#include <QListWidget>

namespace quorlen {

EntryListBinding::EntryListBinding(
    EntryList &entries, QListWidget *widget, std::function<void(int)> chosen)
    : QObject(widget)
    , m_entries(entries)
    , m_widget(widget)
    , m_chosen(std::move(chosen))
{
    // A reset refills every row; the other signals below touch one row only.
    connect(&m_entries, &EntryList::wasReset, this, &EntryListBinding::showAll);
    connect(&m_entries, &EntryList::entryReplaced, this, [this](int index) {
        // item() gives null for a row the widget does not have, so a replaced index outside the
        // list changes nothing.
        if (QListWidgetItem *item = m_widget->item(index))
            item->setText(m_entries.at(index));
    });
    connect(&m_entries, &EntryList::entryRemoved, this, [this](int index) {
        // Taking out the current row moves the widget's current row, and that move would otherwise
        // reach m_chosen as a choice.
        m_mirroring = true;
        // takeItem only detaches the item from the widget; the delete frees it.
        delete m_widget->takeItem(index);
        m_mirroring = false;
        // The logic's current entry is put back afterwards, since the widget may have moved to a
        // neighbouring row.
        showCurrent();
    });
    connect(&m_entries, &EntryList::currentChanged, this, &EntryListBinding::showCurrent);
    // Row changes arrive here from clicks, arrow keys and the binding's own refills; only the
    // first two get past the flag.
    connect(m_widget, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_mirroring && m_chosen)
            m_chosen(row);
    });
    // Fills the widget at once, so it matches the list before any signal has come.
    showAll();
}

void EntryListBinding::showAll()
{
    m_mirroring = true;
    showEntries(m_widget, m_entries.entries(), m_entries.current());
    m_mirroring = false;
}

void EntryListBinding::showCurrent()
{
    m_mirroring = true;
    showCurrentEntry(m_widget, m_entries.current());
    m_mirroring = false;
}

CtrlXRelease::CtrlXRelease(QWidget *window, std::function<void()> released)
    : QObject(window)
    , m_window(window)
    , m_released(std::move(released))
{
    // Filters go on the window and on each widget it has now; widgets made later are not watched,
    // so this object must be made after the window's controls. Watching the children too catches
    // the release in an edit box that would take the key itself.
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool CtrlXRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // The modifiers must equal Ctrl alone, so Ctrl+Shift+X does not match; auto-repeated
        // releases while X is held are ignored, and a watched widget whose top-level window is
        // another window is skipped.
        if (key->key() == Qt::Key_X && !key->isAutoRepeat()
            && key->modifiers() == Qt::ControlModifier && widget && widget->window() == m_window) {
            m_released();
            // Returning true consumes the release, so the focused widget never sees it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

SentenceBoxesBinding::SentenceBoxesBinding(QPlainTextEdit *sentence, QLineEdit *start,
    QLineEdit *end, std::function<void(const SentenceBoxes &)> edited)
    : QObject(sentence)
    , m_sentence(sentence)
    , m_start(start)
    , m_end(end)
    , m_edited(std::move(edited))
{
    // All three boxes share one handler, and it always sends the texts of all three.
    connect(m_sentence, &QPlainTextEdit::textChanged, this, &SentenceBoxesBinding::boxEdited);
    connect(m_start, &QLineEdit::textChanged, this, &SentenceBoxesBinding::boxEdited);
    connect(m_end, &QLineEdit::textChanged, this, &SentenceBoxesBinding::boxEdited);
}

void SentenceBoxesBinding::show(const SentenceBoxes &boxes)
{
    // setPlainText and setText raise textChanged; the flag makes boxEdited drop each of those
    // calls.
    m_showing = true;
    m_sentence->setPlainText(boxes.sentence);
    m_start->setText(boxes.starttime);
    m_end->setText(boxes.endtime);
    m_showing = false;
}

void SentenceBoxesBinding::boxEdited()
{
    if (!m_showing)
        m_edited({ m_sentence->toPlainText(), m_start->text(), m_end->text() });
}

} // namespace quorlen
