// PowerUpGenerator: places the power-up pick-ups, one at a time, in the centre lane as platforms
// are placed. An attempt closes the gate (`isPowerOnScreen`) whether or not it places anything;
// the gate opens again every 15 seconds, when the placed power-up passes behind the camera, or
// when a running power ends. A power-up picked up or passed is handed back (HandBack) and kept,
// switched off, for the next placement of its template. The scene makes the copies a run needs
// while it loads (Reserve), so a run makes no power-up objects at all; a copy handed out for the
// first time, or again, starts as a fresh one would.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class PowerUpGenerator : public eng::Behaviour {
public:
    static inline eng::Ref<PowerUpGenerator> instance;

    /// The templates, chosen from uniformly; their names decide their pose. At least one.
    std::vector<const eng::Prefab*> powerUps;
    /// True from a placement attempt until something clears it; while true no attempt places anything.
    bool isPowerOnScreen = false;

    /// How often the gate opens by itself, seconds.
    static constexpr float kGatePeriod = 15.0f;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PowerUpGenerator> kGeneratePowerUp{"GeneratePowerUp"};

    PowerUpGenerator();
    /// Registers the instance and starts the gate's timer ("GeneratePowerUp", at once, then every 15 s).
    void Awake() override;
    /// An attempt at world point `pos` (near the end of the platform just placed): unless the gate
    /// is closed, closes it and, seven times in ten, places a random power-up in the centre lane.
    void GenerateRandomPower(eng::Vec3 pos);
    /// The gate's timer: opens the gate.
    void GeneratePowerUp();
    /// Where a power-up `root` would be destroyed (picked up, or passed by the camera): a copy this
    /// generator placed is switched off, its timed calls cancelled, and kept for the next placement
    /// of its template; anything else is destroyed.
    static void HandBack(eng::GameObject& root);
    /// Copies of one kind that can be out at once: one passed but not yet reclaimed, one just placed.
    static constexpr size_t kCopiesOutAtOnce = 2;
    /// Makes switched-off copies of every template in `powerUps` until each has `perKind` waiting
    /// (the scene's load calls it, so that no placement during a run builds a model). A copy made
    /// here wakes (Awake, OnEnable, Start) only when it is first placed.
    void Reserve(size_t perKind = kCopiesOutAtOnce);
    /// Copies switched off and waiting to be placed (again).
    size_t spareCount() const;

    /// The offset from the attempt point (with the centre lane's x) and the rotation a template of
    /// this name is placed with.
    struct Pose {
        eng::Vec3 offset;
        eng::Vec3 eulerDegrees;
    };
    static Pose PoseFor(const std::string& templateName);

private:
    struct Copy {
        const eng::Prefab* from;
        eng::Ref<eng::GameObject> root;
    };
    std::vector<Copy> placed_;
    std::vector<Copy> spare_;

    void Place(const eng::Prefab& chosen, eng::Vec3 at, eng::Quat rotation);
    bool TakeBack(eng::GameObject& root);
};
