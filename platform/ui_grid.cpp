/*
 * Places child nodes in cells by writing their local positions. A full pass numbers the eligible
 * children and records the child count, list version and filled cells; appending uses that record
 * to place just the new child. Changing a cell setting voids the record but moves nothing until
 * the next layout.
 */
#include "platform/ui_grid.h"

#include "platform/scene.h"

namespace plat::ui {

PLAT_COMPONENT(Grid, "ui.Grid");

namespace {

bool laidOutHere(const Node& child) { return child.ownActive() && !child.isPendingDestroy(); }

void place(Node& child, Vec2 p) { child.setLocalPosition({p.x, p.y, child.localPosition().z}); }

}  // namespace

void Grid::setCellSize(int w, int h) {
    cellWidth_ = w;
    cellHeight_ = h;
    laidOutChildren_ = -1;
}

void Grid::setMaxPerLine(int n) {
    maxPerLine_ = n < 0 ? 0 : n;
    laidOutChildren_ = -1;
}

void Grid::setArrangement(Arrangement a) {
    arrangement_ = a;
    laidOutChildren_ = -1;
}

Vec2 Grid::cellPosition(int index) const {
    const int along = maxPerLine_ > 0 ? index % maxPerLine_ : index;
    const int line = maxPerLine_ > 0 ? index / maxPerLine_ : 0;
    if (arrangement_ == Arrangement::Horizontal) return {float(along * cellWidth_), -float(line * cellHeight_)};
    return {float(line * cellWidth_), -float(along * cellHeight_)};
}

void Grid::layOut() {
    int index = 0;
    for (int i = 0; i < node().childCount(); ++i) {
        Node* c = node().child(i);
        if (laidOutHere(*c)) place(*c, cellPosition(index++));
    }
    laidOutVersion_ = node().childListVersion();
    laidOutChildren_ = node().childCount();
    laidOutCells_ = index;
}

void Grid::layOutAppended() {
    const int count = node().childCount();
    // One change since the last layout, and it is one more child: the others keep their cells. A
    // grid going away lays out nothing, which the whole pass finds.
    if (laidOutChildren_ < 0 || count != laidOutChildren_ + 1 || node().childListVersion() != laidOutVersion_ + 1 ||
        node().isPendingDestroy())
        return layOut();
    Node& appended = *node().child(count - 1);
    if (laidOutHere(appended)) place(appended, cellPosition(laidOutCells_++));
    laidOutVersion_ = node().childListVersion();
    laidOutChildren_ = count;
}

void Grid::onCreate() {
    Widget::onCreate();
    layOut();
}

}  // namespace plat::ui
