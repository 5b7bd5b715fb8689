/*
 * Turns the frame's touches, or the mouse, into pan and pinch reports. Once a frame updateAll()
 * gathers one set of contacts and passes it to the registered recognisers, which share the Toolkit
 * singleton. A recogniser goes through track() until its movement passes the threshold, then
 * through execute() until the touch count leaves its range. Handlers run inside this pass and may
 * change the registrations.
 */
#include "platform/gesture.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

#include <algorithm>
#include <unordered_set>

namespace plat::gesture {
namespace {

constexpr float kStartDistance = 10.0f;
constexpr double kVelocityWindow = 0.1;
// After the UI toolkit (-300) and before the gizmo toolkit, which must use a higher order.
constexpr int kUpdateOrder = -200;

struct Entry {
    Ref<Component> owner;
    std::shared_ptr<Recogniser> recogniser;
    // Cleared on removal, so a pass already walking its snapshot skips the entry; the snapshot's
    // shared pointer keeps the recogniser alive until that pass ends.
    bool live = true;
};

struct Toolkit {
    std::vector<std::shared_ptr<Entry>> entries;
    // The recognisers in `entries`: a load adds thousands, and each add asks whether it is known.
    std::unordered_set<const Recogniser*> known;
    float density = 1.0f;
    std::function<std::optional<Ray>(Vec2)> pickRay;
    bool systemAdded = false;
    bool warnedNoPickRay = false;
};

Toolkit& toolkit() {
    static Toolkit* t = new Toolkit;
    return *t;
}

bool ownerRuns(const Ref<Component>& owner) {
    const Component* c = owner.get();
    return c && c->enabled() && c->node().activeInTree();
}

bool exclusiveExecuting(const Recogniser& self, const std::vector<std::shared_ptr<Entry>>& entries) {
    // Registration order settles ties: if two exclusive recognisers pass the threshold in one
    // frame, the first starts and the second then finds it executing. Gestures already running are
    // not stopped.
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
        const Recogniser& other = *e->recogniser;
        return e->live && &other != &self && other.exclusive() && other.executing();
    });
}

// The touch points this frame, mouse rules applied.
Contacts currentContacts() {
    Contacts c;
    const int touches = input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const input::Touch t = input::touch(i);
        if (t.phase == input::TouchPhase::Released) continue;
        c.ids.push_back(t.id);
        c.points.push_back(t.position);
    }
    if (touches > 0) return c;
    // Mouse ids are negative so they never match a touch's.
    const Vec2 pointer = input::pointer();
    if (input::buttonHeld(0)) {
        c.ids = {-1};
        c.points = {pointer};
    } else if (input::buttonHeld(1) || input::buttonHeld(2)) {
        // Both points coincide, so the spread stays 0: a two-touch pan works, but a pinch never
        // reaches its threshold.
        c.ids = {-2, -3};
        c.points = {pointer, pointer};
    }
    return c;
}

void updateAll() {
    Toolkit& t = toolkit();
    std::erase_if(t.entries, [&](const auto& e) {
        if (e->owner) return false;
        e->live = false;
        t.known.erase(e->recogniser.get());
        return true;
    });
    const Contacts contacts = currentContacts();
    // Handlers may add or remove recognisers; the snapshot and the live flags keep this pass sound.
    // With no touch down only the recognisers not at rest have anything to do (and none can begin,
    // so none asks whether another blocks it): the idle frame does not step every drag script.
    std::vector<std::shared_ptr<Entry>> snapshot;
    if (contacts.count() > 0) {
        snapshot = t.entries;
    } else {
        for (const auto& e : t.entries)
            if (!e->recogniser->atRest()) snapshot.push_back(e);
    }
    const double now = clock::unscaledTime();
    const float threshold = kStartDistance * t.density;
    for (const auto& e : snapshot) {
        if (!e->live) continue;
        Recogniser& r = *e->recogniser;
        if (!r.enabled() || !ownerRuns(e->owner)) {
            r.cancel();
            continue;
        }
        // Asked only when a gesture is about to begin, which keeps the pass linear.
        r.update(contacts, now, threshold, [&] { return exclusiveExecuting(r, snapshot); });
    }
}

}  // namespace

Vec2 Contacts::centroid() const {
    if (points.empty()) return Vec2(0.0f);
    Vec2 sum(0.0f);
    for (const Vec2& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

float Contacts::spread() const { return points.size() < 2 ? 0.0f : glm::distance(points[0], points[1]); }

Recogniser::Recogniser(int minTouches, int maxTouches) : minTouches_(minTouches), maxTouches_(maxTouches) {}

void Recogniser::restrictTo(Ref<Node> node) {
    restriction_ = node;
    // Kept apart from the reference, so a node destroyed later still counts as a restriction
    // instead of lifting it.
    restricted_ = static_cast<bool>(node);
}

void Recogniser::update(const Contacts& contacts, double now, float threshold, const std::function<bool()>& blocked) {
    if (executing()) {
        execute(contacts, now);
    } else {
        track(contacts, now, threshold, blocked);
    }
}

void Recogniser::cancel() {
    tracking_ = false;
    waitForRelease_ = false;
    state_ = State::Idle;
    history_.clear();
}

void Recogniser::report(State state) {
    state_ = state;
    // The state is set first so handlers read the new one. Callers do nothing after this call,
    // because a handler may cancel or reconfigure the recogniser.
    onStateUpdated(*this);
}

void Recogniser::track(const Contacts& contacts, double now, float threshold, const std::function<bool()>& blocked) {
    const bool in = inRange(contacts.count());
    if (!tracking_) {
        if (!in) waitForRelease_ = false;
        if (!in || waitForRelease_) return;
        tracking_ = true;
        state_ = State::Idle;
        delta_ = velocity_ = Vec2(0.0f);
    }
    if (!in) {
        tracking_ = false;
        report(State::Failed);
        return;
    }
    if (contacts.ids != ids_) {
        // New touches (or tracking just began): measure from here.
        start_ = contacts;
        ids_ = contacts.ids;
        startFocus_ = focus_ = contacts.centroid();
        return;
    }
    focus_ = contacts.centroid();
    if (!passedThreshold(contacts, threshold)) return;
    // blocked() comes first, so no ray is cast for a blocked gesture. After a refusal the touches
    // must leave the range before another try; without that wait a held finger would be tested,
    // and could fail, frame after frame.
    if (blocked() || !restrictionAllows()) {
        tracking_ = false;
        waitForRelease_ = true;
        report(State::Failed);
        return;
    }
    // The travel that passed the threshold is not reported: with density 1, a touch tracked from x
    // = 100 that reaches 112 gives Started with delta 0, and a move to 115 then gives Running with
    // delta 3.
    delta_ = Vec2(0.0f);
    beginShape(contacts);
    history_.clear();
    remember(now, focus_);
    report(State::Started);
}

void Recogniser::execute(const Contacts& contacts, double now) {
    if (!inRange(contacts.count())) {
        tracking_ = false;
        // Forgotten so that the next gesture takes a new start point even if the ids repeat, as
        // the mouse's do. velocity_ is left alone for handlers to read.
        ids_.clear();
        delta_ = Vec2(0.0f);
        report(State::Finished);
        return;
    }
    if (contacts.ids != ids_) {
        // A touch was swapped: continue from the new centroid without a jump.
        ids_ = contacts.ids;
        focus_ = contacts.centroid();
        beginShape(contacts);
        // Old samples belong to another set of touches and would show the swap as speed. Velocity
        // is 0 until the next frame adds a second sample.
        history_.clear();
        remember(now, focus_);
        return;
    }
    const Vec2 current = contacts.centroid();
    // Recorded even when nothing moved, so a finger held still for the whole window before lifting
    // brings the velocity down to 0 and causes no fling.
    remember(now, current);
    if (current == focus_ && !shapeChanged(contacts)) return;
    delta_ = current - focus_;
    focus_ = current;
    advanceShape(contacts);
    report(State::Running);
}

void Recogniser::remember(double now, Vec2 focus) {
    history_.push_back({now, focus});
    // Keep the newest sample at or before the window's start, so the span covers the whole window.
    while (history_.size() >= 2 && history_[1].time <= now - kVelocityWindow) history_.pop_front();
    // With samples at 0.86, 0.89, 0.93 and 1.00 s the window starts at 0.90: 0.86 goes, 0.89 stays
    // as the base, and 22 pixels over 0.11 s give 200 pixels per second.
    const Sample& first = history_.front();
    const Sample& last = history_.back();
    const double span = last.time - first.time;
    velocity_ = span > 0.0 ? (last.focus - first.focus) / static_cast<float>(span) : Vec2(0.0f);
}

bool Recogniser::restrictionAllows() const {
    if (!restricted_) return true;
    Node* node = restriction_.get();
    if (!node) return false;
    Toolkit& t = toolkit();
    if (!t.pickRay) {
        if (!t.warnedNoPickRay) log::warning("gesture", "restrictTo needs a pick ray; the gesture cannot begin");
        t.warnedNoPickRay = true;
        return false;
    }
    const std::optional<Ray> ray = t.pickRay(startFocus_);
    if (!ray) return false;
    const std::vector<HitShape*> shapes = node->componentsInSubtree<HitShape>(Include::ActiveOnly);
    // One hit is enough and its distance is not compared, so something in front of the node does
    // not block the gesture.
    return std::any_of(shapes.begin(), shapes.end(), [&](const HitShape* s) { return s->castRay(*ray).has_value(); });
}

bool Pan::passedThreshold(const Contacts& contacts, float threshold) const {
    return glm::distance(contacts.centroid(), trackedStart().centroid()) >= threshold;
}

bool Pinch::passedThreshold(const Contacts& contacts, float threshold) const {
    return std::abs(contacts.spread() - trackedStart().spread()) >= threshold;
}

void Pinch::beginShape(const Contacts& contacts) {
    reportedSpread_ = contacts.spread();
    scaleMultiplier_ = 1.0f;
}

bool Pinch::shapeChanged(const Contacts& contacts) const { return contacts.spread() != reportedSpread_; }

void Pinch::advanceShape(const Contacts& contacts) {
    const float spread = contacts.spread();
    // Relative to the last report, so handlers multiply the values up: 200 to 220 pixels gives
    // 1.1, then 220 to 231 gives 1.05, together 1.155 = 231 / 200. A previous spread of 0 has no
    // ratio and yields 1.
    scaleMultiplier_ = reportedSpread_ > 0.0f ? spread / reportedSpread_ : 1.0f;
    reportedSpread_ = spread;
}

void add(Ref<Component> owner, std::shared_ptr<Recogniser> recogniser) {
    if (!recogniser || !owner) return;
    Toolkit& t = toolkit();
    if (!t.known.insert(recogniser.get()).second) return;
    if (!t.systemAdded) {
        frame::addSystem(Phase::Update, updateAll, kUpdateOrder);
        t.systemAdded = true;
    }
    t.entries.push_back(std::make_shared<Entry>(Entry{owner, std::move(recogniser), true}));
}

void remove(const Recogniser& recogniser) {
    Toolkit& t = toolkit();
    if (t.known.erase(&recogniser) == 0) return;
    // Only the address is compared, since dropping the entry may destroy the recogniser the
    // reference names. A gesture cut short this way gets no Finished report.
    std::erase_if(t.entries, [&](const auto& e) {
        if (e->recogniser.get() != &recogniser) return false;
        e->live = false;
        return true;
    });
}

void setDensity(float density) { toolkit().density = density > 0.0f ? density : 1.0f; }
float density() { return toolkit().density; }

void setPickRay(std::function<std::optional<Ray>(Vec2 pixel)> pickRay) { toolkit().pickRay = std::move(pickRay); }

}  // namespace plat::gesture
