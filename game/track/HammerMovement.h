// HammerMovement: a mallet that swings out about the vertical axis and back, for ever, and knocks
// out what its volume meets. The trigger volume and a KinematicBody sit on the same object (the
// volume turns with the swing, so the body is what makes it notice resting items).
#pragma once
#include "engine/object/Behaviour.h"

class HammerMovement : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<HammerMovement> kDown{"Down"};
    static constexpr eng::CallName<HammerMovement> kUp{"Up"};
    HammerMovement();

    /// Swing angle about the vertical axis, degrees. Keep within ±90: a wider yaw reads back from
    /// the rotation as a flipped pitch and roll, and the swing home would tumble.
    float direction = 0.0f;

    /// Swings out at once.
    void Start() override;
    /// Swing out to (0, direction, 0) in 0.3 s; "Up" follows a second later.
    void Down();
    /// Swing home to (0, 0, 0) in 0.5 s; "Down" follows a second later.
    void Up();
    /// Switches off the parent of anything that is neither the runner's, a platform's nor a hazard's.
    void OnTriggerEnter(eng::Collider& other) override;
};
