#pragma once
// Lays out the active children of its rectangle as a grid of equal cells that fills the rectangle: the number
// of columns that gives the largest cells wins (fewer rows on a tie), the cells are scaled alike, never above
// maxScale, and the rows are centred, a shorter last row in the middle. A child keeps its own look: it is
// laid out at cellSize and scaled; the grid owns its anchors, position and scale.

#include "platform/ui/LayoutGroup.h"

namespace Platform {

class FitGrid : public LayoutGroup {
public:
    struct Fit {
        int columns = 0;
        int rows = 0;
        float scale = 0;
    };
    // The grid for count cells in an area of that size.
    [[nodiscard]] Fit FitFor(int count, Vector2 area) const;

    void ArrangeChildren(RectTransform& rect, const Rect& own) override;
    void VisitFields(FieldVisitor& v) override;

    // The size a cell is laid out at, and the gap between cells, in units before scaling.
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float maxScale = 1;
    // At most this many columns; 0 for as many as fit.
    int maxColumns = 0;
};

} // namespace Platform
