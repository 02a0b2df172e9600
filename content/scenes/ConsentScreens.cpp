#include "content/scenes/ConsentScreens.h"

#include "content/scenes/ButtonCaption.h"

#include <string>

#include "content/scenes/Palette.h"

#include "engine/anim/Animation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuild.h"
#include "engine/services/Settings.h"
#include "game/ads/Consent.h"
#include "game/ads/GDRPPopupCallbacks.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PopupAnimationController.h"
#include "game/ui/SoundFxManager.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec4;

namespace {

// Every text these screens show, as the phrases they are shown by in the player's language. The
// dialog's heading and its built-in policy are the Consent component's own (shown the same way);
// a policy downloaded from the web stays as it came.
struct Phrases {
    const char* popupTitle = "Hello, runner!";
    const char* popupText = "Meadow Run is free because it shows ads. Tell us how old you are and accept our "
                            "privacy policy, and off you go!";
    const char* ageCaption = "How old are you?";
    const char* accept = "ACCEPT";
    const char* ok = "OK";
    const char* done = "\u2713"; // a sign: the same in every language
    const char* privacyPolicy = "Privacy policy";
    const char* loading = "Loading the privacy text\u2026";
    const char* acceptConsent = "I ACCEPT";
    const char* declineConsent = "NO, THANKS";
};
constexpr Phrases kText;

using namespace palette::consent;

// The youngest and oldest age the slider offers.
constexpr float kMinAge = 0.0f, kMaxAge = 99.0f;

void Click() {
    if (auto* sfx = SoundFxManager::instance.Get()) sfx->ButtonClickSound();
}

eng::RectTransform& Stretch(GameObject& g) {
    auto& rt = *g.GetComponent<eng::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return rt;
}

// A full-canvas holder, and in it the dimmed backdrop that also takes every press the card does
// not, so nothing behind a popup can be touched while it is open.
GameObject& Backdrop(eng::Transform& canvas, const char* holder, const char* name, GameObject*& root) {
    root = &GameObject::Create(holder, &canvas);
    root->AddComponent<eng::RectTransform>();
    Stretch(*root);
    GameObject& dim = ui::Panel(root->transform(), name, kDim);
    dim.AddComponent<eng::Button>();
    return dim;
}

// A rectangle with corners of `radius` (the renderer's own rounded shape scales its corners with
// the size, too round for a big card): two crossing bars and a disc in each corner.
GameObject& RoundedPanel(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size, float radius,
                         Vec4 color) {
    GameObject& g = ui::Widget(parent, std::move(name), anchor, offset, size);
    eng::Transform& t = g.transform();
    ui::Shape(t, "Wide", {0.5f, 0.5f}, {0, 0}, {size.x, size.y - 2 * radius}, "", color);
    ui::Shape(t, "Tall", {0.5f, 0.5f}, {0, 0}, {size.x - 2 * radius, size.y}, "", color);
    for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec2 inward{corner.x > 0 ? -radius : radius, corner.y > 0 ? -radius : radius};
        ui::Shape(t, "Corner", corner, inward, Vec2(2 * radius), "circle", color);
    }
    return g;
}

// A card with a warm rim, centred; its children are placed from its top edge.
eng::Transform& Card(eng::Transform& parent, const char* name, Vec2 size) {
    RoundedPanel(parent, std::string(name) + "Rim", {0.5f, 0.5f}, {0, 0}, size + Vec2(12.0f), 42, kCardEdge);
    return RoundedPanel(parent, name, {0.5f, 0.5f}, {0, 0}, size, 36, kCard).transform();
}

// A label placed from the card's top edge, showing `phrase` ("" for a text its owner writes).
eng::Text& TopLabel(eng::Transform& card, const char* name, const char* phrase, float top, float fontSize, Vec4 color) {
    eng::Text& t = ui::Label(card, name, "", {0.5f, 1.0f}, {0, -top}, fontSize, color);
    if (*phrase) Localize(t, phrase);
    return t;
}

eng::Button& RoundButton(eng::Transform& card, const char* name, const char* caption, float top, Vec2 size, Vec4 color) {
    eng::Button& b = ui::ButtonWidget(card, name, "", {0.5f, 1.0f}, {0, -top}, size, color);
    Localize(CaptionOf(b), caption);
    b.GetComponent<eng::Image>()->sprite = "round";
    b.AddListener(Click);
    return b;
}

// A round check mark where a button was: what the player sees after pressing it.
GameObject& CheckMark(eng::Transform& card, const char* name, float top) {
    eng::Image& disc = ui::Shape(card, name, {0.5f, 1.0f}, {0, -top}, Vec2(96.0f), "circle", kGreen);
    ui::Label(disc.transform(), "Mark", kText.done, {0.5f, 0.5f}, {0, 0}, 60);
    return disc.gameObject();
}

eng::Button& LinkButton(eng::Transform& card, const char* name, float top) {
    GameObject& g = ui::Widget(card, name, {0.5f, 1.0f}, {0, -top}, {340, 60});
    auto& b = g.AddComponent<eng::Button>();
    Localize(ui::Label(g.transform(), "Caption", "", {0.5f, 0.5f}, {0, 0}, 30, kLink), kText.privacyPolicy);
    ui::Shape(g.transform(), "Underline", {0.5f, 0.5f}, {0, -19}, {210, 3}, "", kLink);
    b.AddListener(Click);
    return b;
}

// A slider drawn as a rounded track, a green fill and a white knob.
eng::Slider& AgeSlider(eng::Transform& card, float top) {
    GameObject& g = ui::Widget(card, "AgeSlider", {0.5f, 1.0f}, {-50, -top}, {420, 44});
    Stretch(ui::Shape(g.transform(), "Background", {0.5f, 0.5f}, {0, 0}, {0, 0}, "round", kTrack).gameObject());
    eng::Image& fill = ui::Shape(g.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {0, 0}, "round", kGreen);
    GameObject& handle = ui::Shape(g.transform(), "Handle", {0.5f, 0.5f}, {0, 0}, Vec2(60.0f), "circle", kCardEdge).gameObject();
    ui::Shape(handle.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, Vec2(46.0f), "circle", {1, 1, 1, 1});
    auto& s = g.AddComponent<eng::Slider>();
    s.minValue = kMinAge;
    s.maxValue = kMaxAge;
    s.wholeNumbers = true;
    s.fillRect = fill.GetComponent<eng::RectTransform>();
    s.handleRect = handle.GetComponent<eng::RectTransform>();
    return s;
}

} // namespace

GdprPopupRefs BuildGdprPopup(eng::Transform& canvas) {
    GdprPopupRefs refs;
    GameObject* root = nullptr;
    GameObject& popup = Backdrop(canvas, "GDPRPopupRoot", "GDPRPopup", root);
    refs.root = root;
    refs.GDPRPopup = &popup;
    eng::Transform& card = Card(popup.transform(), "GDPRPanel", {640, 850});

    TopLabel(card, "GDPRTitle", kText.popupTitle, 80, 52, kTitleInk);
    eng::Text& text = TopLabel(card, "GDPRText", kText.popupText, 230, 32, kInk);
    text.wrap = true;
    text.GetComponent<eng::RectTransform>()->sizeDelta = {560, 190};
    eng::Button& privacy = LinkButton(card, "PrivacyButton", 360);

    TopLabel(card, "AgeCaption", kText.ageCaption, 450, 34, kInk);
    eng::Slider& slider = AgeSlider(card, 530);
    eng::Text& age = ui::Label(card, "AgeValue", "", {0.5f, 1.0f}, {230, -530}, 52, kTitleInk);
    age.GetComponent<eng::RectTransform>()->sizeDelta = {110, 70};

    eng::Button& accept = RoundButton(card, "AccetptButton", kText.accept, 650, {380, 100}, kGreen);
    GameObject& accepted = CheckMark(card, "AfterAccetpt", 650);
    eng::Button& ok = RoundButton(card, "OkButton", kText.ok, 770, {380, 100}, kBlue);
    GameObject& oked = CheckMark(card, "AfterOk", 770);

    // The popup closes with the clip every popup closes with; the callbacks switch the popup off
    // first, and its controller then puts its pose back for the next opening.
    popup.AddComponent<eng::CanvasGroup>();
    popup.AddComponent<eng::Animation>().AddClip(PopupAnimationController::PopupCloseClip());
    auto& closer = popup.AddComponent<PopupAnimationController>();

    auto& cb = popup.AddComponent<GDRPPopupCallbacks>();
    cb.URL_PrivacyPolicy = eng::Settings::Get("privacyPolicyUrl");
    cb.AccetptButton = &accept.gameObject();
    cb.AfterAccetpt = &accepted;
    cb.OkButton = &ok.gameObject();
    cb.AfterOk = &oked;
    cb.slider = &slider;
    cb.PAC = &closer;

    // The callbacks open the slider at the stored age; the number beside it follows it.
    cb.ageText = &age;
    const Ref<GDRPPopupCallbacks> callbacks = &cb;
    const Ref<eng::Text> ageText = &age;
    slider.onValueChanged.push_back([callbacks, ageText](float v) {
        if (auto* t = ageText.Get()) t->text = std::to_string(static_cast<int>(v));
        if (auto* c = callbacks.Get()) c->SetAge();
    });
    ui::OnClick(accept, callbacks.Get(), &GDRPPopupCallbacks::AcceptedButtonClicked);
    ui::OnClick(ok, callbacks.Get(), &GDRPPopupCallbacks::OnOkButtonClicked);
    ui::OnClick(privacy, callbacks.Get(), &GDRPPopupCallbacks::OnPrivacyButtonClicked);

    refs.AccetptButton = cb.AccetptButton;
    refs.AfterAccetpt = cb.AfterAccetpt;
    refs.OkButton = cb.OkButton;
    refs.AfterOk = cb.AfterOk;
    refs.callbacks = callbacks;
    refs.slider = &slider;
    refs.ageValue = ageText;
    popup.SetActive(false);
    return refs;
}

ConsentDialogRefs BuildConsentDialog(eng::Transform& canvas) {
    ConsentDialogRefs refs;
    GameObject* root = nullptr;
    GameObject& dialog = Backdrop(canvas, "ConsentRoot", "Consent", root);
    refs.root = root;
    refs.dialog = &dialog;
    eng::Transform& card = Card(dialog.transform(), "ConsentPanel", {660, 1080});

    eng::Text& heading = TopLabel(card, "Heading", "", 75, 50, kTitleInk);
    eng::Transform& box = RoundedPanel(card, "PolicyBox", {0.5f, 1.0f}, {0, -430}, {600, 600}, 24, kBox).transform();
    eng::Text& policy = ui::Label(box, "PolicyText", "", {0.5f, 0.5f}, {0, 0}, 28, kInk);
    Localize(policy, kText.loading); // until Consent shows a policy in its place
    policy.GetComponent<eng::RectTransform>()->sizeDelta = {550, 560};
    policy.alignment = eng::TextAlign::Left;
    policy.wrap = true;
    // A policy of any length is read at this size: it scrolls (drag, wheel, arrow keys) instead of
    // shrinking until it is too small to read and still losing its end.
    policy.bestFit = false;
    policy.gameObject().AddComponent<eng::ScrollView>();

    eng::Button& accept = RoundButton(card, "AcceptButton", kText.acceptConsent, 810, {520, 100}, kGreen);
    eng::Button& decline = RoundButton(card, "DeclineButton", kText.declineConsent, 920, {520, 84}, kGrey);
    eng::Button& privacy = LinkButton(card, "PrivacyPolicyButton", 1015);

    auto& consent = dialog.AddComponent<Consent>();
    consent.privacyLink = eng::Settings::Get("privacyPolicyUrl");
    consent.privacyTextLink = eng::Settings::Get("privacyTextUrl");
    consent.AcceptButton = &accept.gameObject();
    consent.DeclineButton = &decline.gameObject();
    consent.PrivacyPolicyButton = &privacy.gameObject();
    consent.mText = &policy;
    consent.Heading = &heading;

    const Ref<Consent> c = &consent;
    ui::OnClick(accept, c.Get(), &Consent::ConsentAccepted);
    ui::OnClick(decline, c.Get(), &Consent::ConsentDeclined);
    ui::OnClick(privacy, c.Get(), &Consent::PrivacyPolicy);
    for (eng::Button* b : {&accept, &decline, &privacy}) b->gameObject().SetActive(false);

    refs.AcceptButton = consent.AcceptButton;
    refs.DeclineButton = consent.DeclineButton;
    refs.PrivacyPolicyButton = consent.PrivacyPolicyButton;
    refs.consent = c;
    return refs;
}
