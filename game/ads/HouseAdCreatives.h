// HouseAdCreatives: the studio's own advertisements, drawn from procedural shapes and text: the
// two other games of the studio, Brindlemoor and Quessaway, and Meadow Run itself. Every text a
// player reads on them is in the one table of HouseAdCreatives.cpp: the names as they are, the
// other texts phrases of the phrase table, shown in the player's language.
#pragma once
#include <string>

#include "engine/ui/Widgets.h"

namespace house_ads {

constexpr int kCreativeCount = 3;

/// What a creative says and where its button leads (a settings key; "" for this game's own
/// rate-this-app page).
struct CreativeText {
    const char* title;
    const char* tagline;
    const char* action; // the call-to-action button
    const char* settingsUrlKey;
};
const CreativeText& Text(int creative);

/// The texts of the ad frames around the creatives.
struct FrameText {
    const char* adBadge;
    const char* close;
    const char* skip;       // the video's button before its reward
    const char* closeVideo; // and after it
    const char* rewardCountdown; // {0} is the whole seconds left
    const char* rewardEarned;
    const char* rewardHint;
    const char* bannerAction;
};
const FrameText& Frame();

/// The link a creative's button opens, from the settings; "" when none is set.
std::string LinkOf(int creative);
/// Whether the tap just released on a full-screen ad's button was meant for it: its press began
/// at least AdsModel::kTapGuardSeconds after the ad appeared.
bool TapMeantForTheAd();

/// Fills `card` (a full-screen widget) with creative `creative`'s scene, title, tagline and its
/// call-to-action button named "AdInstall", which opens its link.
void BuildCard(eng::Transform& card, int creative);
/// Fills `strip` (the banner, about 720 x 112) with the creative's small version.
void BuildBanner(eng::Transform& strip, int creative);

// Small widget builders shared with the ad frames (beside engine/ui/UiBuild.h's Widget and Shape).
eng::GameObject& Fill(eng::Transform& parent, std::string name);
eng::Text& Label(eng::Transform& parent, std::string name, std::string text, eng::Vec2 anchor, eng::Vec2 offset,
                 eng::Vec2 size, float fontSize, eng::Vec4 color, eng::TextAlign align = eng::TextAlign::Center);

} // namespace house_ads
