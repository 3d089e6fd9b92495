/*
 * Tests MeaningPopup, the popup that shows a word's meaning beside a list line, through a fake
 * view that reports fixed geometry and records every call the popup makes. PopupFixture builds a
 * list of numbered words "w0", "w1", … with WordFixture and hands the popup the workspace context,
 * the editor and the fake view. Each test then drives the popup by hand with mouse moves,
 * arrow-key releases, list changes and explicit fadeTick, hintTick and hideTick calls instead of
 * real timers. Afterwards it checks what the fake recorded and what the popup reports about
 * itself.
 */
#include "OlderStores.h"
#include "WordFixture.h"

#include "shell/MeaningPopup.h"

namespace {

// Every character is 10 pixels wide; the list is 200 x 460 pixels at (10, 20).
class FakePopupView final : public MeaningPopupView
{
public:
    // Read by lineAt and so by every mouse move; the fixture points it at the fixture's list
    // before any event is sent.
    PlainWordListView *list = nullptr;
    QString text;
    QRect panel;
    int labelWidth = 0;
    bool visible = false;
    // One entry per setPopupTextColour call, in call order, so tests can read a whole fade from
    // its first, last and count.
    QList<QList<int>> colours;
    bool hintVisible = false;
    QPoint hintAt;
    QString toolTip;
    // Counts focusList calls rather than holding a flag, so a test can see the list was focused
    // exactly once.
    int focused = 0;
    // Where the mouse pointer rests, in list coordinates.
    QPoint pointer;
    // Set to false to stand for a pointer resting off the list's lines, such as on the scroll bar.
    bool pointerOverList = true;

    QRect listRect() const override { return QRect(10, 20, 200, 460); }
    int lineAt(const QPoint &inList) const override
    {
        const int line = list->topIndex() + inList.y() / 20;
        // Points below the last line give -1, the same value as "no line".
        return line < list->count() ? line : -1;
    }
    // Reports the resting pointer, not the last move, which is how listChanged can find that the
    // word under the pointer has changed.
    int lineUnderPointer() const override { return pointerOverList ? lineAt(pointer) : -1; }
    // At 10 pixels a character, "w3的意思" (5 characters) measures 50.
    int textWidth(const QString &t) const override { return int(t.size()) * 10; }
    int listTextWidth(const QString &t) const override { return int(t.size()) * 10; }
    int lineHeight() const override { return 16; }
    // hidePopup clears only the visible flag, so text and panel keep the last shown values after a
    // hide.
    void showPopup(const QString &t, const QRect &p, int label) override
    {
        text = t;
        panel = p;
        labelWidth = label;
        visible = true;
    }
    void hidePopup() override { visible = false; }
    bool popupVisible() const override { return visible; }
    void setPopupTextColour(int red, int green, int blue) override
    {
        colours << QList<int> { red, green, blue };
    }
    void showHint(const QPoint &at) override
    {
        hintVisible = true;
        hintAt = at;
    }
    void hideHint() override { hintVisible = false; }
    void setListToolTip(const QString &t) override { toolTip = t; }
    void focusList() override { ++focused; }
};

// The members are built in declaration order: the WordFixture first, because the popup's
// constructor takes its workspace, and the view before the popup, which is given it.
struct PopupFixture
{
    WordFixture f;
    FakePopupView view;
    MeaningPopup popup;

    // Adds `words` words named "w0" to "w<words-1>" and then starts the fixture; a count of 0
    // leaves the test to add its own words.
    explicit PopupFixture(int words)
        : popup(f.workspace->context(), f.workspace->editor, view)
    {
        // lineAt dereferences list, so this must be set before the first mouse move.
        view.list = &f.list;
        QStringList list;
        for (int i = 0; i < words; ++i)
            list << u"w%1"_qs.arg(i);
        f.addWords(list);
        f.start();
    }
    // Where line `line` is drawn, in list coordinates.
    QPoint over(int line) const { return QPoint(5, (line - f.list.topIndex()) * 20 + 5); }
};

} // namespace

class MeaningPopupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Covers the default mode: a hover shows the meaning, starts the fade from yellow, and shows
    // the hint once.
    void hoverShowsTheMeaningBesideTheLine()
    {
        PopupFixture p(30);
        p.popup.mouseMovedOverList(p.over(2), false);
        QVERIFY(p.view.visible);
        QCOMPARE(p.view.text, u"w2的意思"_qs);
        QCOMPARE(p.popup.shownLine(), 2);
        QCOMPARE(p.view.colours.last(), (QList<int> { 255, 255, 0 }));
        QVERIFY(p.popup.fading());
        // The hint appears once as the mouse enters and goes after its timer.
        QVERIFY(p.view.hintVisible);
        QVERIFY(p.popup.hintTiming());
        p.popup.hintTick();
        QVERIFY(!p.view.hintVisible);
        // A second move over another line keeps the hint hidden, because the hint shows only when
        // the mouse enters.
        p.popup.mouseMovedOverList(p.over(3), false);
        QVERIFY(!p.view.hintVisible);

        // Placement: widths 1.3 x text + offsets, top by the line's place among 23.
        const int textWidth = int(u"w3的意思"_qs.size()) * 10;
        // Text width 50 times 1.3 is 65, so the panel is 73 wide and the label 72.
        QCOMPARE(p.view.panel.width(), int(textWidth * 1.3) + 8);
        QCOMPARE(p.view.labelWidth, int(textWidth * 1.3) + 7);
        QCOMPARE(p.view.panel.top(), 20 + 2 + 3 * (460 - 3) / 23);
        // The list's left edge 10 plus the text width 50, times 1.4, gives 84.
        QCOMPARE(p.view.panel.left(), int((10 + 50) * 1.4));

        // The list showing meanings pops up the word.
        p.f.settings->setText(Setting::DispMode, u"2"_qs);
        p.popup.mouseMovedOverList(p.over(4), false);
        QCOMPARE(p.view.text, u"w4"_qs);
    }

    // A 40-character word measures 400 pixels against the list's 200, so its line gets the full
    // word as a tooltip.
    void longLinesGetAToolTipAndThePopupStaysInsideTheCap()
    {
        PopupFixture p(0);
        const QString longWord = QString(40, u'x');
        p.f.addWords({ u"short"_qs });
        // Inserted straight into the store so the word skips whatever addWords does to it; id 2
        // puts it after "short".
        QVERIFY(p.f.store.execute(u"INSERT INTO word (id, word) VALUES (2, ?)"_qs, { longWord }));
        // Started again so the list reloads and picks up the row inserted after the first start.
        p.f.start();
        p.popup.mouseMovedOverList(p.over(1), false);
        QCOMPARE(p.view.toolTip, longWord);
        // The list's right edge, 210, scaled by 3720/3855 gives 202: the left is capped there
        // instead of following the long text.
        QCOMPARE(p.view.panel.left(), int(210 * 3720.0 / 3855.0));
        p.popup.mouseMovedOverList(p.over(0), false);
        // Hovering a line that fits clears the tooltip again.
        QCOMPARE(p.view.toolTip, QString());
    }

    // Line 1 has phonetics, line 2 has none and shows as it always did.
    void phoneticsFollowTheWord_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("toolTip");
        const QString longWord = QString(40, u'x');
        // Mode 1 shows words in the list: the phonetics go into the tooltip, even for a line that
        // fits.
        QTest::newRow("list of words: in the tip")
            << u"1"_qs << u"w1"_qs << u"w1的意思"_qs << u"w1 [ˈwʌn]"_qs;
        QTest::newRow("list of words, a line too long: in the tip")
            << u"1"_qs << longWord << u"w1的意思"_qs << longWord + u" [ˈwʌn]"_qs;
        QTest::newRow("list of meanings: in the popup")
            << u"2"_qs << u"w1"_qs << u"w1 [ˈwʌn]"_qs << QString();
        QTest::newRow("words and meanings: in the popup and the tip")
            << u"3"_qs << u"w1"_qs << u"w1 [ˈwʌn]"_qs << u"w1 [ˈwʌn]=w1的意思"_qs;
    }

    void phoneticsFollowTheWord()
    {
        QFETCH(QString, mode);
        QFETCH(QString, word);
        QFETCH(QString, popup);
        QFETCH(QString, toolTip);
        PopupFixture p(3);
        QVERIFY(p.f.store.execute(u"UPDATE word SET word=? WHERE id=2"_qs, { word }));
        p.f.setPhonetic(2, u"ˈwʌn"_qs);
        p.f.settings->setText(Setting::DispMode, mode);
        // Restarted so the changed word, phonetics and mode are read into the list.
        p.f.start();
        p.popup.mouseMovedOverList(p.over(1), false);
        QCOMPARE(p.view.text, popup);
        QCOMPARE(p.view.toolTip, toolTip);

        p.popup.mouseMovedOverList(p.over(2), false);
        QCOMPARE(p.view.text, mode == u"1"_qs ? u"w2的意思"_qs : u"w2"_qs);
        QCOMPARE(p.view.toolTip, QString());
        // The list itself keeps the word alone, as the editor's word box holds it.
        QVERIFY(!p.f.list.line(1).contains(u"ˈwʌn"_qs));
    }

    void storesWithoutThePhoneticColumnShowTheWordAlone()
    {
        PopupFixture p(0);
        // The phonetic column is dropped before words are added, so the store has the shape of an
        // older store.
        dropPhoneticColumn(p.f.store);
        p.f.addWords({ u"w0"_qs, u"w1"_qs });
        p.f.settings->setText(Setting::DispMode, u"3"_qs);
        p.f.start();
        p.popup.mouseMovedOverList(p.over(1), false);
        QCOMPARE(p.view.text, u"w1"_qs);
        QCOMPARE(p.view.toolTip, QString());
        // No read of the missing column.
        QCOMPARE(p.f.store.errorMessage(), QString());
    }

    void fadeRunsFromYellowToNearBlackAfterTheDelay()
    {
        PopupFixture p(3);
        // 0.1 seconds of delay are 5 fade ticks, during which the colour must not change.
        p.f.settings->setText(Setting::Delaytime, u"0.1"_qs); // 5 ticks of waiting
        p.popup.mouseMovedOverList(p.over(1), false);
        // Drops the yellow set when the popup appeared, so only colours set by ticks are counted.
        p.view.colours.clear();
        for (int i = 0; i < 5; ++i)
            p.popup.fadeTick();
        QVERIFY(p.view.colours.isEmpty());
        while (p.popup.fading())
            p.popup.fadeTick();
        // The fade steps down by 5 per tick: 255 to 5 is 50 steps, which makes 51 colours counting
        // both ends.
        QCOMPARE(p.view.colours.size(), 51);
        QCOMPARE(p.view.colours.first(), (QList<int> { 255, 255, 0 }));
        QCOMPARE(p.view.colours.last(), (QList<int> { 5, 5, 0 }));
    }

    void withoutFadeTheTextIsBlackAtTheFirstTick()
    {
        PopupFixture p(3);
        // With DispMouseDelay off the first tick sets black and ends the fade; no step colours are
        // set.
        p.f.settings->setOn(Setting::DispMouseDelay, false);
        p.popup.mouseMovedOverList(p.over(1), false);
        p.popup.fadeTick();
        QCOMPARE(p.view.colours.last(), (QList<int> { 0, 0, 0 }));
        QVERIFY(!p.popup.fading());
    }

    // DispMouse off stops the popup for both hovering and arrow keys, but the hint still shows on
    // entry.
    void withoutShowMeaningOnlyTheHintAppears()
    {
        PopupFixture p(30);
        p.f.settings->setOn(Setting::DispMouse, false);
        p.popup.mouseMovedOverList(p.over(1), false);
        QVERIFY(!p.view.visible);
        QVERIFY(p.view.hintVisible);
        p.f.list.setCurrentIndex(5);
        p.popup.arrowKeyReleased(ListKey::Down);
        QVERIFY(!p.view.visible);
    }

    // While busy the mouse shows neither the popup nor the hint.
    void busyListIgnoresTheMouse()
    {
        PopupFixture p(3);
        p.popup.setBusy(true);
        p.popup.mouseMovedOverList(p.over(1), false);
        QVERIFY(!p.view.visible);
        QVERIFY(!p.view.hintVisible);
    }

    void hideTimerWaitsForTheFade()
    {
        PopupFixture p(3);
        p.popup.mouseMovedOverList(p.over(1), false);
        // Moving over the window outside the list starts the hide timer.
        p.popup.mouseMovedOverWindow();
        QVERIFY(p.popup.hiding());
        p.popup.hideTick();
        // A hide tick during the fade leaves the popup up; only a tick after the fade has ended
        // hides it.
        QVERIFY(p.view.visible); // still fading
        while (p.popup.fading())
            p.popup.fadeTick();
        p.popup.hideTick();
        QVERIFY(!p.view.visible);
        // Hiding also forgets the shown line, reported as -1.
        QCOMPARE(p.popup.shownLine(), -1);
    }

    void clickOnThePopupSelectsTheHoveredLine()
    {
        PopupFixture p(5);
        p.popup.mouseMovedOverList(p.over(3), false);
        p.popup.popupClicked();
        QCOMPARE(p.f.list.currentIndex(), 3);
        QVERIFY(p.f.list.isSelected(3));
        QCOMPARE(p.view.focused, 1);
        QCOMPARE(p.f.editor.text(EditorBox::Word), u"w3"_qs);
    }

    // The ArrowKey setting ("previous") makes the popup show the line the cursor came from instead
    // of the line it moved to.
    void arrowKeysShowTheCurrentOrThePreviousWord_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys"); // ListKey values
        QTest::addColumn<QList<int>>("shown");
        const int up = int(ListKey::Up);
        const int down = int(ListKey::Down);
        QTest::newRow("current word")
            << false << 5 << QList<int> { down, down } << QList<int> { 6, 7 };
        // From 5: the first down shows 5, the second shows 6, and up, coming back from 7, shows 7.
        QTest::newRow("word came from")
            << true << 5 << QList<int> { down, down, up } << QList<int> { 5, 6, 7 };
        // Reaching the top counts as the first press there.
        QTest::newRow("at the top")
            << true << 2 << QList<int> { up, up, up, up } << QList<int> { 2, 1, 0, 0 };
        // From 7 with 10 lines: down to 8 shows 7, down to 9 shows 8, and a clamped down at 9
        // shows 9.
        QTest::newRow("at the bottom")
            << true << 7 << QList<int> { down, down, down } << QList<int> { 7, 8, 9 };
        // From 1: up to 0 shows 1, a clamped up shows 0, down to 1 shows 0 where it came from, and
        // up shows 1 again.
        QTest::newRow("other direction counts again")
            << true << 1 << QList<int> { up, up, down, up } << QList<int> { 1, 0, 0, 1 };
    }
    void arrowKeysShowTheCurrentOrThePreviousWord()
    {
        QFETCH(bool, previous);
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, shown);
        PopupFixture p(10);
        p.f.settings->setOn(Setting::ArrowKey, previous);
        p.f.list.setCurrentIndex(start);
        QList<int> seen;
        for (const int key : keys) {
            // The list moves first, as a list box does, and stops at its ends.
            const int step = key == int(ListKey::Up) ? -1 : 1;
            // Clamped to 0 to 9 for the 10 words, so a press at an end leaves the current line
            // where it was.
            p.f.list.setCurrentIndex(std::clamp(p.f.list.currentIndex() + step, 0, 9));
            p.popup.arrowKeyReleased(ListKey(key));
            seen << p.popup.shownLine();
        }
        QCOMPARE(seen, shown);
        // Arrow keys leave a keyboard popup, which lasts until endHintAndKeyboardPopup.
        QVERIFY(p.popup.keyboardPopup());
        // While the keyboard popup shows, hovering does not replace it.
        p.popup.mouseMovedOverList(p.over(3), false);
        QCOMPARE(p.popup.shownLine(), shown.last());
        p.popup.endHintAndKeyboardPopup();
        QVERIFY(!p.popup.keyboardPopup());
    }

    // A popup stays only while its word is still where it was shown: under the resting pointer
    // for a hover popup, on the same line at the same scroll position for a keyboard popup.
    void leavesWhenTheListMovesUnderIt_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stays");
        // Each list change is tried for both kinds of popup.
        for (const bool keyboard : { false, true }) {
            const char *kind = keyboard ? "keyboard popup, " : "hover popup, ";
            QTest::addRow("%swheel scroll", kind) << keyboard << u"scroll"_qs << false;
            QTest::addRow("%sline added below", kind) << keyboard << u"append"_qs << true;
            QTest::addRow("%sline added above", kind) << keyboard << u"insert"_qs << false;
        }
        QTest::newRow("hover popup, pointer on the scroll bar") << false << u"leave"_qs << false;
        QTest::newRow("keyboard popup, pointer elsewhere") << true << u"leave"_qs << true;
    }

    void leavesWhenTheListMovesUnderIt()
    {
        QFETCH(bool, keyboard);
        QFETCH(QString, change);
        QFETCH(bool, stays);
        PopupFixture p(40);
        p.f.settings->setOn(Setting::ArrowKey, false);
        p.view.pointer = p.over(4);
        if (keyboard) {
            p.f.list.setCurrentIndex(4);
            p.popup.arrowKeyReleased(ListKey::Down);
        } else {
            p.popup.mouseMovedOverList(p.view.pointer, false);
        }
        QCOMPARE(p.popup.shownLine(), 4);

        if (change == u"scroll")
            p.f.list.setTopIndex(3);
        else if (change == u"append")
            p.f.list.appendLine(u"41  new"_qs);
        else if (change == u"insert")
            p.f.list.insertLine(0, u"41  new"_qs);
        else
            p.view.pointerOverList = false;
        // The popup checks its shown word again only when told the list changed.
        p.popup.listChanged();

        QCOMPARE(p.view.visible, stays);
        QCOMPARE(p.popup.shownLine(), stays ? 4 : -1);
        if (!keyboard && !stays) {
            // The next move over the list shows the word now under the pointer.
            p.view.pointerOverList = true;
            p.popup.mouseMovedOverList(p.view.pointer, false);
            QVERIFY(p.view.visible);
            QCOMPARE(p.popup.shownLine(), p.popup.hoveredLine());
        }
    }

    // 460 pixels hold 23 rows of 20, so with top 10 the visible lines are 10 to 32.
    void arrowKeysScrollAtTheVisibleEdges()
    {
        PopupFixture p(40);
        p.f.list.setTopIndex(10);
        p.f.list.setCurrentIndex(10);
        // Up on the top visible line scrolls up by one.
        p.popup.arrowKeyReleased(ListKey::Up);
        QCOMPARE(p.f.list.topIndex(), 9);
        // 9 + 22 = 31 is the last visible line when the top is 9; Down there scrolls the list by
        // one, back to top 10.
        p.f.list.setCurrentIndex(9 + 22);
        p.popup.arrowKeyReleased(ListKey::Down);
        QCOMPARE(p.f.list.topIndex(), 10);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(MeaningPopupTest)
#include "test_meaning_popup.moc"
