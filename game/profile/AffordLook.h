// AffordLook: how a buy button says whether the balance reaches its price before it is pressed:
// in its own colours while it does, greyed with its price in red while it does not.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/ui/Widgets.h"

struct AffordLook {
    eng::Vec4 buyable{1}, price{1};        // the button's face and its price, coins enough
    eng::Vec4 shortButton{1}, shortPrice{1}; // and short of coins

    /// Whether `price` (negative: nothing to buy) asks more than `balance`.
    static bool Short(int64_t price, int64_t balance) { return price >= 0 && balance < price; }
    /// The profile's balance, or none when no profile is loaded. Read once per frame by a screen
    /// that checks many prices: each read is a lookup in the preference store.
    static std::optional<int64_t> Balance();
    /// Whether `price` asks more than `balance` (none: it does not).
    static bool Short(int64_t price, std::optional<int64_t> balance) { return balance && Short(price, *balance); }
    /// Whether `price` asks more than the profile's balance (none loaded: it does not).
    static bool ShortOfBalance(int64_t price) { return Short(price, Balance()); }
    /// Paints `button` and `priceLabel` (may be null) for `price`; returns whether it is short.
    bool Show(eng::Image& button, eng::Text* priceLabel, int64_t price) const;
};
