#include "platform/ui_grid.h"

#include "platform/scene.h"

namespace plat::ui {

PLAT_COMPONENT(Grid, "ui.Grid");

void Grid::setCellSize(int w, int h) {
    cellWidth_ = w;
    cellHeight_ = h;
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
        if (!c->ownActive() || c->isPendingDestroy()) continue;
        const Vec2 p = cellPosition(index++);
        c->setLocalPosition({p.x, p.y, c->localPosition().z});
    }
}

void Grid::onCreate() {
    Widget::onCreate();
    layOut();
}

}  // namespace plat::ui
