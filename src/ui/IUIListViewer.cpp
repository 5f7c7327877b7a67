/*
 * Scrolls a table by shifting a small stack of cells and refilling them. BuildCells comes first,
 * then AddColumn, then Refresh; Update leaves the list alone until enough cells are filled. Update
 * turns bar or drag movement into a change of scrollOffset, the y of the top cell. ScrollStep
 * converts whole rows of that offset into a new firstRow, calls Refresh when the row changes, and
 * places cells and indicator. The inherited x and y hold the indicator's place while area holds
 * the list's own, so the two must not be mixed.
 */
#include "ui/IUIListViewer.h"

#include <cmath>

#include "app/InputManager.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

// --- Cell ---

IUIListViewer::Cell::Cell(const std::u16string& textureName, std::uint32_t layer, float posX,
                          float posY)
    : IUIElement(textureName, layer, posX, posY) {}

IUIListViewer::Cell::~Cell() {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        UIRoot::Get().DeleteChild(*it);
    }
}

void IUIListViewer::Cell::SetPosition(Vector2 position) {
    // The difference has to be taken before the base call overwrites x and y. When Update passes
    // the unchanged position it is zero and the texts stay put.
    const Vector2 d{position.x - x, position.y - y};
    IUIElement::SetPosition(position);
    if (d.x != 0.0f || d.y != 0.0f) {
        for (IUIText* text : texts) {
            const Vector2 at = text->GetPosition();
            text->SetPosition(Vector2{at.x + d.x, at.y + d.y});
        }
    }
}

void IUIListViewer::Cell::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

void IUIListViewer::Cell::Show() {
    IUIElement::Show();
    for (IUIText* text : texts) {
        text->Show();
    }
}

void IUIListViewer::Cell::Hide() {
    IUIElement::Hide();
    for (IUIText* text : texts) {
        text->Hide();
    }
}

// --- List ---

IUIListViewer::IUIListViewer(const std::u16string& textureName, float posX, float posY)
    : IUIElement(textureName, kLayer, posX, posY) {
    kind = kKindListViewer;
}

IUIListViewer::~IUIListViewer() {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        UIRoot::Get().DeleteChild(*it);
    }
    // The bar is not owned and may outlive the list, so its link back is cut here.
    if (scrollBar != nullptr) {
        scrollBar->target = nullptr;
    }
}

void IUIListViewer::BuildCells(const std::u16string& cellTexture, float newRowHeight,
                               IUIScrollBar* bar, float areaX, float areaY, float width,
                               float height, Rect cellRect) {
    rowHeight = newRowHeight;
    scrollOffset = areaY;
    area = Rect{areaX, areaY, width, height};
    scrollBar = bar;
    lastBarValue = 0.0f;
    filled = 0;
    firstRow = 0;
    endRow = 0;
    dragTouch = -1;
    // Rounded up so that a part row counts: height 100 with rows of 30 gives 4 visible rows and 5
    // cells. The spare cell covers the gap at the bottom while the stack is shifted up. The row
    // height must not be zero.
    visibleRows = static_cast<std::int32_t>(std::ceil(height / rowHeight));

    // A second build replaces the cells of the first.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        UIRoot::Get().DeleteChild(*it);
    }
    cells.clear();
    for (std::int32_t i = 0; i <= visibleRows; ++i) {
        Cell* cell =
            new Cell(cellTexture, layer - 3, areaX, areaY + static_cast<float>(i) * rowHeight);
        cell->SetSize(width, rowHeight);
        cell->SetTextureRect(cellRect);
        cell->Hide();
        cells.push_back(cell);
    }

    x = areaX + width;
    y = areaY;
    PlaceSprite();
    Hide();
}

void IUIListViewer::AddColumn(const std::vector<std::u16string>& rows,
                              const std::u16string& fontName, float cx, float cy, Color color) {
    columns.push_back(Column{cx, cy, rows});
    for (Cell* cell : cells) {
        const Vector2 at = cell->GetPosition();
        // Texts start empty at the cell's current place and show nothing until Refresh fills them.
        cell->texts.push_back(
            new IUIText(fontName, u"", layer - 2, Vector2{at.x + cx, at.y + cy}, color, false));
    }
    if (static_cast<std::int32_t>(rows.size()) > visibleRows) {
        if (scrollBar != nullptr) {
            scrollBar->Show();
        } else {
            Show();
        }
    }
}

std::int32_t IUIListViewer::RowCount() const {
    return columns.empty() ? 0 : static_cast<std::int32_t>(columns.front().rows.size());
}

void IUIListViewer::Refresh(std::int32_t first) {
    // Rows before the first do not exist; a negative start would index before the data.
    firstRow = first < 0 ? 0 : first;
    const std::int32_t rowCount = RowCount();
    const std::int32_t cellCount = static_cast<std::int32_t>(cells.size());
    std::int32_t i = 0;
    if (!columns.empty()) {
        for (; firstRow + i < rowCount && i < cellCount; ++i) {
            Cell* cell = cells[i];
            const std::size_t row = static_cast<std::size_t>(firstRow + i);
            for (std::size_t c = 0; c < columns.size() && c < cell->texts.size(); ++c) {
                // A column shorter than the first is outside the contract; show it blank.
                const std::vector<std::u16string>& rows = columns[c].rows;
                cell->texts[c]->SetText(row < rows.size() ? rows[row] : std::u16string());
            }
            cell->Show();
        }
    }
    filled = i;
    endRow = firstRow + filled;

    for (; i < cellCount; ++i) {
        Cell* cell = cells[i];
        if (showEmptyCells) {
            for (IUIText* text : cell->texts) {
                text->SetText(u"");
            }
            cell->Show();
        } else {
            cell->Hide();
        }
    }
    ApplyRowColors();
}

void IUIListViewer::ApplyRowColors() {
    if (rowColors.empty()) {
        return;
    }
    const std::size_t n = rowColors.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The colour belongs to the row, not the cell, so stripes travel with the text: with 3
        // colours and firstRow 4, the top cell takes colour 1.
        cells[i]->SetColor(rowColors[(static_cast<std::size_t>(firstRow) + i) % n]);
    }
}

void IUIListViewer::Clear() {
    for (Cell* cell : cells) {
        for (IUIText* text : cell->texts) {
            UIRoot::Get().DeleteChild(text);
        }
        cell->texts.clear();
    }
    columns.clear();
    if (scrollBar != nullptr) {
        scrollBar->Hide();
        // The bar's value and lastBarValue go to zero together; otherwise the next scroll would
        // see the reset as a movement.
        scrollBar->value = 0.0f;
    }
    lastBarValue = 0.0f;
    firstRow = 0;
    scrollOffset = area.y;
    endRow = 0;
    filled = 0;
    dragTouch = -1;
    Refresh(0);
}

void IUIListViewer::SetRowColors(const std::vector<Color>& colors) {
    rowColors = colors;
}

void IUIListViewer::PlaceFilledCells(float top) {
    for (std::int32_t i = 0; i < filled; ++i) {
        Cell* cell = cells[i];
        cell->SetPosition(cell->GetLocalPosition().x, top + static_cast<float>(i) * rowHeight);
    }
}

void IUIListViewer::PlaceIndicator() {
    const float top = area.y;
    const float range = static_cast<float>(RowCount() - visibleRows);
    const float travel = area.height - GetSize().y;
    x = area.x + area.width;
    // With no rows to scroll through the indicator stays at the top of the area.
    y = top;
    // Whole rows and the part row add up. With 10 rows of range, 180 pixels of travel and firstRow
    // 5, the indicator sits 90 pixels below the top; 8 pixels of part-row scroll add 9 more.
    if (range > 0.0f) {
        y += static_cast<float>(firstRow) / range * travel +
             (top - scrollOffset) * travel / (range * kIndicatorDivisor);
    }
    PlaceSprite();
}

void IUIListViewer::ScrollStep() {
    const float top = area.y;
    const float h = rowHeight;
    const std::int32_t range = RowCount() - visibleRows;
    // The offset at which the last visible row ends on the area's bottom edge: top 100, height 100
    // and 4 rows of 30 give 80.
    const float limit = top - (static_cast<float>(visibleRows) * h - area.height);
    float o = scrollOffset;
    const std::int32_t n = static_cast<std::int32_t>((top - o) / h);

    if (o > top) {
        // Pulled down: the rows above come into view.
        firstRow += n - 1;
        if (firstRow < 0) {
            firstRow = 0;
            o = top;
        } else {
            // fmod keeps the sign of its first argument, so the offset lands one row or less above
            // the top. With top 100 and rows of 30, an offset of 110 steps back one row and
            // becomes 80, which leaves the old top row at 110 in the second cell.
            o = top - std::fmod(top - o, h) - h;
        }
        PlaceFilledCells(o);
        Refresh(firstRow);
    } else if (o < top - h) {
        // Pulled up by more than a row: jump whole rows, keep the part-row remainder.
        firstRow += n;
        if (firstRow > range) {
            firstRow = range;
        }
        // With top 100 and rows of 30, an offset of 35 advances two rows and becomes 95, exactly
        // where the third cell stood, so the refill causes no visible jump.
        o = top - std::fmod(top - o, h);
        PlaceFilledCells(o);
        Refresh(firstRow);
    } else {
        // The stop applies only when the spare cell has no row. While it is filled, the stack may
        // move past the limit because that cell covers the bottom.
        if (o < limit && filled == visibleRows) {
            o = limit;
        }
        PlaceFilledCells(o);
    }

    // At the end of the list the last row stops at the bottom edge of the area.
    if (endRow == RowCount()) {
        if (o < limit && filled == visibleRows) {
            o = limit;
        }
        PlaceFilledCells(o);
    }
    scrollOffset = o;

    PlaceIndicator();
    // Repeated even without a refill, so colours replaced through SetRowColors appear at the next
    // scroll step.
    ApplyRowColors();
}

bool IUIListViewer::Update(float /*dt*/) {
    // Too few filled rows means nothing to scroll. The base Update is not called on any path: it
    // would pass the indicator's x and y to SetPosition, which takes them as the area's corner.
    if (filled < visibleRows) {
        return true;
    }
    if (scrollBar != nullptr) {
        // Raising the bar's value moves the rows up: with 10 rows of range and rows of 30, a rise
        // of 0.1 lowers the offset by 30.
        scrollOffset += (lastBarValue - scrollBar->value) *
                        static_cast<float>(RowCount() - visibleRows) * rowHeight;
        lastBarValue = scrollBar->value;
        ScrollStep();
        return true;
    }

    InputManager& input = InputManager::Get();
    if (const Touch* touch = input.FindTouch(dragTouch)) {
        scrollOffset += touch->position.y - lastDragPosition.y;
        lastDragPosition = touch->position;
    } else {
        // A newly adopted press only records its position, so the list does not jump on the first
        // frame of a drag.
        for (const Touch& candidate : input.GetTouches()) {
            if (candidate.phase != TouchPhase::Released) {
                dragTouch = candidate.id;
                lastDragPosition = candidate.position;
                break;
            }
        }
    }
    ScrollStep();
    return true;
}

void IUIListViewer::SetPosition(Vector2 position) {
    // The offset is an absolute y, so it shifts with the area to keep the scroll state. This must
    // come before area.y is overwritten.
    scrollOffset -= area.y - position.y;
    area.x = position.x;
    area.y = position.y;
    PlaceIndicator();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->SetPosition(position.x, position.y + static_cast<float>(i) * rowHeight);
    }
}

void IUIListViewer::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

Vector2 IUIListViewer::GetPosition() const {
    if (parent == nullptr) {
        return {area.x, area.y};
    }
    const Vector2 base = parent->GetPosition();
    return {base.x + x, base.y + y};
}
