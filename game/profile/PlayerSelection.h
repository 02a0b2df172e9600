// PlayerSelection: the character screen. The player browses the characters one at a time, buys
// characters and dresses with coins, tries dresses on and leaves with "START".
//
// Owned characters and dresses are stored as boolean arrays ("Owned", "OwnedDresses"); the
// selected character under "Santa", which the run and the menu read. The chosen dress is put on
// the character's shared materials, and each character's last choice is kept (ChosenDress) so
// the next launch puts it on again.
//
// Where the screen keeps the player from a wrong result:
//  - the dress in question always belongs to the character in focus: moving to another character
//    takes up the dress that character wears, so a price never speaks of the other one's dress;
//  - a dress tried on but not bought comes off again when the focus moves or the screen closes,
//    so no model (in the menu or the run) wears a dress that was never paid for;
//  - "START" selects the character shown, whatever the store held when the screen opened;
//  - short of coins, the store screen opens with its "Not Enough Coins!" notice, so the player
//    knows why the screen changed;
//  - only the focused character's demo object shows, and a screen opening on a character for sale
//    says its price at once;
//  - stored lists shorter than the screen's are completed from the screen's own (one log line),
//    and every index is checked, so a damaged profile gives a usable screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/profile/dress_materials.h"
#include "game/profile/dresses.h"

/// The character the profile keeps as selected ("Santa") among `count`; one out of range gives the first.
int StoredCharacter(int count);

class PlayerSelection : public eng::Behaviour {
public:
    /// One display model per character, in character-index order.
    std::vector<eng::Ref<eng::GameObject>> _Player;
    /// One demo object per character, shown for the character in focus.
    std::vector<eng::Ref<eng::GameObject>> demo;
    /// Each character's name, as a phrase of the phrase table.
    std::vector<std::string> _playerNames;
    /// Per character, the panel of its dress buttons.
    std::vector<eng::Ref<eng::GameObject>> _DressPanel;
    int32_t _currentPlayer = 0;
    std::vector<int32_t> Player_Price;
    /// The main button's label: "START" or a price.
    eng::Ref<eng::Text> PriceButtonText;
    eng::Ref<eng::Text> PlayerNameText;
    /// The coin shown next to a price.
    eng::Ref<eng::Image> coinImage;
    /// Owned characters: the screen's list until a stored one exists.
    std::vector<bool> isBuy;
    eng::Ref<eng::GameObject> RightPoint, CenterPoint, LeftPoint;
    /// Every dress of every character, by dress index.
    std::vector<dresses> dress;
    /// Per character, the materials a dress changes.
    std::vector<dress_materials> playerMaterials;
    /// The store screen, opened when coins are short.
    eng::Ref<eng::GameObject> Store;
    /// This screen.
    eng::Ref<eng::GameObject> CharacterSelection;
    /// Owned dresses by dress index: the screen's list until a stored one exists.
    std::vector<bool> newDress;
    std::vector<int32_t> dress_price;
    int32_t currentDress = 0; // declared by the screen's layout; nothing reads it
    /// The dress last chosen.
    int32_t currentDressIndex = 0;
    /// Shown for a moment when a dress is pressed on a character not yet bought (may be empty).
    eng::Ref<eng::GameObject> buyCharacterFirst;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerSelection> kHideBuyCharacterFirst{"HideBuyCharacterFirst"};

    PlayerSelection();
    /// Takes up the stored lists, shows the focused character and its button.
    void Start() override;
    /// Closing the screen takes off a dress that was tried on and not bought.
    void OnDisable() override;

    void Next();
    void Previous();
    /// Refreshes the main button for character `index`.
    void CharacterToBuy(int index);
    /// The main button: buys the character or the dress, or starts the run.
    void BuyPlayer();
    /// A dress button: tries dress `index` on (and says its price when it is not owned).
    void BuyDressOne(int index);
    /// The price the main button asks now, or -1 while it says "START" (its look follows it).
    int32_t ShownPrice() const { return shownPrice_; }
    /// Undoes a dress the coins do not reach: both characters back in their first dresses.
    void BackToPreviousDress();
    /// Delayed call: hides the buy-the-character-first hint.
    void HideBuyCharacterFirst();

    /// Seconds of a slide between two points.
    static constexpr float kSlideSeconds = 0.75f;
    /// The scene position that "START" loads.
    static constexpr int kRunScene = 1;

private:
    int32_t shownPrice_ = -1;
    int Characters() const { return static_cast<int>(_Player.size()); }
    bool CharacterOwned(int index) const;
    bool DressOwned(int index) const;
    int FirstDressOf(int character) const;
    bool DressBelongsTo(int dressIndex, int character) const;
    void PutOn(int character, int dressIndex);
    /// What `character`'s materials show now (its first dress when none of its own matches).
    int DressShownOn(int character) const;
    /// Puts the last owned dress back on `character` when it shows one not owned.
    void TakeOffUnboughtDress(int character);
    /// The dress `character` goes back to (its first one until one was chosen or bought).
    int LastOwned(int character) const;
    void SetLastOwned(int character, int dressIndex);
    void SlideTo(int character, const eng::Ref<eng::GameObject>& point);
    void ShowPanel(int character, bool on);
    void ShowDemo(int character, bool on);
    void ShowName();
    void ShowStart();
    void ShowPrice(int32_t price);
    void Focus(int character);
    static std::vector<bool> Completed(std::vector<bool> stored, const std::vector<bool>& own, const char* what);

    std::vector<int> lastOwnedDress_; // per character: the dress to go back to
    bool started_ = false;
};
