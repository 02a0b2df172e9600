// PowerFlags: what the running powers mean for the runner, apart from the powers' own code. The
// power manager is made of them and publishes them; the runner and her clips read them here (no
// gravity in flight, no roll on the way down from one, which running clip), so they need nothing
// of the powers themselves, and the powers may drive the runner.
#pragma once
#include "engine/object/Published.h"

class PowerFlags {
public:
    bool isMagnetEnabled = false;
    /// A flight (jetpack or boom stick) is on: no gravity, obstacles survived, camera follows height.
    bool isJetpackEnabled = false;
    bool isScoreMultiplierEnabled = false;
    /// Set when a flight or ride ends; cleared when the runner lands.
    bool isJetPackJustTurnedOff = false;

    /// The flags of the scene's powers, or nullptr when the scene has none.
    static PowerFlags* Current() { return current_.Get(); }

protected:
    PowerFlags() = default;
    ~PowerFlags() = default;
    /// These are the scene's flags from now on, for as long as `self` (the component they are part of) lives.
    void Publish(const eng::Object& self) { current_.Set(*this, self); }

private:
    static inline eng::Published<PowerFlags> current_;
};
