// ui_grid.h: lays its children out in cells.
//
// layOut() places, at once and in child order, the children that are active and not pending
// destruction; others are skipped and leave no gap. The first cell is centred on the grid's node;
// Horizontal fills rows left to right, then goes down a row after maxPerLine cells; Vertical fills
// columns top to bottom, then goes right. maxPerLine 0 means one unbroken line.
// layOutAppended() gives the same result after a child was appended; when nothing else of the
// children changed since the last layout it places that child alone, so a list that grows one
// entry at a time is laid out in linear time.
#pragma once

#include "platform/ui_widget.h"

namespace plat::ui {

enum class Arrangement { Horizontal, Vertical };

class Grid : public Widget {
public:
    void setCellSize(int w, int h);
    Vec2i cellSize() const { return {cellWidth_, cellHeight_}; }
    void setMaxPerLine(int n);
    int maxPerLine() const { return maxPerLine_; }
    void setArrangement(Arrangement a);
    Arrangement arrangement() const { return arrangement_; }
    void layOut();
    void layOutAppended();
    // The local position of the cell at `index` in the current arrangement.
    Vec2 cellPosition(int index) const;

    void onCreate() override;

    PLAT_UI_WIDGET_FIELDS(Grid, cellWidth_, cellHeight_, maxPerLine_, arrangement_)

private:
    int cellWidth_ = 100;
    int cellHeight_ = 100;
    int maxPerLine_ = 0;
    Arrangement arrangement_ = Arrangement::Horizontal;
    // What the last layout saw: the children's version and count (-1: none since the cells
    // changed), and the cells it filled.
    std::uint32_t laidOutVersion_ = 0;
    int laidOutChildren_ = -1;
    int laidOutCells_ = 0;
};

}  // namespace plat::ui
