/*
 * Arranges the active children in a grid whose column count lets the cells be drawn largest within
 * the group's own rectangle. ArrangeChildren counts the children, asks FitFor for columns, rows
 * and scale, then fills the rows from the top, centring each one. When there is no usable fit, the
 * children stay as they were.
 */
#include "platform/ui/FitGrid.h"

#include "platform/Fields.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

FitGrid::Fit FitGrid::FitFor(int count, Vector2 area) const {
    Fit best;
    if (count <= 0 || cellSize.x <= 0 || cellSize.y <= 0) {
        return best;
    }
    const int most = maxColumns > 0 ? std::min(maxColumns, count) : count;
    for (int columns = 1; columns <= most; ++columns) {
        // Rounds up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const float width =
            static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
        const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
        // The tighter direction decides, up to maxScale: 6 cells of 100 by 100 without spacing in
        // 3 columns take 300 by 200, so an area of 600 by 300 allows min(2, 1.5) = 1.5.
        const float scale = std::min({area.x / width, area.y / height, maxScale});
        // Within a hair of the best, the one with fewer rows (met first going up in columns) would lose; a
        // clearly larger one wins, and so does the one with fewer rows at the same size.
        if (best.columns == 0 || scale > best.scale * 1.001f ||
            (scale >= best.scale * 0.999f && rows < best.rows)) {
            best = {columns, rows, scale};
        }
    }
    return best;
}

void FitGrid::ArrangeChildren(RectTransform& rect, const Rect& own) {
    SceneObject& object = rect.GetSceneObject();
    int count = 0;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i)->ActiveSelf()) {
            ++count;
        }
    }
    const Fit fit = FitFor(count, own.Size());
    if (fit.columns == 0 || fit.scale <= 0) {
        return;
    }
    const Vector2 step = (cellSize + spacing) * fit.scale;
    int index = 0;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        auto* cell = child->ActiveSelf() ? dynamic_cast<RectTransform*>(&child->GetTransform()) : nullptr;
        if (cell == nullptr) {
            continue;
        }
        const int row = index / fit.columns;
        // The last row may be short: 5 children in 3 columns leave 2 there, placed at -0.5 and
        // +0.5 steps.
        const int inRow = std::min(fit.columns, count - row * fit.columns);
        const int column = index % fit.columns;
        ++index;
        cell->anchorMin = cell->anchorMax = cell->pivot = {0.5f, 0.5f};
        // The size stays unscaled because localScale shrinks or grows the cell with its content;
        // only the step between cells carries the scale.
        cell->sizeDelta = cellSize;
        cell->SetAnchoredPosition(
            {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * step.x,
             (static_cast<float>(fit.rows - 1) / 2 - static_cast<float>(row)) * step.y});
        cell->localScale = {fit.scale, fit.scale, 1};
    }
}

void FitGrid::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    Field(v, "cellSize", cellSize);
    Field(v, "spacing", spacing);
    Field(v, "maxScale", maxScale);
    Field(v, "maxColumns", maxColumns);
}

} // namespace Platform
