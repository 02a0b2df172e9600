// Words: one word of the daily challenge, as plain data from the scene: its letters, the pick-up
// template of each letter position, the starting picked flags, and the grey and green pictures of
// each letter for the panel.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Prefab.h"

/// A letter's picture on the word panel: a tile (a procedural sprite in a colour) with the letter
/// written on it in the ink colour.
struct LetterPicture {
    std::string letter;
    std::string sprite = "round";
    eng::Vec4 tile{1.0f};
    eng::Vec4 ink{0.0f, 0.0f, 0.0f, 1.0f};
};

class Words {
public:
    std::vector<char> Alphabets;
    /// Templates live as long as the process (the content's letter models), so plain pointers.
    std::vector<const eng::Prefab*> CollectableAlphabets;
    std::vector<bool> IsAlphabetPicked;
    std::vector<LetterPicture> GreyAlphabet;
    std::vector<LetterPicture> GreenAlphabet;

    /// The letters as text ("DAISY").
    std::string Text() const { return std::string(Alphabets.begin(), Alphabets.end()); }
};
