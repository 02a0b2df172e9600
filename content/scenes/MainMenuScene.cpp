// "Main Menu": the menu canvas over the meadow backdrop. The main panel holds the coin balance,
// the free-coins offer, play, the settings and the row of screens; each popup is a dimmed layer
// whose card closes with the popup clip. Every text the player reads is in MainMenuTexts, as the
// phrase-table name it is shown by in the player's language.
#include "content/scenes/MainMenuScene.h"

#include <string>

#include "content/audio/SoundBank.h"
#include "content/scenes/ConsentScreens.h"
#include "content/scenes/LanguagesPanel.h"
#include "content/scenes/ButtonCaption.h"
#include "content/scenes/MenuScreens.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "game/profile/DataManager.h"
#include "game/ui/FreeCoins_Script.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/MutedWithMusic.h"
#include "game/ui/VideoOfferButton.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/PopupAnimationController.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/ui/_SoundManager.h"
#include "game/ui/btns_manager_mm.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec4;

namespace {

// Every text the player sees in the main menu: phrases of the phrase table, except the game's name.
struct MainMenuTexts {
    const char* title = "MEADOW RUN"; // a name: the same in every language
    const char* play = "PLAY";
    const char* freeCoins = "+{0} FREE"; // {0}: the coins the video gives
    const char* settings = "SETTINGS";
    const char* upgrades = "STORE"; // the store screen's title says the same
    const char* characters = "CHARACTERS";
    const char* missions = "MISSIONS";
    const char* dailyChallenge = "Daily Challenge";
    const char* statistics = "STATS";
    const char* languages = "LANGUAGE";
    const char* sound = "SOUND";
    const char* soundOn = "ON";
    const char* soundOff = "OFF";
    const char* musicVolume = "MUSIC VOLUME";
    const char* effectsVolume = "EFFECTS VOLUME";
    const char* consent = "PRIVACY CONSENT";
    const char* privacyPolicy = "PRIVACY POLICY";
    const char* rateUs = "RATE US";
    const char* moreGames = "MORE GAMES";
    const char* close = "CLOSE";
    const char* reviewConsent = "Review your privacy consent?";
    const char* yes = "YES";
    const char* no = "NO";
    const char* exitTitle = "EXIT MENU";
    const char* exitQuestion = "Do You Really Want To Exit?";
    const char* notEnoughCoins = "Not Enough Coins!";
};

using namespace palette;
using namespace palette::menu;

struct Menu {
    UserInterface_Manager* ui;
    _SoundManager* sound;
    eng::Transform* canvas;
    const MainMenuTexts* text;
    LocalizationScript* words; // the language choice and the menu's nineteen phrases
    MutedWithMusic* tapMute;   // the character's tap sound, muted with the music
};

// A label showing `phrase` in the player's language, and again after every change of language.
eng::Text& Said(eng::Transform& parent, const char* name, const char* phrase, Vec2 anchor, Vec2 offset, float fontSize,
                Vec4 color, std::vector<std::string> args = {}) {
    eng::Text& t = ui::Label(parent, name, "", anchor, offset, fontSize, color);
    Localize(t, phrase, std::move(args));
    return t;
}

// A rounded button whose every press clicks first, then does what it is for. Its caption is the
// phrase `caption` in the player's language ("" for none).
eng::Button& MenuButton(const Menu& m, eng::Transform& parent, const char* name, const char* caption, Vec2 anchor,
                        Vec2 offset, Vec2 size, Vec4 color, float fontSize, std::vector<std::string> args = {}) {
    eng::Button& b = ui::ButtonWidget(parent, name, "", anchor, offset, size, color);
    b.GetComponent<eng::Image>()->sprite = "round";
    eng::Text& label = CaptionOf(b);
    label.fontSize = fontSize;
    if (*caption) Localize(label, caption, std::move(args));
    ui::OnClick(b, m.sound, &_SoundManager::Play_One_Shot_Clip);
    return b;
}

// A widget stretched between two anchor points of its parent, with no offsets: the shape the popup
// controller's reset gives back.
GameObject& Stretched(eng::Transform& parent, const char* name, Vec2 from, Vec2 to) {
    GameObject& g = eng::GameObject::Create(name, &parent);
    auto& rt = g.AddComponent<eng::RectTransform>();
    rt.anchorMin = from;
    rt.anchorMax = to;
    rt.sizeDelta = {0, 0};
    return g;
}

struct Popup {
    GameObject* layer; // the dim that covers the menu (and swallows presses outside the card)
    GameObject* card;
    PopupAnimationController* closer;
};

// A popup: a dimmed layer over the whole screen and a rounded card in it, which closes with the
// "PopupClose" clip and then hides its layer.
Popup MakePopup(const Menu& m, const char* name, Vec2 from, Vec2 to) {
    GameObject& layer = ui::Panel(*m.canvas, name, kDim);
    layer.AddComponent<eng::Button>(); // a press on the dim goes nowhere
    GameObject& card = Stretched(layer.transform(), (std::string(name) + "Card").c_str(), from, to);
    auto& image = card.AddComponent<eng::Image>();
    image.sprite = "round";
    image.color = kCard;
    card.AddComponent<eng::CanvasGroup>();
    card.AddComponent<eng::Animation>().AddClip(PopupAnimationController::PopupCloseClip());
    auto& closer = card.AddComponent<PopupAnimationController>();
    closer._parentDeactive = true;
    layer.SetActive(false);
    return {&layer, &card, &closer};
}

void TopBar(const Menu& m, eng::Transform& panel, FreeCoins_Script*& freeCoins, btns_manager_mm& buttons) {
    const MainMenuTexts& t = *m.text;
    eng::Transform& pill = ui::Shape(panel, "CoinPill", {0, 1}, {150, -70}, {240, 76}, "round", {0, 0, 0, 0.35f})
                               .transform();
    eng::Transform& coin = ui::Shape(pill, "CoinIcon", {0, 0.5f}, {40, 0}, {54, 54}, "circle", {0.8f, 0.5f, 0.06f, 1})
                               .transform();
    ui::Shape(coin, "CoinIconFace", {0.5f, 0.5f}, {0, 0}, {40, 40}, "circle", {1.0f, 0.84f, 0.24f, 1});
    eng::Text& coins = ui::Label(pill, "MainMenuCoins", "0", {0, 0.5f}, {80, 0}, 40, kGold);
    coins.alignment = eng::TextAlign::Left;
    coins.gameObject().GetComponent<eng::RectTransform>()->pivot = {0, 0.5f};
    coins.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {150, 56};
    m.ui->MainMenuCoins = &coins;

    eng::Button& free = MenuButton(m, panel, "FreeCoins_Video", t.freeCoins, {0, 1}, {150, -165}, {240, 70}, kPink, 30,
                                   {eng::Localization::FormatNumber(FreeCoins_Script::kReward)});
    VideoOfferButton::Attach(free, CaptionOf(free).gameObject());
    auto& script = free.gameObject().AddComponent<FreeCoins_Script>();
    ui::OnClick(free, buttons, &btns_manager_mm::RewardedVideoBtn); // the video's reward is the free coins
    ui::OnClick(free, script, &FreeCoins_Script::FreeCoins_Video);
    freeCoins = &script;
}

// The languages panel over the whole menu; the main panel gives way to it and comes back with its
// back button.
void LanguagesHook(const Menu& m, eng::Button& opener) {
    GameObject& languages = ui::BuildLanguagesPanel(*m.canvas, *m.words);
    auto& screen = languages.AddComponent<MenuScreen>();
    screen.menu = m.ui;
    ui::OnClick(opener, screen, &MenuScreen::Open);
    // Its back button and its toggles click like every menu button.
    const auto click = [s = Ref<_SoundManager>(m.sound)] {
        if (auto* sound = s.Get()) sound->Play_One_Shot_Clip();
    };
    // The panel's builder made its back button, which switches the panel off; the main panel comes back after.
    eng::Transform* back = languages.transform().Find("LanguagesBack");
    eng::Button* backButton = back ? back->gameObject().GetComponent<eng::Button>() : nullptr;
    if (backButton) {
        backButton->onClick.insert(backButton->onClick.begin(), click);
        ui::OnClick(*backButton, screen, &MenuScreen::Close);
    } else {
        eng::Log::Errorf("Main menu: the languages panel has no back button; only the back key leaves it");
    }
    m.ui->backKeyLayers.push_back({&languages, backButton});
    std::vector<eng::Toggle*> toggles;
    languages.GetComponentsInChildren(toggles, true);
    for (eng::Toggle* t : toggles)
        t->onValueChanged.insert(t->onValueChanged.begin(), [click](bool on) {
            if (on) click();
        });
}

// The main panel; returns its buttons that open the menu's own screens, built later.
menuscreens::MenuScreenOpeners MainPanel(const Menu& m, GameObject& panel, btns_manager_mm& buttons,
                                         MenuScreen& settings, eng::Button& settingsClose) {
    const MainMenuTexts& t = *m.text;
    eng::Transform& p = panel.transform();
    FreeCoins_Script* freeCoins = nullptr;
    TopBar(m, p, freeCoins, buttons);
    ui::Label(p, "Title", t.title, {0.5f, 1}, {0, -300}, 92, {1.0f, 0.93f, 0.35f, 1});

    eng::Button& open = MenuButton(m, p, "Settings", t.settings, {1, 1}, {-130, -70}, {210, 76}, kSkyBlue, 28);
    ui::OnClick(open, settings, &MenuScreen::Open);
    ui::OnClick(settingsClose, settings, &MenuScreen::Close);
    // The word of the day's badge, across from the free coins: it opens the goals screen.
    eng::Button& daily = MenuButton(m, p, "DailyChallenge", t.dailyChallenge, {1, 1}, {-130, -165}, {210, 70}, kViolet, 24);
    CaptionOf(daily).minFontSize = 12.0f;
    m.words->dailyChallenge1Text = &CaptionOf(daily);

    eng::Button& play = MenuButton(m, p, "GameStart", t.play, {0.5f, 0}, {0, 300}, {420, 130}, kGreen, 64);
    ui::OnClick(play, m.ui, &UserInterface_Manager::GameStart);

    // The row of screens, left to right; Languages opens its panel, the others their own screens.
    const auto row = [&](const char* name, const char* caption, Vec4 color, float x) -> eng::Button& {
        return MenuButton(m, p, name, caption, {0.5f, 0}, {x, 150}, {128, 100}, color, 19);
    };
    eng::Button& upgrades = row("Upgrades", t.upgrades, kOrange, -272.0f);
    // The store asks for its interstitial a moment after it opens.
    ui::OnClick(upgrades, buttons, &btns_manager_mm::ShowStoreAd);
    eng::Button& characters = row("Characters", t.characters, kPink, -136.0f);
    eng::Button& missions = row("Missions", t.missions, kViolet, 0.0f);
    eng::Button& statistics = row("Statistics", t.statistics, kSkyBlue, 136.0f);
    LanguagesHook(m, row("Languages", t.languages, kRed, 272.0f));
    return {upgrades, characters, statistics, missions, daily};
}

// A level slider (0..1) under its caption: a track, a green fill and a white knob. Moving it calls
// `apply` on the sound manager with the new level.
eng::Slider& VolumeSlider(const Menu& m, eng::Transform& card, const char* name, const char* caption, float top,
                          void (_SoundManager::*apply)(float)) {
    eng::Text& label = Said(card, (std::string(name) + "Caption").c_str(), caption, {0.5f, 1}, {0, -top}, 30, kInk);
    label.GetComponent<eng::RectTransform>()->sizeDelta = {420, 44};
    label.bestFit = true;
    label.minFontSize = 12.0f;
    GameObject& g = ui::Widget(card, name, {0.5f, 1}, {0, -top - 50}, {380, 36});
    auto& back = *ui::Shape(g.transform(), "Background", {0.5f, 0.5f}, {0, 0}, {0, 0}, "round", kTrack)
                      .GetComponent<eng::RectTransform>();
    back.anchorMin = {0, 0};
    back.anchorMax = {1, 1};
    eng::Image& fill = ui::Shape(g.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {0, 0}, "round", kGreen);
    GameObject& handle = ui::Shape(g.transform(), "Handle", {0.5f, 0.5f}, {0, 0}, Vec2(52.0f), "circle", kGreen).gameObject();
    ui::Shape(handle.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, Vec2(38.0f), "circle", kWhite);
    auto& s = g.AddComponent<eng::Slider>();
    s.fillRect = fill.GetComponent<eng::RectTransform>();
    s.handleRect = handle.GetComponent<eng::RectTransform>();
    s.onValueChanged.push_back([sound = Ref<_SoundManager>(m.sound), apply](float level) {
        if (auto* t = sound.Get()) (t->*apply)(level);
    });
    return s;
}

// The settings' card; returns its close button.
eng::Button& SettingsCard(const Menu& m, const Popup& settings) {
    const MainMenuTexts& t = *m.text;
    eng::Transform& card = settings.card->transform();
    Said(card, "SettingsTitle", t.settings, {0.5f, 1}, {0, -60}, 52, kInk);

    eng::Button& sound = MenuButton(m, card, "Mute_Resume_Music", "", {0.5f, 1}, {0, -160}, {420, 90}, kGreen, 34);
    // The word and the state keep to their own parts of the bar: a long translation shrinks there.
    Said(sound.transform(), "SoundCaption", t.sound, {0, 0.5f}, {110, 0}, 34, kWhite)
        .gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {180, 70};
    eng::Image& icon = ui::Shape(sound.transform(), "MusicOnImage", {1, 0.5f}, {-70, 0}, {100, 64}, "round", kWhite);
    eng::Text& state = Said(icon.transform(), "MusicState", t.soundOn, {0.5f, 0.5f}, {0, 0}, 30, kWhite);
    state.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {100 - 2 * ui::kCaptionInset, 56};
    state.minFontSize = 12.0f;
    m.sound->MusicOnImage = &icon;
    m.sound->MusicOnSprite = {"round", {0.18f, 0.50f, 0.18f, 1}, t.soundOn, kGreen};
    m.sound->MusicOffSprite = {"round", {0.45f, 0.45f, 0.45f, 1}, t.soundOff, kSwitchOffGrey};
    m.sound->MusicBar = sound.GetComponent<eng::Image>();
    ui::OnClick(sound, m.sound, &_SoundManager::Mute_Resume_Music);
    // The character's tap sound keeps to the music's mute.
    ui::OnClick(sound, m.tapMute, &MutedWithMusic::Follow);
    // The levels sit under the switch: the switch silences all, they set how loud each part is.
    m.sound->MusicVolumeSlider =
        &VolumeSlider(m, card, "MusicVolume", t.musicVolume, 245, &_SoundManager::SetMusicVolume);
    m.sound->EffectsVolumeSlider =
        &VolumeSlider(m, card, "EffectsVolume", t.effectsVolume, 355, &_SoundManager::SetEffectsVolume);

    struct Row {
        const char* name;
        const char* caption;
        void (UserInterface_Manager::*call)();
    };
    const Row rows[] = {{"OnWithdrawButtonClicked", t.consent, &UserInterface_Manager::OnWithdrawButtonClicked},
                        {"PrivacyPolicyBtnCallBack", t.privacyPolicy, &UserInterface_Manager::PrivacyPolicyBtnCallBack},
                        {"RateUs", t.rateUs, &UserInterface_Manager::RateUs},
                        {"MoreApps", t.moreGames, &UserInterface_Manager::MoreApps}};
    float y = -510.0f;
    for (const Row& r : rows) {
        eng::Button& b = MenuButton(m, card, r.name, r.caption, {0.5f, 1}, {0, y}, {420, 84}, kSkyBlue, 30);
        ui::OnClick(b, m.ui, r.call);
        y -= 104.0f;
    }
    return MenuButton(m, card, "SettingsClose", t.close, {0.5f, 0}, {0, 70}, {260, 80}, kOrange, 32);
}

void ConsentQuestion(const Menu& m) {
    const MainMenuTexts& t = *m.text;
    Popup q = MakePopup(m, "SettingsPopup", {0.1f, 0.4f}, {0.9f, 0.6f});
    eng::Transform& card = q.card->transform();
    Said(card, "SettingsPopupText", t.reviewConsent, {0.5f, 1}, {0, -70}, 34, kInk);
    eng::Button& yes = MenuButton(m, card, "OnSettingsYesClicked", t.yes, {0.5f, 0}, {-110, 70}, {180, 80}, kGreen, 34);
    ui::OnClick(yes, m.ui, &UserInterface_Manager::OnSettingsYesClicked);
    eng::Button& no = MenuButton(m, card, "OnSettingsNoClicked", t.no, {0.5f, 0}, {110, 70}, {180, 80}, kRed, 34);
    ui::OnClick(no, m.ui, &UserInterface_Manager::OnSettingsNoClicked);
    m.ui->SettingsPopup = q.layer;
    m.ui->backKeyLayers.push_back({q.layer, &no});
}

void ExitPanel(const Menu& m) {
    const MainMenuTexts& t = *m.text;
    Popup exit = MakePopup(m, "ExitMenu", {0.1f, 0.36f}, {0.9f, 0.64f});
    eng::Transform& card = exit.card->transform();
    // The exit panel's four texts are LocalizationScript's own fields; it writes them at its start
    // and at every change of language.
    LocalizationScript& words = *m.words;
    words.exitMenuText = &Said(card, "ExitTitle", t.exitTitle, {0.5f, 1}, {0, -70}, 52, kInk);
    words.exitStatementText = &Said(card, "ExitQuestion", t.exitQuestion, {0.5f, 0.5f}, {0, 20}, 34, kInk);
    eng::Button& yes = MenuButton(m, card, "GameExit", t.yes, {0.5f, 0}, {-110, 80}, {180, 84}, kRed, 36);
    ui::OnClick(yes, m.ui, &UserInterface_Manager::GameExit);
    words.yesText = &CaptionOf(yes);
    eng::Button& no = MenuButton(m, card, "ExitNo", t.no, {0.5f, 0}, {110, 80}, {180, 84}, kGreen, 36);
    ui::OnClick(no, m.ui, &UserInterface_Manager::ExitNo);
    words.noText = &CaptionOf(no);
    m.ui->ExitMenu = exit.layer;
    m.ui->backKeyLayers.push_back({exit.layer, &no}); // back on the exit panel is its no
}

// The two consent gates, drawn over the menu. The age popup opens at every start until it is
// passed (the manager's start decides). The dialog for personalised ads is its own gate: it is
// offered from the first start after the age popup was passed, and again at each start after a
// decline, so a new player never meets both at once.
void WireConsentPopup(const Menu& m) {
    UserInterface_Manager& menu = *m.ui;
    eng::Transform& canvas = *m.canvas;
    const GdprPopupRefs popup = BuildGdprPopup(canvas);
    menu.GDPRPopup = popup.GDPRPopup;
    menu.AccetptButton = popup.AccetptButton;
    menu.AfterAccetpt = popup.AfterAccetpt;
    menu.OkButton = popup.OkButton;
    menu.AfterOk = popup.AfterOk;
    const ConsentDialogRefs dialog = BuildConsentDialog(canvas);
    menu.adsConsentDialog = dialog.dialog; // waits until the age popup has been passed: the manager's start decides
    // Both gates want an answer: the back key does nothing while one is open.
    menu.backKeyLayers.push_back({popup.GDPRPopup, {}});
    menu.backKeyLayers.push_back({dialog.dialog, {}});
    // Their buttons click like every menu button, before they act (the dims only swallow presses).
    for (eng::GameObject* root : {popup.root.Get(), dialog.root.Get()}) {
        if (!root) continue;
        std::vector<eng::Button*> buttons;
        root->GetComponentsInChildren(buttons, true);
        for (eng::Button* b : buttons) {
            if (b->onClick.empty()) continue;
            b->onClick.insert(b->onClick.begin(), [s = Ref<_SoundManager>(m.sound)] {
                if (auto* sound = s.Get()) sound->Play_One_Shot_Clip();
            });
        }
    }
}

} // namespace

void BuildMainMenuScene(eng::Scene&) {
    const MainMenuTexts text;
    GameObject& profile = GameObject::Create("DataManager");
    profile.AddComponent<DataManager>();

    const SoundBank& bank = SoundBank::Get();
    GameObject& soundObj = GameObject::Create("_SoundManager");
    auto& sound = soundObj.AddComponent<_SoundManager>();
    auto& music = soundObj.AddComponent<eng::AudioSource>();
    music.clip = bank.menuMusic;
    music.loop = true;
    music.playOnAwake = true; // the menu's music plays, looping, from the start of the scene
    sound.MainMenuAudioSource = &music;
    sound.ButtonClickClip = bank.click;
    // The character's tap sound: muted with the menu's music (the sound button keeps them together).
    GameObject& tapObj = GameObject::Create("DemoPlayerTapSound");
    auto& tap = tapObj.AddComponent<eng::AudioSource>();
    tap.clip = bank.click;
    auto& tapMute = tapObj.AddComponent<MutedWithMusic>();
    tapMute.source = &tap;
    tapMute.music = &music;
    sound.EffectSources.push_back(&tap); // an effect: it keeps to the effects level

    std::vector<GameObject*> players = BuildMainMenuBackdrop(&tap);

    GameObject& canvas = GameObject::Create("MainMenuCanvas");
    canvas.AddComponent<eng::Canvas>();
    auto& rect = canvas.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& menu = canvas.AddComponent<UserInterface_Manager>();
    canvas.AddComponent<MainMenuScreen>();
    auto& buttons = canvas.AddComponent<btns_manager_mm>();
    for (GameObject* p : players) menu.DemoPlayer.push_back(p);
    menu.storePagePrefix = eng::Settings::Get("rateAppUrlPrefix");
    menu.developerPageUrl = eng::Settings::Get("developerPageUrl");
    menu.privacyPolicyUrl = eng::Settings::Get("privacyPolicyUrl");

    // Made before the panels so they can hand it their labels; its start applies the stored language.
    GameObject& wordsObj = GameObject::Create("LocalizationScript");
    auto& words = wordsObj.AddComponent<LocalizationScript>();

    const Menu m{&menu, &sound, &canvas.transform(), &text, &words, &tapMute};
    GameObject& panel = Stretched(canvas.transform(), "MainMenu", {0, 0}, {1, 1});
    menu.MainMenu = &panel;

    Popup settings = MakePopup(m, "SettingsPanel", {0.08f, 0.08f}, {0.92f, 0.92f});
    eng::Button& settingsClose = SettingsCard(m, settings);
    // The settings take the main panel's place, and give it back as their card closes.
    auto& settingsScreen = settings.layer->AddComponent<MenuScreen>();
    settingsScreen.menu = &menu;
    settingsScreen.closer = settings.closer;
    // On a popup opened from the main panel the back key is its close button.
    menu.backKeyLayers.push_back({settings.layer, &settingsClose});
    const menuscreens::MenuScreenOpeners openers = MainPanel(m, panel, buttons, settingsScreen, settingsClose);
    ConsentQuestion(m);
    ExitPanel(m);
    WireConsentPopup(m);
    // The upgrade store, the characters, the statistics and the goals: screens of their own; their
    // labels that are LocalizationScript's menu fields are handed to it as they are made.
    menuscreens::BuildMenuScreens({&menu, &sound, &canvas.transform(), &words}, openers);
}
