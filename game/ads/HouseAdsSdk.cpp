#include "game/ads/HouseAdsSdk.h"

#include "engine/ui/UiBuild.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/services/Localization.h"
#include "engine/services/UrlOpener.h"
#include "engine/time/Time.h"
#include "game/ads/HouseAdCreatives.h"
#include "game/ui/LocalizedText.h"

using namespace house_ads;
using ui::Shape;
using ui::Widget;

int HouseAdsSdk::CreativeCount() const { return kCreativeCount; }

int HouseAdsSdk::SecondsLeft() const {
    if (status().rewarded != AdState::Showing || rewardEarned()) return 0;
    // Rounds up: 3.2 s into the video 1.8 s remain, shown as 2. The 1e-9 stops a floating-point
    // residue from turning an exact 3 into 4, and the lower bound of 1 keeps 0 reserved for an
    // earned reward.
    return std::max(1, static_cast<int>(std::ceil(kVideoSeconds - (Now() - shownAt()) - 1e-9)));
}

// An empty result means closing is allowed, which is what CloseAvailable() tests. Only the
// interstitial is held back: 0.6 s after it appears the text names 0.9 s, while a rewarded video
// gets no refusal here.
std::string HouseAdsSdk::CloseRefusal() const {
    if (status().interstitial != AdState::Showing) return {};
    const double left = kCloseAfterSeconds - (Now() - shownAt());
    if (left <= 0.0) return {};
    return fmt::format("the interstitial can be closed in {:.1f} s", left);
}

namespace {

void CloseButton(eng::GameObject& g) {
    g.AddComponent<eng::Button>().AddListener([] {
        auto* sdk = dynamic_cast<HouseAdsSdk*>(eng::AdsSdk::Current());
        if (!sdk || !TapMeantForTheAd()) return;
        std::string why;
        if (!sdk->CloseShowing(why)) eng::Log::Infof("Ads: not closed: {}", why);
    });
}

// A full-screen layer that swallows every press not meant for one of its own buttons, so the
// game below never sees a tap on an ad.
eng::GameObject& FullScreen(eng::Transform& canvas, std::string name) {
    eng::GameObject& g = Fill(canvas, std::move(name));
    g.AddComponent<eng::Image>().color = {0.02f, 0.02f, 0.05f, 1.0f};
    g.AddComponent<eng::Button>();
    return g;
}

void Badge(eng::Transform& p) {
    // Wide enough for the longest word for "Ad" ("Werbung", "Реклама").
    Shape(p, "AdBadge", {0.0f, 1.0f}, {76, -44}, {112, 36}, "round", {1.0f, 0.85f, 0.3f, 1.0f});
    Localize(Label(p, "AdBadgeText", "", {0.0f, 1.0f}, {76, -44}, {104, 36}, 24, {0.2f, 0.15f, 0.05f, 1.0f}),
             Frame().adBadge);
}

} // namespace

eng::GameObject& HouseAdsSdk::BuildView() {
    eng::GameObject& root = eng::GameObject::Create("AdCanvas");
    eng::GameObject::DontDestroyOnLoad(root);
    auto& adCanvas = root.AddComponent<eng::Canvas>();
    adCanvas.sortingOrder = kSortingOrder;
    adCanvas.ownsTopStrip = true; // the banner's strip is this canvas's; the screens lay out below it
    auto& view = root.AddComponent<HouseAdsView>();
    eng::Transform& canvas = root.transform();

    // The banner: a button itself, so a tap anywhere on it opens the promoted game's page.
    eng::GameObject& banner = Widget(canvas, "AdBanner", {0.5f, 1.0f}, {0, -kBannerHeight / 2}, {720, kBannerHeight});
    banner.AddComponent<eng::Button>().AddListener([] {
        auto* sdk = dynamic_cast<HouseAdsSdk*>(eng::AdsSdk::Current());
        if (sdk && AdsModel::PressMeantForAdShownAt(sdk->bannerShownAt()))
            eng::UrlOpener::Open(LinkOf(sdk->bannerCreative()));
    });
    view.banner = &banner;
    for (int c = 0; c < kCreativeCount; ++c) {
        eng::GameObject& art = Fill(banner.transform(), fmt::format("AdBanner{}", c));
        BuildBanner(art.transform(), c);
        view.bannerCreatives.emplace_back(&art);
    }

    eng::GameObject& inter = FullScreen(canvas, "AdInterstitial");
    view.interstitial = &inter;
    for (int c = 0; c < kCreativeCount; ++c) {
        eng::GameObject& art = Fill(inter.transform(), fmt::format("AdCard{}", c));
        BuildCard(art.transform(), c);
        view.interstitialCreatives.emplace_back(&art);
    }
    Badge(inter.transform());
    auto& closeBack = Shape(inter.transform(), "AdClose", {1.0f, 1.0f}, {-56, -56}, {76, 76}, "circle",
                            {0.05f, 0.05f, 0.1f, 0.65f});
    CloseButton(closeBack.gameObject());
    Label(closeBack.transform(), "Caption", Frame().close, {0.5f, 0.5f}, {0, 4}, {76, 76}, 52, {1, 1, 1, 1});
    view.interstitialClose = &closeBack.gameObject();

    eng::GameObject& video = FullScreen(canvas, "AdRewarded");
    view.rewarded = &video;
    for (int c = 0; c < kCreativeCount; ++c) {
        eng::GameObject& art = Fill(video.transform(), fmt::format("AdVideo{}", c));
        BuildCard(art.transform(), c);
        view.rewardedCreatives.emplace_back(&art);
    }
    Badge(video.transform());
    auto& skip = Shape(video.transform(), "AdClose", {1.0f, 1.0f}, {-96, -50}, {156, 64}, "round",
                       {0.05f, 0.05f, 0.1f, 0.65f});
    CloseButton(skip.gameObject());
    view.skipCaption = &Label(skip.transform(), "Caption", "", {0.5f, 0.5f}, {0, 0}, {156 - 2 * ui::kCaptionInset, 56}, 30,
                              {1, 1, 1, 1});
    Localize(*view.skipCaption, Frame().skip);
    // The countdown sits on a dark plate of its own at the top, where no creative draws.
    Shape(video.transform(), "AdTimerPlate", {0.5f, 1.0f}, {0, -130}, {420, 70}, "round", {0.05f, 0.05f, 0.1f, 0.6f});
    view.countdown = &Label(video.transform(), "AdCountdown", "", {0.5f, 1.0f}, {0, -130}, {420, 70}, 36,
                            {1, 1, 1, 1});
    Shape(video.transform(), "AdProgressTrack", {0.5f, 0.0f}, {0, 24}, {720, 12}, "", {0, 0, 0, 0.45f});
    auto& bar = Shape(video.transform(), "AdProgress", {0.5f, 0.0f}, {0, 24}, {720, 12}, "", {1.0f, 0.85f, 0.3f, 1.0f});
    bar.fillAmount = 0.0f;
    view.progress = &bar;
    eng::Text& hint = Label(video.transform(), "AdHint", "", {0.5f, 0.0f}, {0, 64}, {680, 40}, 26, {1, 1, 1, 0.9f});
    Localize(hint, Frame().rewardHint);
    view.hint = &hint.gameObject();

    banner.SetActive(false);
    inter.SetActive(false);
    video.SetActive(false);
    return root;
}

void HouseAdsView::LateUpdate() {
    // Null when another kind of SDK is current; Sync then hides everything. Ticking first lets a
    // reward earned in this frame show in the same frame.
    auto* sdk = dynamic_cast<HouseAdsSdk*>(eng::AdsSdk::Current());
    if (sdk) sdk->Tick();
    Sync(sdk);
}

namespace {
// A number outside the vector hides every variant, and references whose object is gone are
// skipped.
void ShowOnly(std::vector<eng::Ref<eng::GameObject>>& variants, int which) {
    for (size_t i = 0; i < variants.size(); ++i)
        if (eng::GameObject* g = variants[i].Get()) g->SetActive(static_cast<int>(i) == which);
}
void SetActive(eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* o = g.Get()) o->SetActive(on);
}
} // namespace

namespace {
// The buttons the screens under the ads offer: not the ads' own, and not the layers that only
// swallow presses between a screen's widgets (they cover most of the screen). Read from the
// switched-on canvases' widgets, not a walk of every object: it runs every frame an ad is up.
void AddButtons(const eng::GameObject& g, std::vector<eng::Rect>& rects) {
    constexpr float kLayerArea = 0.4f * eng::Canvas::kWidth * eng::Canvas::kHeight;
    if (!g.activeInHierarchy()) return;
    if (const auto* c = g.GetComponent<eng::Canvas>(); c && c->ownsTopStrip) return;
    const auto* b = g.GetComponent<eng::Button>();
    const auto* rt = g.GetComponent<eng::RectTransform>();
    if (b && rt && b->enabled() && b->interactable) {
        const eng::Rect r = rt->CanvasRect();
        if (r.w * r.h < kLayerArea) rects.push_back(r);
    }
    for (const eng::Transform* child : g.transform().children())
        if (child->IsAlive()) AddButtons(child->gameObject(), rects);
}

void ScreenButtons(std::vector<eng::Rect>& rects) {
    rects.clear();
    for (const eng::Behaviour* c : eng::Canvas::Enabled().members()) {
        // A canvas inside another is met in its outer one's widgets.
        bool nested = false;
        for (const eng::Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            nested = t->gameObject().GetComponent<eng::Canvas>() != nullptr;
        if (!nested) AddButtons(c->gameObject(), rects);
    }
}

float Overlap(const eng::Rect& a, const eng::Rect& b) {
    constexpr float kMargin = 12.0f; // a finger's slack around a button
    const float w = std::min(a.x + a.w + kMargin, b.x + b.w) - std::max(a.x - kMargin, b.x);
    const float h = std::min(a.y + a.h + kMargin, b.y + b.h) - std::max(a.y - kMargin, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// Puts `rt` at the first of `offsets` where it overlaps none of `under`; with no such place, where
// it overlaps them least.
void PlaceClear(eng::RectTransform& rt, std::span<const eng::Vec2> offsets, const std::vector<eng::Rect>& under) {
    float best = -1.0f;
    eng::Vec2 bestAt = offsets.front();
    for (const eng::Vec2 at : offsets) {
        rt.anchoredPosition = at;
        const eng::Rect r = rt.CanvasRect();
        float total = 0.0f;
        for (const eng::Rect& u : under) total += Overlap(r, u);
        if (best < 0.0f || total < best) {
            best = total;
            bestAt = at;
        }
        if (total == 0.0f) break;
    }
    rt.anchoredPosition = bestAt;
}

constexpr eng::Vec2 kInstallAt[] = {{0, 150}, {0, 330}, {0, 480}, {0, 620}, {0, 760}};
constexpr eng::Vec2 kCloseAt[] = {{-56, -56}, {-56, -150}, {-56, -244}, {-56, -338}, {-56, -432}};
constexpr eng::Vec2 kSkipAt[] = {{-96, -50}, {-96, -230}, {-96, -320}, {-96, -410}, {-96, -500}};
} // namespace

void HouseAdsView::KeepButtonsClear(eng::GameObject& shownCreative, eng::GameObject* close, bool video) {
    std::vector<eng::Rect>& under = screenButtons_;
    ScreenButtons(under);
    if (eng::Transform* install = shownCreative.transform().Find("AdInstall"))
        if (auto* rt = install->gameObject().GetComponent<eng::RectTransform>()) PlaceClear(*rt, kInstallAt, under);
    if (close)
        if (auto* rt = close->GetComponent<eng::RectTransform>())
            PlaceClear(*rt, video ? std::span<const eng::Vec2>(kSkipAt) : std::span<const eng::Vec2>(kCloseAt), under);
}

void HouseAdsView::Sync(const HouseAdsSdk* sdk) {
    const AdsStatus s = sdk ? sdk->status() : AdsStatus{};
    SetActive(banner, s.banner == BannerState::Showing);
    if (s.banner == BannerState::Showing) ShowOnly(bannerCreatives, sdk->bannerCreative());

    const bool card = s.interstitial == AdState::Showing;
    SetActive(interstitial, card);
    if (card) {
        ShowOnly(interstitialCreatives, sdk->interstitialCreative());
        SetActive(interstitialClose, sdk->CloseAvailable());
        // Every frame it is up: the screen under it may change (the game-over screen opens a
        // second after the card).
        if (eng::GameObject* art = interstitialCreatives[static_cast<size_t>(sdk->interstitialCreative())].Get())
            KeepButtonsClear(*art, interstitialClose.Get(), false);
    }

    const bool video = s.rewarded == AdState::Showing;
    SetActive(rewarded, video);
    if (!video) {
        shownSeconds_ = -1;
        return;
    }
    ShowOnly(rewardedCreatives, sdk->rewardedCreative());
    if (eng::GameObject* art = rewardedCreatives[static_cast<size_t>(sdk->rewardedCreative())].Get())
        KeepButtonsClear(*art, skipCaption ? &skipCaption->transform().parent()->gameObject() : nullptr, true);
    const double shown = std::clamp((eng::Time::unscaledTimeAsDouble() - sdk->shownAt()) / HouseAdsSdk::kVideoSeconds, 0.0, 1.0);
    if (eng::Image* bar = progress.Get()) bar->fillAmount = sdk->rewardEarned() ? 1.0f : static_cast<float>(shown);
    // Texts change once a second at most; rewriting them every frame would cost the renderer a
    // fresh layout each time.
    const int left = sdk->SecondsLeft();
    if (left != shownSeconds_) {
        shownSeconds_ = left;
        if (eng::Text* t = countdown.Get()) {
            if (sdk->rewardEarned()) Localize(*t, Frame().rewardEarned);
            else Localize(*t, Frame().rewardCountdown, {eng::Localization::FormatNumber(left)});
        }
        if (eng::Text* t = skipCaption.Get()) Localize(*t, sdk->rewardEarned() ? Frame().closeVideo : Frame().skip);
        SetActive(hint, !sdk->rewardEarned());
    }
}
