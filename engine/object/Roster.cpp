#include "engine/object/Roster.h"

#include <algorithm>
#include <iterator>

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
    // Unread, the holes would pile up for good (a headless run never reads): past half, settle.
    if (holes_ > 64 && holes_ * 2 > members_.size()) Settle();
    b.rosterSlot_ = static_cast<uint32_t>(members_.size());
    members_.push_back(&b);
}

void Roster::Leave(Behaviour& b) {
    if (b.rosterSlot_ < members_.size() && members_[b.rosterSlot_] == &b) {
        members_[b.rosterSlot_] = nullptr;
        ++holes_;
    }
}

void Roster::Settle() const {
    // The holes out, the newcomers sorted, then the two runs merged.
    size_t w = 0, sorted = 0;
    for (size_t r = 0; r < members_.size(); ++r) {
        if (!members_[r]) continue;
        if (r < sorted_) ++sorted;
        members_[w++] = members_[r];
    }
    members_.resize(w);
    const auto mid = members_.begin() + static_cast<std::ptrdiff_t>(sorted);
    std::sort(mid, members_.end(), Before);
    if (mid != members_.begin() && mid != members_.end() && Before(*mid, *(mid - 1))) {
        // As roomy as the list it stands in for, so the swap leaves the members room to grow.
        scratch_.clear();
        scratch_.reserve(members_.capacity());
        std::merge(members_.begin(), mid, mid, members_.end(), std::back_inserter(scratch_), Before);
        members_.swap(scratch_);
    }
    for (size_t i = 0; i < members_.size(); ++i) members_[i]->rosterSlot_ = static_cast<uint32_t>(i);
    sorted_ = members_.size();
    holes_ = 0;
}

} // namespace eng
