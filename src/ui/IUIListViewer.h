#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Types.h"
#include "ui/IUIElement.h"

class IUIScrollBar;
class IUIText;

// A table of text rows shown through a fixed stack of visible rows + 1 row cells that is recycled
// while scrolling: cells move by pixels and are refilled with the rows that come into view, so the
// number of elements does not depend on the number of rows. Rows are given column by column.
// The list scrolls through an attached scroll bar or, without one, by dragging anywhere on the
// screen. Row backgrounds take the row colours cyclically by row number. The list's own sprite
// is a small position indicator at the right edge of the area, shown only for long lists
// without a bar.
class IUIListViewer : public IUIElement {
public:
    static constexpr std::uint32_t kLayer = 20;
    // The indicator moves this many pixels per pixel of part-row scroll (times the row range).
    static constexpr float kIndicatorDivisor = 16.0f;

    // One row of the list: a background sprite and one text per column. Not a child of the
    // list: it hangs under UIRoot and the list places, fills, shows and deletes it.
    class Cell : public IUIElement {
    public:
        Cell(const std::u16string& textureName, std::uint32_t layer, float x, float y);
        // Deletes the texts.
        ~Cell() override;
        // Moves the cell; its texts move by the same amount.
        void SetPosition(Vector2 position) override;
        void SetPosition(float x, float y) override;
        // The cell's and its texts' visibility.
        void Show() override;
        void Hide() override;

        std::vector<IUIText*> texts;  // one per column, in column order; owned
    };

    // A column: where its text sits relative to a cell's top-left corner and its text per row.
    struct Column {
        float x = 0.0f;
        float y = 0.0f;
        std::vector<std::u16string> rows;
    };

    // The indicator sprite of that texture in layer 20 at (x, y). Usable after BuildCells.
    IUIListViewer(const std::u16string& textureName, float x, float y);
    // Deletes the cells, frees the columns and unlinks the scroll bar.
    ~IUIListViewer() override;

    // Sets the list area (x, y, width, height) and the row height, and makes visible rows + 1
    // hidden cells of the cell texture and rectangle, three layers below the list. `bar` may be
    // null. The list itself goes to the area's right edge and is hidden.
    void BuildCells(const std::u16string& cellTexture, float rowHeight, IUIScrollBar* bar, float x,
                    float y, float width, float height, Rect cellRect);
    // Appends a column (a copy of the rows) with one text per cell in the font and colour, at
    // (cx, cy) inside each cell. A column longer than the visible rows shows the bar (or the
    // indicator when no bar is attached).
    void AddColumn(const std::vector<std::u16string>& rows, const std::u16string& fontName,
                   float cx, float cy, Color color);
    // Fills the cells from row `first` on (without moving them); cells past the data are blank
    // (showEmptyCells) or hidden; then applies the row colours.
    void Refresh(std::int32_t first);
    // Removes every column and its cell texts, resets the bar and returns to the top row.
    void Clear();
    // Replaces the row colours (used cyclically by row number at the next fill).
    void SetRowColors(const std::vector<Color>& colors);
    // Rows of the first column; 0 without columns.
    std::int32_t RowCount() const;

    // Moves the list area's top-left corner there; the cells go back to the top of the area.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // The indicator's place (stored position plus the parent's); the area's top-left corner
    // without a parent.
    Vector2 GetPosition() const override;
    // Scrolls by the bar's value change, or by the vertical movement of the dragging press, when
    // the rows do not fit. Returns true.
    bool Update(float dt) override;

    Rect GetArea() const { return area; }
    const std::vector<Cell*>& GetCells() const { return cells; }
    std::int32_t GetFirstRow() const { return firstRow; }
    std::int32_t GetFilled() const { return filled; }
    std::int32_t GetVisibleRows() const { return visibleRows; }
    float GetScrollOffset() const { return scrollOffset; }

    // Whether cells without a row are shown blank (true) or hidden (false).
    bool showEmptyCells = false;
    // The attached bar, or null; not owned. The owner links list and bar both ways.
    IUIScrollBar* scrollBar = nullptr;

private:
    // Puts the filled cells one row height apart from `top` down.
    void PlaceFilledCells(float top);
    // Turns the scroll offset into whole-row steps of the first row and a part-row offset.
    void ScrollStep();
    // Puts the indicator at the area's right edge, as far down as the list is scrolled.
    void PlaceIndicator();
    // Gives every cell the row colour of the row it would show.
    void ApplyRowColors();

    std::uint32_t layer = kLayer;
    std::vector<Color> rowColors;
    std::vector<Cell*> cells;  // owned, deleted through UIRoot; index 0 is the top cell
    std::vector<Column> columns;
    float lastBarValue = 0.0f;
    std::int32_t filled = 0;
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0;
    std::int32_t visibleRows = 0;
    std::int32_t dragTouch = -1;
    Vector2 lastDragPosition;
    float rowHeight = 0.0f;
    float scrollOffset = 0.0f;
    Rect area;
};
