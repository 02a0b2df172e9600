/*
 * Runs one clip at a time by keeping a clock and passing it to the clip's pose function. Play
 * looks the clip up, resets the clock and poses time 0 at once; Update then advances the clock and
 * poses again. IsPlaying judges by that same clock.
 */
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

const std::string& Animation::current() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

std::vector<std::string> Animation::history() const {
    std::vector<std::string> names;
    // With 20 clips started, i runs from 4 to 19, reading slots 4 to 15 and then 0 to 3.
    for (size_t i = started_ > kHistory ? started_ - kHistory : 0; i < started_; ++i) names.push_back(history_[i % kHistory]->name);
    return names;
}

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = Find(name);
    if (!c) {
        Log::Errorf("The animation state {} could not be played because it couldn't be found!", name);
        return false;
    }
    current_ = c;
    time_ = 0.0f;
    history_[started_++ % kHistory] = c;
    if (c->pose) c->pose(gameObject(), 0.0f);
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    if (!isActiveAndEnabled() || !current_ || current_->name != name) return false;
    return current_->loop || time_ < current_->length;
}

void Animation::Update() {
    const AnimationClip* c = current_;
    if (!c) return;
    time_ += Time::deltaTime();
    // Pinning the clock at the length makes IsPlaying false while current_ stays set, so the end
    // pose is still applied.
    if (!c->loop && time_ >= c->length) time_ = c->length;
    if (c->pose) c->pose(gameObject(), c->loop && c->length > 0 ? std::fmod(time_, c->length) : time_);
}

} // namespace eng
