#include "game/profile/AffordLook.h"

#include "game/profile/DataManager.h"

bool AffordLook::ShortOfBalance(int64_t price) {
    const DataManager* data = DataManager::data.Get();
    return data && Short(price, data->TotalCoins());
}

bool AffordLook::Show(eng::Image& button, eng::Text* priceLabel, int64_t price) const {
    const bool shortOf = ShortOfBalance(price);
    button.color = shortOf ? shortButton : buyable;
    if (priceLabel) priceLabel->color = shortOf ? shortPrice : this->price;
    return shortOf;
}
