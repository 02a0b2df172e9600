// Missions: a fixed ladder of 36 goals (collect coins, score points, jump, slide, pick up powers).
// A panel shows the active mission and the one after it; CheckCoins ticks the active mission's
// box when a reported event names both words of a shown mission. Nothing is paid.
//
// The ladder moves on: a run that meets the active mission ticks its box, and from then on the
// next mission is the active one, kept in the profile ("ActiveMission"). The panel that showed the
// tick keeps showing it; the next panel (the menu's goals screen, the next run) shows the new
// active mission. After the last mission the ladder starts again at the first.
//
// The panel survives scene loads. A newer panel replaces the one kept from before (which is
// destroyed), so reloading the run scene again and again never piles up kept panels.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class Missions : public eng::Behaviour {
public:
    static inline eng::Ref<Missions> Instance;

    std::vector<std::string> _Missions;
    /// Kept for the content; no operation reads it.
    std::vector<int32_t> _Missions_To_Achieve;
    eng::Ref<eng::Text> Mission1Text;
    eng::Ref<eng::Text> Mission2Text;
    std::vector<eng::Ref<eng::Toggle>> MissionToggle;
    /// Index of the active mission, 0 to 35: the stored one ("ActiveMission"), else the scene's.
    int32_t currentMissionActive = 0;

    static constexpr int32_t kMissionCount = 36;
    /// The profile key of the active mission's index.
    static constexpr const char* kActiveMissionKey = "ActiveMission";

    /// Instance, kept across scene loads (replacing an older kept panel), the ladder, the active
    /// mission, the labels.
    void Awake() override;

    /// Ticks the active mission's box when the active or the next mission's text contains both
    /// `value` and `powerUp`.
    void CheckCoins(std::string_view value, std::string_view powerUp);
    /// The index after `index` on the ladder (the first after the last).
    static int32_t Next(int32_t index) { return (index + 1) % kMissionCount; }

    /// The active mission's text, or "" when the index is outside the ladder.
    std::string_view ActiveMission() const;
    /// The first whole number in a mission's text ("Collect 0200 Coins" -> 200, "Pick Up 2 2x
    /// Magnets" -> 2); 0 when there is none.
    static int32_t Amount(std::string_view mission);
    /// A run's count of one kind of event, with the words that name it: ticks the box only when
    /// the active mission is of that kind and the count has reached its amount, so a ticked box
    /// always means its goal was met; the next mission is then kept as the active one.
    void ReportCount(std::string_view value, std::string_view powerUp, int32_t count);

private:
    void ShowLabels();
};
