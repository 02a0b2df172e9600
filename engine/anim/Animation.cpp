#include "engine/anim/Animation.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace eng {

void Animation::AddClip(AnimationClipPtr clip) {
    if (clip) clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = Find(name);
    if (!c) {
        Log::Errorf("The animation state {} could not be played because it couldn't be found!", name);
        return false;
    }
    current_ = c->name;
    time_ = 0.0f;
    if (history_.size() > 256) history_.erase(history_.begin(), history_.begin() + 128);
    history_.push_back(current_);
    if (c->pose) c->pose(gameObject(), 0.0f);
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    if (!isActiveAndEnabled() || current_ != name) return false;
    const AnimationClip* c = Find(name);
    return c && (c->loop || time_ < c->length);
}

void Animation::Update() {
    if (current_.empty()) return;
    const AnimationClip* c = Find(current_);
    if (!c) return;
    time_ += Time::deltaTime();
    if (!c->loop && time_ >= c->length) time_ = c->length;
    if (c->pose) c->pose(gameObject(), c->loop && c->length > 0 ? std::fmod(time_, c->length) : time_);
}

} // namespace eng
