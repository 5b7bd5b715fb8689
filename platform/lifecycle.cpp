#include "platform/lifecycle.h"

#include "platform/scene.h"

namespace plat {
namespace {

std::vector<Component*>& order() {
    static std::vector<Component*>* v = new std::vector<Component*>();
    return *v;
}

}  // namespace

void ComponentLife::refresh(Node& root) {
    root.forEachInSubtree(
        [](Node& n) {
            std::vector<Ref<Component>> comps;
            for (const auto& c : n.components_) comps.emplace_back(c.get());
            for (const Ref<Component>& r : comps) {
                if (Component* c = r.get()) refreshComponent(*c);
            }
            return Walk::Continue;
        },
        Include::All);
}

void ComponentLife::refreshComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        if (!c.node().activeInTree()) return;
        c.created_ = true;
        c.inTree_ = true;
        c.order_ = order().size();
        order().push_back(&c);
        c.onCreate();
        if (c.destroyed_) return;
    }
    const bool inTree = c.node().activeInTree();
    const bool live = inTree && c.enabled_;
    if (live != c.live_) {
        c.live_ = live;
        if (live) {
            c.liveSince_ = frame_detail::phaseSequence();
            c.onEnabled();
        } else {
            c.onDisabled();
        }
        if (c.destroyed_) return;
    }
    if (c.inTree_ && !inTree) routines::stopAllOf(c);
    c.inTree_ = inTree;
}

std::vector<Component*> ComponentLife::runOrder() {
    std::vector<Component*> out;
    out.reserve(order().size());
    for (Component* c : order()) {
        if (c && !c->destroyed_) out.push_back(c);
    }
    return out;
}

void ComponentLife::retire(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        c.onDisabled();
    }
    routines::stopAllOf(c);
    if (c.created_) {
        c.onDestroyed();
        order()[c.order_] = nullptr;
    }
    ObjectSlots::remove(c);
}

void ComponentLife::compactRunOrder() {
    auto& v = order();
    std::size_t n = 0;
    for (Component* c : v) {
        if (!c) continue;
        c->order_ = n;
        v[n++] = c;
    }
    v.resize(n);
}

}  // namespace plat
