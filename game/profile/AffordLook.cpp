#include "game/profile/AffordLook.h"

#include "game/profile/DataManager.h"

std::optional<int64_t> AffordLook::Balance() {
    if (const DataManager* data = DataManager::data.Get()) return data->TotalCoins();
    return std::nullopt;
}

bool AffordLook::Show(eng::Image& button, eng::Text* priceLabel, int64_t price) const {
    const bool shortOf = ShortOfBalance(price);
    button.color = shortOf ? shortButton : buyable;
    if (priceLabel) priceLabel->color = shortOf ? shortPrice : this->price;
    return shortOf;
}
