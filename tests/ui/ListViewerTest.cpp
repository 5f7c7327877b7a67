/*
 * Checks the scrolling list through the cells, texts and offsets it exposes, with simulated mouse
 * input and frames. MakeList builds the panel's list and, on request, a scroll bar linked to it in
 * both directions; Fill then replaces the data and redraws from row 0. From there a test either
 * sets the bar's value and runs a frame, or drags with the mouse, and reads back the first row,
 * the scroll offset and what the cells show. Cells stay a fixed set while rows pass through them,
 * so expectations name a cell and the row it should hold at that moment.
 */
#include <string>
#include <vector>

#include "engine/DrawLayer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "ui/IUIListViewer.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIText.h"
#include "ui/ToolkitFixture.h"

namespace {

// The high-score panel's list: rows 20 apart in a 512 x 256 area, here at (100, 100).
constexpr float kTop = 100;
// A 256-pixel area holds 12.8 such rows, which counts as 13 visible ones. Thirteen rows take 260
// pixels, 4 more than the area, and the expected end positions below depend on that difference.
constexpr float kRowHeight = 20;
const Color kStripeA{1, 0.67f, 0.1f, 1};
const Color kStripeB{0.9f, 0.57f, 0.1f, 1};

// Each row ends in its own letter, so a cell's text tells which row it shows: index 7 with prefix
// r gives rH.
std::vector<std::u16string> Rows(int count, const std::u16string& prefix) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(prefix + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    }
    return rows;
}

// Looks at the root's direct children, where the cells' texts are registered. Tests compare the
// count with an earlier one, so other texts in the tree do not disturb the result.
std::size_t TextElementsInTree() {
    std::size_t count = 0;
    for (const IUIElement* element : UIRoot::Get().GetChildren()) {
        count += element->GetKind() == kKindText ? 1 : 0;
    }
    return count;
}

class ListViewerTest : public ToolkitTest {
protected:
    // Built in the panel's order; with a bar linked both ways when asked.
    IUIListViewer* MakeList(bool withBar) {
        IUIListViewer* list = Make<IUIListViewer>(u"Graphics/White.png", 0.0f, 0.0f);
        list->showEmptyCells = true;
        list->BuildCells(u"Graphics/Cell.png", kRowHeight, nullptr, 100, kTop, 512, 256,
                         Rect{0, 0, 2, 16});
        list->SetColor(1, 1, 1, 0);
        // Colours alternate by row: even row indexes take the first, odd ones the second.
        list->SetRowColors({kStripeA, kStripeB});
        if (withBar) {
            bar = Make<IUIScrollBar>(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
            bar->SetTextureRect(0, 80, 20, 20);
            bar->SetSize(20, 20);
            bar->Configure(u"Graphics/Scrollbar.png", IUIScrollBar::kVertical, Rect{0, 0, 20, 20},
                           Rect{612, kTop, 20, 256});
            list->scrollBar = bar;
            bar->target = list;
        }
        return list;
    }
    // Clear comes first so that a second Fill on the same list replaces the column instead of
    // adding another. The column sits 10 pixels right of and below each cell's corner, which is
    // where the anchor expectations get their 10.
    static void Fill(IUIListViewer* list, int rows) {
        list->Clear();
        list->AddColumn(Rows(rows, u"r"), kFixtureFont, 10, 10, Color{0, 0, 0, 1});
        list->Refresh(0);
    }
    static const std::u16string& TextOf(const IUIListViewer* list, int cell) {
        return list->GetCells()[cell]->texts[0]->GetText();
    }
    // Press, movement and release each get a frame of their own, so the list sees the button go
    // down at fromY before the pointer jumps to toY. The x of 300 lies inside the list's 100 to
    // 612 span.
    static void Drag(int fromY, int toY) {
        frames::Move(300, fromY);
        frames::Press(300, fromY);
        frames::Run();
        frames::Move(300, toY);
        frames::Run();
        frames::Release(300, toY);
        frames::Run();
    }

    // Stays null unless MakeList was called with true.
    IUIScrollBar* bar = nullptr;
};

TEST_F(ListViewerTest, BuildsVisibleRowsPlusOneHiddenCells) {
    IUIListViewer* list = MakeList(false);
    EXPECT_EQ(list->GetVisibleRows(), 13);
    // The extra cell covers the gap at the bottom when scrolling has pushed the first row partly
    // above the area.
    ASSERT_EQ(list->GetCells().size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        const IUIListViewer::Cell* cell = list->GetCells()[i];
        EXPECT_FALSE(cell->IsVisible());
        EXPECT_EQ(cell->GetPosition().y, kTop + static_cast<float>(i) * kRowHeight);
        EXPECT_EQ(cell->GetSprite()->layer->number, 17u);
    }
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(list->GetPosition().x, 612.0f);

    // 14 or more rows fill every cell, in the layer above the cells.
    Fill(list, 30);
    EXPECT_EQ(list->GetFilled(), 14);
    EXPECT_EQ(TextOf(list, 13), u"rN");
    EXPECT_EQ(list->GetCells()[0]->texts[0]->GetGlyphs()[0]->layer->number, 18u);
    EXPECT_TRUE(list->IsVisible());  // the indicator, since no bar is attached
}

TEST_F(ListViewerTest, ListsThatFitNeverScrollAndLongerOnesShowTheBar) {
    IUIListViewer* list = MakeList(true);
    // Thirteen rows are 4 pixels taller than the area but still count as fitting, so 13 and 14 are
    // the two sides of the limit.
    for (int rows : {12, 13}) {
        SCOPED_TRACE(rows);
        Fill(list, rows);
        EXPECT_FALSE(bar->IsVisible());
        // Forces the hidden bar to its end; the list must ignore it because there is nothing to
        // scroll to.
        bar->value = 1;
        frames::Run();
        EXPECT_EQ(list->GetFirstRow(), 0);
        EXPECT_EQ(list->GetScrollOffset(), kTop);
        EXPECT_EQ(list->GetCells()[0]->GetPosition().y, kTop);
    }
    Fill(list, 14);
    EXPECT_TRUE(bar->IsVisible());
    // The loop left the value at 1, so a zero here proves the reset.
    EXPECT_EQ(bar->value, 0.0f);  // Clear reset it
}

TEST_F(ListViewerTest, TheBarAtItsEndShowsTheLastRowsFromTheAreaTop) {
    IUIListViewer* list = MakeList(true);
    Fill(list, 20);
    bar->value = 1;
    frames::Run();
    // 20 rows less the 13 visible ones make 7 the last possible first row. Rows 7 to 19 then fill
    // cells 0 to 12, and cell 13 has no row left to show.
    EXPECT_EQ(list->GetFirstRow(), 7);
    EXPECT_EQ(list->GetScrollOffset(), kTop);
    EXPECT_EQ(TextOf(list, 0), u"rH");
    EXPECT_EQ(list->GetCells()[0]->GetPosition().y, kTop);
    EXPECT_EQ(list->GetCells()[0]->texts[0]->GetAnchor().y, kTop + 10);
    EXPECT_EQ(list->GetFilled(), 13);
    EXPECT_TRUE(list->GetCells()[13]->texts[0]->GetText().empty());
    // The bar's track follows the list's right edge.
    EXPECT_EQ(bar->GetArrow(0)->GetPosition().x, 612.0f);

    bar->value = 0;
    frames::Run();
    EXPECT_EQ(list->GetFirstRow(), 0);
    EXPECT_EQ(list->GetScrollOffset(), kTop);
    EXPECT_EQ(TextOf(list, 0), u"rA");
}

// The three drags build on each other: the last one starts from row 1 and the 10-pixel remainder
// that the second one left.
TEST_F(ListViewerTest, DraggingWithoutABarScrollsAndStopsAtBothEnds) {
    IUIListViewer* list = MakeList(false);
    Fill(list, 20);

    // Pulled 25 pixels down at the top: snaps back.
    Drag(200, 225);
    EXPECT_EQ(list->GetFirstRow(), 0);
    EXPECT_EQ(list->GetScrollOffset(), kTop);

    // Pushed 30 pixels up: one whole row and a 10-pixel remainder.
    Drag(200, 170);
    EXPECT_EQ(list->GetFirstRow(), 1);
    EXPECT_EQ(list->GetScrollOffset(), kTop - 10);
    EXPECT_EQ(TextOf(list, 0), u"rB");
    // Cell 0 starts at 90, 10 pixels above the area, so cell 1 follows at 110.
    EXPECT_EQ(list->GetCells()[1]->GetPosition().y, kTop + 10);

    // Far up: the last row stops on the area's bottom edge (4 pixels above the top).
    Drag(400, 100);
    EXPECT_EQ(list->GetFirstRow(), 7);
    EXPECT_EQ(list->GetScrollOffset(), kTop - 4);
    EXPECT_EQ(list->GetCells()[12]->GetPosition().y + kRowHeight, kTop + 256);
}

TEST_F(ListViewerTest, RowColoursTravelWithTheirRows) {
    IUIListViewer* list = MakeList(false);
    Fill(list, 20);
    // The red channel is enough to tell the stripes apart: 1 against 0.9.
    auto red = [&](int cell) { return list->GetCells()[cell]->GetColor().r; };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(red(i), i % 2 == 0 ? kStripeA.r : kStripeB.r) << i;
    }
    Drag(200, 170);  // one row further
    ASSERT_EQ(list->GetFirstRow(), 1);
    // Cell 0 now shows row 1, an odd row, so its colour must have changed along with its text.
    EXPECT_EQ(red(0), kStripeB.r);
    EXPECT_EQ(red(1), kStripeA.r);
}

TEST_F(ListViewerTest, RefreshWithoutDataShowsBlankStripesOrNothing) {
    IUIListViewer* list = MakeList(false);
    list->Refresh(0);
    for (const IUIListViewer::Cell* cell : list->GetCells()) {
        EXPECT_TRUE(cell->IsVisible());
    }
    EXPECT_EQ(list->GetCells()[1]->GetColor().r, kStripeB.r);
    // The flag takes effect at the next Refresh, hence the second call.
    list->showEmptyCells = false;
    list->Refresh(0);
    for (const IUIListViewer::Cell* cell : list->GetCells()) {
        EXPECT_FALSE(cell->IsVisible());
    }
}

TEST_F(ListViewerTest, ClearRemovesTheOldColumnsTextsBeforeNewColumnsArrive) {
    IUIListViewer* list = MakeList(true);
    const std::size_t before = TextElementsInTree();
    list->AddColumn(Rows(5, u"a"), kFixtureFont, 10, 10, Color{0, 0, 0, 1});
    list->AddColumn(Rows(5, u"b"), kFixtureFont, 45, 10, Color{0, 0, 0, 1});
    list->Refresh(0);
    // Every cell gets a text for each column even though five rows fill just five cells: 2 columns
    // times 14 cells.
    EXPECT_EQ(TextElementsInTree(), before + 2 * 14);

    list->Clear();
    EXPECT_EQ(TextElementsInTree(), before);
    EXPECT_EQ(list->RowCount(), 0);
    list->AddColumn(Rows(5, u"c"), kFixtureFont, 38, 10, Color{0, 0, 0, 1});
    list->Refresh(0);
    EXPECT_EQ(TextElementsInTree(), before + 14);
    // Cell 2 must hold a single text from the new column, at that column's own offset of 38; a
    // leftover from the earlier columns would show up as a larger count.
    const IUIListViewer::Cell* cell = list->GetCells()[2];
    ASSERT_EQ(cell->texts.size(), 1u);
    EXPECT_EQ(cell->texts[0]->GetText(), u"cC");
    EXPECT_EQ(cell->texts[0]->GetAnchor().x, 100.0f + 38);
}

TEST_F(ListViewerTest, MovingTheListMovesItsCellsAndTexts) {
    IUIListViewer* list = MakeList(false);
    Fill(list, 5);
    // Cells and texts must follow at once, as no frame or Refresh runs before the checks. Cell 3
    // lands at 300 + 3 * 20 = 360 and its text at (210, 370).
    list->SetPosition(200, 300);
    EXPECT_EQ(list->GetArea().x, 200.0f);
    EXPECT_EQ(list->GetCells()[3]->GetPosition().y, 300.0f + 3 * kRowHeight);
    EXPECT_EQ(list->GetCells()[3]->texts[0]->GetAnchor().x, 210.0f);
    EXPECT_EQ(list->GetCells()[3]->texts[0]->GetAnchor().y, 300.0f + 3 * kRowHeight + 10);
    EXPECT_EQ(list->GetScrollOffset(), 300.0f);
}

TEST_F(ListViewerTest, DeletingEitherSideUnlinksTheOther) {
    // Created with new rather than Make because the test deletes the list itself.
    IUIListViewer* list = new IUIListViewer(u"Graphics/White.png", 0.0f, 0.0f);
    list->BuildCells(u"Graphics/Cell.png", kRowHeight, nullptr, 100, kTop, 512, 256,
                     Rect{0, 0, 2, 16});
    IUIScrollBar* linked = Make<IUIScrollBar>(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
    list->scrollBar = linked;
    linked->target = list;
    UIRoot::Get().DeleteChild(list);
    EXPECT_EQ(linked->target, nullptr);
    frames::Run();  // the bar must not follow a deleted list
}

}  // namespace
