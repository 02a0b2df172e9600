// CameraFollowScript: keeps the game camera behind the runner. It stays a fixed distance back
// along the track, eases sideways toward the runner's x, and sits a fixed height above a smoothed
// base height that only follows the runner while it stands on ground or flies, so ordinary jumps
// do not shake the view. For the jug high jump two tweens ("position", "rotation") lift and tilt
// the camera, and later bring it back; the height follow is off in between.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"

class CameraFollowScript : public eng::Behaviour {
public:
    /// The runner (the object tagged "Player"), found on start.
    eng::Ref<eng::Transform> target;
    /// Camera z minus runner z at start.
    float distance = 0.0f;
    /// Camera y at start.
    float height = 0.0f;
    /// Fixed height above the base height.
    float currentHeight = 0.0f;
    /// True in the normal pose; false once the lift tweens started.
    bool tween = true;
    /// True while the per-frame height follow is on.
    bool jug = true;
    /// Local y and local x rotation (degrees) saved before the lift, for the way back.
    float yPos = 0.0f;
    float xRot = 0.0f;
    /// Scene: duration of the lift and return tweens, and the wait before the height follow resumes.
    float time = 0.0f;
    /// Scene: start delay of the tweens.
    float delay = 0.0f;
    /// Sideways easing rate, per second.
    float horizontalSpeed = 2.0f;
    /// The next position and rotation tweens to run (the lift, or after it the return).
    eng::TweenParams hashPos;
    eng::TweenParams hashRot;
    float currentXPos = 0.0f;
    float currentBaseHeight = 0.0f;
    /// The base height to follow; rewritten every frame.
    float baseHeight = 0.0f;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<CameraFollowScript> kJugFalse{"JugFalse"};

    CameraFollowScript();
    void Start() override;
    /// After every frame step, so the runner's final position of the frame is seen.
    void LateUpdate() override;

    /// Saves the pose, starts the prepared lift and prepares the return to the saved pose.
    void UpTween();
    /// Starts the prepared return and prepares the lift again.
    void DownTween();
    /// Prepares the lift: world y 21.21 and world x rotation -12.448 degrees.
    void InitializeTween();
    /// Turns the height follow back on (called by name, `time` seconds after the return started).
    void JugFalse();
};
