// LetterModels: the daily word's letter pick-ups. Each is a bright tile standing upright in the
// lane, facing the runner, with its letter raised on the front in a blocky 5 x 7 face, a gold rim
// so it reads as a prize from afar, a trigger volume and the tag "Alphabet". The word's supply
// names each copy after its letter's place in the word.
#pragma once
#include "engine/object/Prefab.h"

/// The pick-up template of `letter` ('A' to 'Z'; others get a blank tile), made once per letter.
const eng::Prefab& LetterPickUpTemplate(char letter);

/// Rows of the letter's 5 x 7 face, top row first, the leftmost column in bit 4; all zero for a
/// character outside 'A' to 'Z'.
const unsigned char* LetterFace(char letter);

namespace model {
/// The letter pick-up's trigger volume: size and centre, in the template's own space.
inline constexpr float kLetterBoxWidth = 4.0f, kLetterBoxHeight = 4.6f, kLetterBoxDepth = 3.0f;
inline constexpr float kLetterBoxCentreY = 3.4f;
} // namespace model
