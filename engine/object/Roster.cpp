#include "engine/object/Roster.h"

#include <algorithm>

#include "engine/object/Behaviour.h"

namespace eng {
namespace {
// Scene order: the object's place among the loaded scenes' objects, then the component's on it.
bool Before(const Behaviour* a, const Behaviour* b) {
    const uint64_t oa = a->gameObject().sceneOrder(), ob = b->gameObject().sceneOrder();
    return oa < ob || (oa == ob && a->componentIndex() < b->componentIndex());
}
} // namespace

void Roster::Join(Behaviour& b) {
    // Nearly always the newest object of the scene: its place is the end.
    if (members_.empty() || Before(members_.back(), &b)) {
        members_.push_back(&b);
        return;
    }
    members_.insert(std::upper_bound(members_.begin(), members_.end(), &b, Before), &b);
}

void Roster::Leave(Behaviour& b) {
    const auto it = std::lower_bound(members_.begin(), members_.end(), &b, Before);
    if (it != members_.end() && *it == &b) members_.erase(it);
}

} // namespace eng
