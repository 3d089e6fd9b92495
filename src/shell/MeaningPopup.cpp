/*
 * Drives the meaning popup beside the word list from mouse and arrow-key events. Each event
 * settles which line the popup belongs to, and showLine looks that word up in the word store and
 * places the panel. Three timers run the fade from yellow toward black, the delayed hide after the
 * pointer leaves the list, and the hint's lifetime. The handlers share m_shownLine,
 * m_keyboardPopup and m_hintShown, so hover moves do not replace a keyboard popup until a move
 * over the window or display frame clears its flag. listChanged must follow any scroll or line
 * change so a popup no longer beside its word is hidden.
 */
#include "shell/MeaningPopup.h"

#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "settings/SettingsStore.h"
#include "shell/WordEditor.h"
#include "shell/WordListView.h"
#include "store/RecordStore.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The list shows this many lines at a time; the placement divides its height by it.
constexpr int VisibleLines = 23;

// The placement was laid out in twips (15 to a pixel here); the offsets keep their size and
// the proportions stay as they were: 1.3 for the widths, 1.4 for the left edge, and the left
// edge never passing 3720/3855 of the list's right edge.
constexpr double TwipsPerPixel = 15.0;
constexpr double WidthFactor = 1.3;
constexpr double LeftFactor = 1.4;
constexpr double LeftLimit = 3720.0 / 3855.0;

int pixels(double twips)
{
    // Rounds to the nearest pixel: 120 twips give 8 pixels, 25 give 2 (1.67 rounded) and 3500 give
    // 233.
    return int(std::lround(twips / TwipsPerPixel));
}

} // namespace

MeaningPopup::MeaningPopup(
    WordListContext &context, WordEditor &editor, MeaningPopupView &view, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_editor(editor)
    , m_view(view)
    , m_fadeTimer(new QTimer(this))
    , m_hideTimer(new QTimer(this))
    , m_hintTimer(new QTimer(this))
{
    m_fadeTimer->setInterval(FadeMilliseconds);
    m_hideTimer->setInterval(HideMilliseconds);
    m_hintTimer->setInterval(HintMilliseconds);
    connect(m_fadeTimer, &QTimer::timeout, this, &MeaningPopup::fadeTick);
    connect(m_hideTimer, &QTimer::timeout, this, &MeaningPopup::hideTick);
    connect(m_hintTimer, &QTimer::timeout, this, &MeaningPopup::hintTick);
}

bool MeaningPopup::fading() const
{
    return m_fadeTimer->isActive();
}

bool MeaningPopup::hiding() const
{
    return m_hideTimer->isActive();
}

bool MeaningPopup::hintTiming() const
{
    return m_hintTimer->isActive();
}

std::optional<WordRecord> MeaningPopup::wordOfLine(int line) const
{
    std::unique_ptr<RecordSet> rows
        = m_context.wordStore.openRecordSet(WordById, { lineId(m_context.list.line(line)) });
    if (!rows || rows->Eof())
        return std::nullopt;
    return WordRecord::read(*rows);
}

DisplayMode MeaningPopup::displayMode() const
{
    return displayModeFromNumber(m_context.settings.integer(Setting::DispMode));
}

QString MeaningPopup::popupText(int line) const
{
    const std::optional<WordRecord> word = wordOfLine(line);
    if (!word)
        return {};
    // In Word mode the popup gives the meaning; in any other mode it gives the word with its
    // phonetics.
    return displayMode() == DisplayMode::Word ? word->mean : word->wordWithPhonetic();
}

QString MeaningPopup::toolTipText(int line) const
{
    const QString text = m_context.list.line(line);
    // The shown part starts after the first double space. With none, indexOf gives -1 and mid(1)
    // drops only the first character.
    QString shown = text.mid(text.indexOf(QStringLiteral("  ")) + 2);
    // The list leaves the phonetics out (its lines are made from the editor's boxes); the tip
    // brings them back wherever the line shows the word.
    if (displayMode() != DisplayMode::Meaning) {
        const std::optional<WordRecord> word = wordOfLine(line);
        if (word && !word->phonetic.trimmed().isEmpty() && shown.startsWith(word->word))
            return shown.replace(0, word->word.size(), word->wordWithPhonetic());
    }
    // Otherwise a tip appears only when the whole line is wider than the list, so short lines get
    // an empty tip.
    return m_view.listTextWidth(text) > m_view.listRect().width() ? shown : QString();
}

QRect MeaningPopup::panelFor(int line, const QString &text, int *labelWidth) const
{
    const QRect list = m_view.listRect();
    const int width = m_view.textWidth(text);
    if (labelWidth)
        *labelWidth = int(width * WidthFactor) + pixels(100);
    const int panelWidth = int(width * WidthFactor) + pixels(120);
    // The row's distance from the top visible line times a 23rd of the list height, less 3 pixels,
    // gives its place. For a list at top 100 with height 463, the third visible row gives 100 + 2
    // + 2 * 460 / 23 = 142.
    const int top = list.top() + pixels(25)
        + (line - m_context.list.topIndex()) * (list.height() - pixels(50)) / VisibleLines;
    const int lineWidth = m_view.listTextWidth(m_context.list.line(line));
    const int left = std::min(
        int((list.left() + lineWidth) * LeftFactor), int((list.left() + list.width()) * LeftLimit));
    return QRect(left, top, panelWidth, m_view.lineHeight() + pixels(120));
}

bool MeaningPopup::showLine(int line)
{
    if (line < 0 || line >= m_context.list.count())
        return false;
    const QString text = popupText(line);
    int labelWidth = 0;
    const QRect panel = panelFor(line, text, &labelWidth);
    // Each new popup restarts the fade at full yellow and with the delay count cleared.
    m_colourLevel = 255;
    m_delayCount = 0;
    m_shownText = m_context.list.line(line);
    // m_shownText and m_shownTop are what listChanged later compares against.
    m_shownTop = m_context.list.topIndex();
    m_view.showPopup(text, panel, labelWidth);
    return true;
}

void MeaningPopup::hide()
{
    m_view.hidePopup();
    m_fadeTimer->stop();
    // Clearing m_shownLine lets the next hover over any line, the same one included, show the
    // popup again.
    m_shownLine = -1;
}

void MeaningPopup::endHintAndKeyboardPopup()
{
    m_view.hideHint();
    // Marks the hint as shown, so moves over the list do not bring it back until
    // mouseMovedOverWindow clears the flag.
    m_hintShown = true;
    m_keyboardPopup = false;
}

void MeaningPopup::hideHint()
{
    m_view.hideHint();
}

void MeaningPopup::mouseMovedOverList(const QPoint &inList, bool buttonDown)
{
    if (m_busy)
        return;
    // The hint shows on the first move over the list after the pointer was elsewhere in the
    // window, and the hint timer hides it after HintMilliseconds.
    if (!m_hintShown) {
        const QRect list = m_view.listRect();
        m_view.showHint(QPoint(list.left() + pixels(3500), list.top() - pixels(100)));
        m_hintTimer->start();
        m_hintShown = true;
    }
    WordListView &list = m_context.list;
    // The hint still shows when DispMouse is off; only the tool tip and the popup need it.
    if (!m_context.settings.isOn(Setting::DispMouse) || list.isEmpty() || buttonDown)
        return;
    const int line = m_view.lineAt(inList);
    if (line < 0 || line >= list.count())
        return;

    // The tip is looked up once per line the pointer comes to, not at every move over it.
    const QString text = list.line(line);
    if (line != m_hoveredLine || text != m_toolTipLine) {
        m_toolTipLine = text;
        m_view.setListToolTip(toolTipText(line));
    }
    m_hoveredLine = line;

    // A keyboard popup stays while the pointer moves over the list; hover takes over only once
    // m_keyboardPopup is cleared.
    if (m_shownLine != line && !m_keyboardPopup) {
        hide();
        // If the word is gone, m_shownLine stays -1 from hide(), so the next move over that line
        // tries again.
        if (!showLine(line))
            return;
        m_view.setPopupTextColour(255, 255, 0);
        m_fadeTimer->start();
        m_shownLine = line;
    }
}

void MeaningPopup::mouseMovedOverWindow()
{
    m_view.hideHint();
    m_keyboardPopup = false;
    m_hintShown = false;
    // The hide timer starts only once per stay over the window, and hideTick waits while a fade is
    // still running.
    if (m_view.popupVisible() && !m_hideTimer->isActive())
        m_hideTimer->start();
}

void MeaningPopup::mouseMovedOverDisplayFrame()
{
    m_keyboardPopup = false;
}

void MeaningPopup::mouseMovedOverHint()
{
    m_view.hideHint();
}

void MeaningPopup::popupClicked()
{
    WordListView &list = m_context.list;
    // Clicking acts on the hovered line, not the shown one, so after a keyboard popup it selects
    // the line last under the pointer.
    if (m_hoveredLine < 0 || m_hoveredLine >= list.count())
        return;
    list.setCurrentIndex(m_hoveredLine);
    list.setSelected(m_hoveredLine, true);
    m_view.focusList();
    m_editor.LoadWordIntoEditor();
}

int MeaningPopup::arrowTarget(ListKey key)
{
    WordListView &list = m_context.list;
    const int current = list.currentIndex();
    const int last = list.count() - 1;
    // With ArrowKey off, the popup shows the current line.
    if (!m_context.settings.isOn(Setting::ArrowKey))
        return current;

    const bool backwards = key == ListKey::Left || key == ListKey::Up;
    const int direction = backwards ? -1 : 1;
    const bool atEdge = backwards ? current == 0 : current == last;
    // The edge count restarts when the key is away from the edge or reverses direction.
    if (!atEdge || direction != m_edgeDirection)
        m_edgePresses = 0;
    m_edgeDirection = direction;
    if (!atEdge)
        return backwards ? current + 1 : current - 1;

    // At the edge the first press shows the neighbour, the next ones the edge line itself.
    ++m_edgePresses;
    // At the top, the first Up gives 0 - (-1) = 1, the line just left, and later presses give 0.
    // At the bottom, the first Down gives last - 1.
    const int target = m_edgePresses == 1 ? current - direction : current;
    return std::clamp(target, 0, last);
}

void MeaningPopup::arrowKeyReleased(ListKey key)
{
    WordListView &list = m_context.list;
    const int current = list.currentIndex();
    if (current < 0)
        return;
    const int top = list.topIndex();
    // When the current line reaches the top visible row, the list scrolls up one so a line above
    // it stays visible.
    if (current > 0 && current == top)
        list.setTopIndex(top - 1);
    if (!m_context.settings.isOn(Setting::DispMouse))
        return;
    // Likewise it scrolls down when the current line reaches the last of the 23 visible rows. This
    // runs only with DispMouse on, while the scroll up always runs.
    if (current != list.count() - 1 && current == list.topIndex() + VisibleLines - 1)
        list.setTopIndex(list.topIndex() + 1);

    // Set before showing, so hover moves and listChanged treat this popup as a keyboard one.
    m_keyboardPopup = true;
    const int line = arrowTarget(key);
    hide();
    if (!showLine(line))
        return;
    m_shownLine = line;
    // With the delay off, the text is black at once and no fade timer runs.
    if (m_context.settings.isOn(Setting::DispMouseDelay)) {
        m_view.setPopupTextColour(255, 255, 0);
        m_fadeTimer->start();
    } else {
        m_view.setPopupTextColour(0, 0, 0);
    }
}

void MeaningPopup::listChanged()
{
    if (m_shownLine < 0)
        return;
    const WordListView &list = m_context.list;
    // A hover popup belongs to the line under the pointer, a keyboard popup to its place in
    // the list as it was shown.
    const bool inPlace = m_keyboardPopup ? list.topIndex() == m_shownTop
                                         : m_view.lineUnderPointer() == m_shownLine;
    // Even in place, a line whose text changed, such as after Add New, no longer matches the
    // popup.
    if (!inPlace || list.line(m_shownLine) != m_shownText)
        hide();
}

void MeaningPopup::fadeTick()
{
    // If the delay setting is turned off during a fade, the text turns black at once.
    if (!m_context.settings.isOn(Setting::DispMouseDelay)) {
        m_fadeTimer->stop();
        m_view.setPopupTextColour(0, 0, 0);
        return;
    }
    const double delaySeconds = m_context.settings.number(Setting::Delaytime);
    // Ticks come every 20 ms, 50 to a second, so a Delaytime of 1.5 waits 75 ticks before the
    // colour changes.
    if (m_delayCount < 50 * delaySeconds) {
        ++m_delayCount;
        return;
    }
    // The level drops 5 per tick from 255, so 51 steps (about a second) reach 5. The fade then
    // stops and the level resets for the next popup.
    m_view.setPopupTextColour(m_colourLevel, m_colourLevel, 0);
    if (m_colourLevel <= 5) {
        m_fadeTimer->stop();
        m_colourLevel = 255;
        return;
    }
    m_colourLevel -= 5;
}

void MeaningPopup::hideTick()
{
    // While the fade runs, the hide is put off to a later tick, so a popup is never hidden
    // mid-fade.
    if (m_fadeTimer->isActive())
        return;
    m_hideTimer->stop();
    hide();
}

void MeaningPopup::hintTick()
{
    // Stopped at its first tick, so each start gives the hint one fixed lifetime.
    m_hintTimer->stop();
    m_view.hideHint();
}
