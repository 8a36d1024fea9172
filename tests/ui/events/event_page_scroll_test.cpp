// The page as the window grows, the wheel, the scroll bar and Home and End.
#include "page_fixture.h"

namespace elq::ui {
namespace {

using test::PageTest;

TEST_F(PageTest, MoreRowsShowMoreEventsAndTheCursorKeepsItsEvent) {
    AddControllers(100);
    page.Activate();
    page.SetCursor(5);
    page.SetRowCount(40);
    EXPECT_EQ(page.RowCount(), 40);
    EXPECT_EQ(At(39).Data2, 40);
    EXPECT_EQ(page.CursorLine(), 5);
    // Down from the last of the 40 rows scrolls by one; Page Down turns 40 rows.
    page.SetCursor(39);
    page.KeyDown();
    EXPECT_EQ(At(0).Data2, 2);
    page.KeyPageDown();
    EXPECT_EQ(At(0).Data2, 42);
    // Shrinking keeps the cursor's event in view where it can: row 39 is gone.
    page.SetRowCount(10);  // never fewer than the starting 26
    EXPECT_EQ(page.RowCount(), kRows);
    EXPECT_EQ(At(0).Data2, 42);
    EXPECT_EQ(page.CursorLine(), kLastRow);
}

TEST_F(PageTest, WheelScrollsRowsAndStopsAtBothEnds) {
    AddControllers(40);
    page.Activate();
    page.SetCursor(3);
    page.ScrollRows(3);
    EXPECT_EQ(At(0).Data2, 4);
    EXPECT_EQ(page.CursorLine(), 0);  // its event (4) is now row 0
    page.ScrollRows(100);             // the last page stays full
    EXPECT_EQ(At(0).Data2, 15);
    EXPECT_EQ(At(kLastRow).Data2, 40);
    page.ScrollRows(-2);
    EXPECT_EQ(At(0).Data2, 13);
    page.ScrollRows(-100);
    EXPECT_EQ(At(0).Data2, 1);
}

TEST_F(PageTest, ScrollBarSpansTheChainByTime) {
    AddControllers(100);  // ticks 10 .. 1000
    page.Activate();
    EXPECT_EQ(page.Scroll(), (ScrollPosition{10, 1000, 10, 250}));
    page.ScrollToTicks(495);
    EXPECT_EQ(At(0).Data2, 50);
    EXPECT_EQ(page.Scroll().value, 500);
    page.ScrollToTicks(900);  // past the last page's start: the last page, full
    EXPECT_EQ(At(kLastRow).Data2, 100);
    EXPECT_EQ(At(0).Data2, 75);
    EXPECT_EQ(page.Scroll().value, 1000);
    page.ScrollToTicks(0);
    EXPECT_EQ(At(0).Data2, 1);
}

TEST_F(PageTest, ScrollBarOfAChainThatFitsHasNothingToScroll) {
    AddControllers(5);
    page.Activate();
    const ScrollPosition at = page.Scroll();
    EXPECT_EQ(at.minimum, at.maximum);
    page.ScrollToEnd();
    EXPECT_EQ(At(0).Data2, 1);
    store.ClearChain(kChain);
    page.Activate();
    EXPECT_EQ(page.Scroll(), ScrollPosition{});
    page.ScrollRows(3);
    page.ScrollToTicks(100);
    EXPECT_TRUE(Row(0).Empty());
}

TEST_F(PageTest, ScrollingWorksWhilePlayingButKeysDoNot) {
    AddControllers(60);
    page.Activate();
    page.SetPlaying(true);
    const Pointer cursor = store.Header(kChain).Cursor;
    page.ScrollRows(5);
    EXPECT_EQ(At(0).Data2, 6);
    page.ScrollToTicks(300);
    EXPECT_EQ(At(0).Data2, 30);
    EXPECT_EQ(store.Header(kChain).Cursor, cursor);  // playback's
    page.KeyHome(true);
    page.KeyEnd(true);
    EXPECT_EQ(At(0).Data2, 30);
}

TEST_F(PageTest, HomeAndEndOfThePageAndOfTheChain) {
    AddControllers(60);
    page.Activate();
    page.ScrollRows(10);
    page.KeyEnd(false);
    EXPECT_EQ(page.CursorLine(), kLastRow);
    EXPECT_EQ(At(0).Data2, 11);
    page.KeyHome(false);
    EXPECT_EQ(page.CursorLine(), 0);
    page.KeyEnd(true);
    EXPECT_EQ(At(kLastRow).Data2, 60);
    EXPECT_EQ(page.CursorLine(), kLastRow);
    page.KeyHome(true);
    EXPECT_EQ(At(0).Data2, 1);
    EXPECT_EQ(page.CursorLine(), 0);
}

TEST_F(PageTest, EndOfAShortChainPutsTheCursorOnItsLastRow) {
    AddControllers(4);
    page.Activate();
    page.KeyEnd(true);
    EXPECT_EQ(page.CursorLine(), 3);
    EXPECT_EQ(At(0).Data2, 1);
}

}  // namespace
}  // namespace elq::ui
