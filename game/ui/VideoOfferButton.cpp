#include "game/ui/VideoOfferButton.h"

#include "engine/ui/UiBuild.h"
#include "game/ads/AdsProvider.h"
#include "game/ui/LocalizedText.h"

namespace {
constexpr eng::Vec4 kGrey{0.55f, 0.55f, 0.58f, 1.0f};
} // namespace

VideoOfferButton& VideoOfferButton::Attach(eng::Button& button, eng::GameObject& caption) {
    auto& offer = button.gameObject().AddComponent<VideoOfferButton>();
    offer.button_ = &button;
    offer.image_ = button.GetComponent<eng::Image>();
    if (auto* image = offer.image_.Get()) offer.readyColor_ = image->color;
    offer.caption_ = &caption;
    // In the caption's place and size, so it reads where the offer did.
    const auto* own = caption.GetComponent<eng::Text>();
    eng::Text& words = ui::Label(button.transform(), "Loading", "", {0.5f, 0.5f}, {0, 0}, own ? own->fontSize : 40);
    auto* place = words.gameObject().GetComponent<eng::RectTransform>();
    if (const auto* from = caption.GetComponent<eng::RectTransform>()) {
        place->anchorMin = from->anchorMin;
        place->anchorMax = from->anchorMax;
        place->anchoredPosition = from->anchoredPosition;
        place->sizeDelta = from->sizeDelta;
    }
    words.bestFit = true;
    words.color = {1, 1, 1, 1};
    Localize(words, "Loading...");
    offer.loadingCaption_ = &words.gameObject();
    offer.Show(false);
    return offer;
}

void VideoOfferButton::OnEnable() { Show(AdsProvider::RewardedVideoLoading()); }

void VideoOfferButton::Update() {
    const bool now = AdsProvider::RewardedVideoLoading();
    if (now != loading_) Show(now);
}

void VideoOfferButton::Show(bool loading) {
    loading_ = loading;
    if (auto* b = button_.Get()) b->interactable = !loading;
    if (auto* image = image_.Get()) image->color = loading ? kGrey : readyColor_;
    if (auto* g = caption_.Get()) g->SetActive(!loading);
    if (auto* g = loadingCaption_.Get()) g->SetActive(loading);
}
