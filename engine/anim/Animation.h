// Animation: named clips on an object, played by name. Playing a clip replaces the running one.
//
// A clip poses named child transforms procedurally: its pose function gets the clip time in
// seconds and the animated root. Clips are shared data (one set per character model).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"

namespace eng {

struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = true;
    std::function<void(GameObject& root, float time)> pose; // may be empty for a clip that only names a state
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;
/// A clip made in one call, for clips that pose their objects procedurally.
inline AnimationClipPtr MakeClip(std::string name, float length, bool loop,
                                 std::function<void(GameObject& root, float time)> pose) {
    return std::make_shared<const AnimationClip>(AnimationClip{std::move(name), length, loop, std::move(pose)});
}

class Animation : public Behaviour {
public:
    void AddClip(AnimationClipPtr clip);
    bool HasClip(std::string_view name) const;
    /// Starts `name` from its beginning; false (one log line) when the clip does not exist.
    bool Play(std::string_view name);
    /// Ends the running clip where it stands; the pose it left stays until something else poses.
    void Stop() { current_ = nullptr; }
    /// True while `name` is the running clip (a non-looping clip stops at its end) and the player is on.
    bool IsPlaying(std::string_view name) const;
    /// Name of the running clip, "" when none.
    const std::string& current() const;
    float clipTime() const { return time_; }
    /// The last clips started (up to kHistory), oldest first; for tests and tools.
    std::vector<std::string> history() const;
    static constexpr size_t kHistory = 16;

    void Update() override;

private:
    const AnimationClip* Find(std::string_view name) const;
    std::vector<AnimationClipPtr> clips_;
    // The running clip and the history point at clips this component holds (clips are never
    // removed), so playing a clip copies no name: a warm run's props play without allocating.
    const AnimationClip* current_ = nullptr;
    float time_ = 0.0f;
    std::array<const AnimationClip*, kHistory> history_{};
    size_t started_ = 0; // clips started in all; history_ is a ring over the last kHistory
};

} // namespace eng
