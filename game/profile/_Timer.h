// _Timer: the countdown on the completed-word panel, to the next local midnight, when the next
// word comes. It takes the time of day when shown and counts on by itself, once a second.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class _Timer : public eng::Behaviour {
public:
    int32_t hours = 0, mints = 0, seconds = 0;
    eng::Ref<eng::Text> timerText;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<_Timer> kUpdateTimer{"UpdateTimer"};

    _Timer();
    /// Takes the local time of day and starts "UpdateTimer": after 1 s, then every second.
    void OnEnable() override;
    /// Stops the count while hidden, so showing the panel again never runs two counts.
    void OnDisable() override;
    /// One second on; shows the time left to midnight as "H : MM : SS" (held at "0 : 00 : 00"
    /// once the count reaches midnight).
    void UpdateTimer();

    /// "H : MM : SS" left from the time of day `h:m:s` to the next midnight.
    static std::string TimeLeft(int32_t h, int32_t m, int32_t s);

private:
    bool midnight_ = false; // the count has reached the next midnight since it was shown
};
