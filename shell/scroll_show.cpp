/*
 * Each update writes the observed node's local position into a label, and does nothing while
 * either reference is empty.
 */
#include "shell/scroll_show.h"

#include "platform/scene.h"

#include <cstdio>

using namespace plat;

PLAT_COMPONENT(SCROLL_Show, "SCROLL_Show");

std::string SCROLL_Show::Format(const Vec3& p) {
    // snprintf cuts longer text at 95 characters.
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

void SCROLL_Show::onUpdate() {
    const Node* observed = nomarlModelT.get();
    ui::Label* label = log.get();
    if (observed && label) label->setText(Format(observed->localPosition()));
}
