// The colours the screens share, in one place. White and the coins' gold are the same nearly
// everywhere; the rest come in looks: the main menu and its screens (a sunny meadow: cream cards,
// leafy ink), the run's screens (dusk: deep violet cards under a night dim), the languages panel
// and the consent gates (paper cards, slate ink). A builder takes the top level and its own look;
// where two looks share a name they mean two slightly different colours, chosen for the cards
// they sit on. A colour only one screen uses (its backdrop, an icon's) stays with that screen.
#pragma once
#include "engine/base/Math.h"

namespace palette {

inline constexpr eng::Vec4 kWhite{1, 1, 1, 1};
inline constexpr eng::Vec4 kGold{1.0f, 0.85f, 0.2f, 1}; // coins, titles, the chosen one

/// The main menu and its screens.
namespace menu {
inline constexpr eng::Vec4 kInk{0.16f, 0.22f, 0.14f, 1}; // text on a cream card
inline constexpr eng::Vec4 kGreen{0.30f, 0.72f, 0.30f, 1}, kOrange{0.96f, 0.58f, 0.18f, 1}; // go; every BACK
inline constexpr eng::Vec4 kSkyBlue{0.30f, 0.62f, 0.92f, 1}, kPink{0.93f, 0.42f, 0.62f, 1};
inline constexpr eng::Vec4 kViolet{0.55f, 0.42f, 0.86f, 1}, kRed{0.86f, 0.30f, 0.28f, 1};
inline constexpr eng::Vec4 kCard{1.0f, 0.97f, 0.88f, 0.97f}, kDim{0.05f, 0.08f, 0.05f, 0.55f};
inline constexpr eng::Vec4 kGrey{0.55f, 0.55f, 0.55f, 1};          // a button the balance does not reach, a full bar
inline constexpr eng::Vec4 kSwitchOffGrey{0.62f, 0.62f, 0.62f, 1}; // the sound switch when off
inline constexpr eng::Vec4 kTrack{0.80f, 0.77f, 0.66f, 1};        // a slider's empty track on a card
inline constexpr eng::Vec4 kShortPrice{1.0f, 0.55f, 0.52f, 1};     // a price the balance does not reach
} // namespace menu

/// The run's HUD and its cards: white text with the renderer's halo, gold coins, blue gems, warm buttons.
namespace run {
inline constexpr eng::Vec4 kGemBlue{0.55f, 0.8f, 1.0f, 1.0f};
inline constexpr eng::Vec4 kDim{0.02f, 0.03f, 0.10f, 0.55f};     // behind a card: the frozen run stays in view
inline constexpr eng::Vec4 kCard{0.16f, 0.12f, 0.34f, 0.94f};    // the cards: deep violet, like dusk over the meadow
inline constexpr eng::Vec4 kCardEdge{1.0f, 0.85f, 0.2f, 0.95f};  // a gold rim round each card
inline constexpr eng::Vec4 kGreen{0.30f, 0.72f, 0.34f, 1}, kBlue{0.25f, 0.55f, 0.92f, 1}, kOrange{0.93f, 0.55f, 0.18f, 1};
inline constexpr eng::Vec4 kRed{0.86f, 0.28f, 0.26f, 1}, kPlum{0.42f, 0.32f, 0.62f, 1};
inline constexpr eng::Vec4 kBox{0.0f, 0.0f, 0.0f, 0.45f}; // behind the objectives, in the sky over the track
} // namespace run

/// The languages panel: navy ink on its cream rows and a deeper gold for its title, over night blue.
namespace languages {
inline constexpr eng::Vec4 kInk{0.16f, 0.18f, 0.26f, 1.0f};
inline constexpr eng::Vec4 kGold{1.0f, 0.80f, 0.20f, 1.0f};
} // namespace languages

/// The consent popup and dialog.
namespace consent {
inline constexpr eng::Vec4 kDim{0.02f, 0.04f, 0.10f, 0.62f};
inline constexpr eng::Vec4 kCard{0.99f, 0.97f, 0.91f, 1.0f};
inline constexpr eng::Vec4 kCardEdge{0.96f, 0.62f, 0.24f, 1.0f};
inline constexpr eng::Vec4 kInk{0.17f, 0.20f, 0.27f, 1.0f};
inline constexpr eng::Vec4 kTitleInk{0.13f, 0.42f, 0.20f, 1.0f}; // dark enough to need no halo on the card
inline constexpr eng::Vec4 kGreen{0.27f, 0.72f, 0.33f, 1.0f};
inline constexpr eng::Vec4 kBlue{0.20f, 0.50f, 0.90f, 1.0f};
inline constexpr eng::Vec4 kGrey{0.55f, 0.57f, 0.63f, 1.0f};
inline constexpr eng::Vec4 kTrack{0.84f, 0.82f, 0.76f, 1.0f};
inline constexpr eng::Vec4 kBox{0.93f, 0.95f, 0.98f, 1.0f};
inline constexpr eng::Vec4 kLink{0.10f, 0.33f, 0.78f, 1.0f};
} // namespace consent

} // namespace palette
