/*
 * Checks RecordScroller against the fixture's registry of three rows in name order. The four
 * buttons move the dataset's current row and stay enabled only for moves still possible. The
 * scroll bar's range and value track the row count and the current row in both directions. An
 * empty dataset disables the buttons and the scroll bar, and closing the dataset disables the
 * buttons again.
 */
#include "widget_fixture.h"

#include "widgets/record_scroller.h"

#include <QScrollBar>
#include <QToolButton>

using widgets::RecordScroller;

namespace {

using RecordScrollerTest = WidgetFixture;

TEST_F(RecordScrollerTest, ButtonsMoveAndAreDisabledAtTheEnds)
{
    engine::Dataset& r = registry();
    RecordScroller scroller(&r);
    struct Enabled {
        bool first, prior, next, last;
    };
    auto enabled = [&] {
        return Enabled{scroller.firstButton()->isEnabled(), scroller.priorButton()->isEnabled(),
                       scroller.nextButton()->isEnabled(), scroller.lastButton()->isEnabled()};
    };
    // Each press is followed by the expected current row and button states. At the last row, 2,
    // next and last are off. At row 0, first and prior are off.
    const struct {
        const char* name;
        QToolButton* press;
        int row;
        Enabled state;
    } steps[] = {
        {"next", scroller.nextButton(), 1, {true, true, true, true}},
        {"last", scroller.lastButton(), 2, {true, true, false, false}},
        {"prior", scroller.priorButton(), 1, {true, true, true, true}},
        {"first", scroller.firstButton(), 0, {false, false, true, true}},
    };
    const Enabled atStart = enabled();
    EXPECT_FALSE(atStart.first || atStart.prior);
    EXPECT_TRUE(atStart.next && atStart.last);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.press->click();
        EXPECT_EQ(s.row, r.recNo());
        const Enabled e = enabled();
        EXPECT_EQ(s.state.first, e.first);
        EXPECT_EQ(s.state.prior, e.prior);
        EXPECT_EQ(s.state.next, e.next);
        EXPECT_EQ(s.state.last, e.last);
    }
}

TEST_F(RecordScrollerTest, TheScrollBarMovesTheDatasetAndFollowsIt)
{
    engine::Dataset& r = registry();
    RecordScroller scroller(&r);
    scroller.setScrollBarVisible(true);
    scroller.setButtonsVisible(false);
    EXPECT_EQ(0, scroller.scrollBar()->minimum());
    // Three rows give the zero-based range 0 to 2, matching recNo.
    EXPECT_EQ(2, scroller.scrollBar()->maximum());
    scroller.scrollBar()->setValue(2);
    EXPECT_EQ(2, r.recNo());
    r.first();
    EXPECT_EQ(0, scroller.scrollBar()->value());
    // ZETA SA sorts after GAMMA SH, so the posted fourth row becomes current at row 3 and the bar
    // follows it.
    person(r, QStringLiteral("20444444445"), QStringLiteral("ZETA SA"));
    EXPECT_EQ(3, scroller.scrollBar()->maximum());
    EXPECT_EQ(3, scroller.scrollBar()->value());
}

TEST_F(RecordScrollerTest, NothingToMoveWithoutRows)
{
    engine::Dataset& r = table(QStringLiteral("Retenido.DB"));
    RecordScroller scroller(&r);
    for (QToolButton* b : {scroller.firstButton(), scroller.priorButton(), scroller.nextButton(), scroller.lastButton()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(scroller.scrollBar()->isEnabled());
    person(r, QStringLiteral("20111111112"), QStringLiteral("ALFA SA"));
    person(r, QStringLiteral("20222222223"), QStringLiteral("BETA SRL"));
    EXPECT_TRUE(scroller.firstButton()->isEnabled()) << "the last stored row is current";
    r.close();
    EXPECT_FALSE(scroller.firstButton()->isEnabled());
    EXPECT_FALSE(scroller.nextButton()->isEnabled());
}

} // namespace
