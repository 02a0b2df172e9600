// DemoPlayerPose: the menu's character idles, and waves when tapped (MyButtonScript calls "Wave"
// by name); once the wave is over she idles again. Her object's Animation holds both clips.
#pragma once
#include "engine/object/Behaviour.h"

class DemoPlayerPose : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<DemoPlayerPose> kWave{"Wave"};
    DemoPlayerPose();
    void OnEnable() override;
    void Update() override;
    /// Plays "wave".
    void Wave();

private:
    void Idle();
};
