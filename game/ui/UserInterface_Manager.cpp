#include "game/ui/UserInterface_Manager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "engine/services/UrlOpener.h"
#include "engine/time/Time.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/AdsUtility.h"
#include "game/ads/Consent.h"
#include "game/profile/DataManager.h"
#include "game/ui/LocalizedText.h"

namespace {
// A page out of the game; the game does not wait for it. An empty address only says so.
void OpenMenuPage(const std::string& url, const char* what) {
    if (url.empty()) {
        eng::Log::Infof("No address is set for the {}; nothing to open", what);
        return;
    }
    eng::UrlOpener::Open(url);
}
// The back key's interstitial comes first, the exit panel once it has had its chance.
constexpr float kAdsShowDelay = 0.15f;
constexpr float kExitPanelDelay = 0.75f;

void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}
void ShowCoins(const eng::Ref<eng::Text>& label, int coins) {
    if (auto* t = label.Get()) ShowAmount(*t, coins);
}
int Balance() {
    const DataManager* data = DataManager::data.Get();
    return data ? data->TotalCoins() : 0;
}
} // namespace

UserInterface_Manager::UserInterface_Manager() {
    Expose(kAdsShow, &UserInterface_Manager::AdsShow);
    Expose(kShowExitPanel, &UserInterface_Manager::ShowExitPanel);
}

void UserInterface_Manager::Start() {
    // A second manager goes, but what it does on start still happens, as the menu always did.
    if (!Instance) Instance = this;
    else if (Instance.Get() != this) eng::Destroy(&gameObject());
    ShowCharacter();
    eng::Time::SetTimeScale(1.0f);
    ShowMainPanel(true);
    UpdateStats();
    if (eng::Prefs::GetInt("GDRPEnable", 0) != 0) {
        // With the ads dialog up, its answer decides; a decline is never overruled here.
        if (auto* ads = AdsProvider::instance.Get(); ads && !Consent::AwaitingAnswer()) ads->InitializeAds();
    } else {
        SetActive(adsConsentDialog, false);
        SetActive(GDPRPopup, true);
    }
}

void UserInterface_Manager::ShowCharacter() {
    if (DemoPlayer.empty()) return;
    int index = eng::Prefs::GetInt("Santa", 0);
    // With 2 characters, a stored -1 or 2 falls back to 0. Only the local index changes; the
    // stored value stays as it was.
    if (index < 0 || index >= static_cast<int>(DemoPlayer.size())) {
        eng::Log::Warningf("Main menu: selected character {} is not among the {} characters; showing character 0",
                           index, DemoPlayer.size());
        index = 0;
    }
    SetActive(DemoPlayer[static_cast<size_t>(index)], true);
}

void UserInterface_Manager::Update() {
    // Any credit or spend, from any screen, shows on every balance within the frame.
    if (!shownCoins_ || *shownCoins_ != Balance()) UpdateStats();
    if (!eng::Input::GetKeyDown(eng::Key::Back) || BackKeyTakenByLayer()) return;
    const eng::GameObject* main = MainMenu.Get();
    // A second press before the exit panel is up asks for nothing more.
    if (!main || !main->activeInHierarchy() || IsInvoking(kShowExitPanel)) return;
    Invoke(kAdsShow, kAdsShowDelay);
    Invoke(kShowExitPanel, kExitPanelDelay);
}

bool UserInterface_Manager::BackKeyTakenByLayer() {
    // A consent popup leaves the main panel up under it: without this, the key would open an exit
    // panel hidden behind the popup.
    for (auto it = backKeyLayers.rbegin(); it != backKeyLayers.rend(); ++it) {
        const eng::GameObject* layer = it->layer.Get();
        if (!layer || !layer->activeInHierarchy()) continue;
        eng::Button* answer = it->answer.Get();
        if (answer && answer->interactable && answer->gameObject().activeInHierarchy()) answer->Click();
        return true;
    }
    return false;
}

void UserInterface_Manager::AdsShow() { AdsUtility::showAd(1); }

void UserInterface_Manager::ShowExitPanel() {
    ShowMainPanel(false);
    SetActive(ExitMenu, true);
}

void UserInterface_Manager::GameExit() { eng::App::Quit(); }

void UserInterface_Manager::ExitNo() {
    SetActive(ExitMenu, false);
    ShowMainPanel(true);
}

void UserInterface_Manager::ShowMainPanel(bool on) { SetActive(MainMenu, on); }

void UserInterface_Manager::GameStart() {
    AdsUtility::showAd(1);
    eng::SceneManager::LoadScene("Game Play");
}

void UserInterface_Manager::UpdateStats() {
    const int coins = Balance();
    shownCoins_ = coins;
    ShowCoins(MainMenuCoins, coins);
    ShowCoins(totalCoins_CS, coins);
    ShowCoins(Total_CoinsStore, coins);
    ShowCoins(Total_Coins_Upgrades, coins);
}

void UserInterface_Manager::UpdateTotalCoins() { UpdateStats(); }

void UserInterface_Manager::RateUs() {
    // The prefix is tested first because the identifier alone would make a non-empty address and
    // pass the check in OpenMenuPage.
    OpenMenuPage(storePagePrefix.empty() ? "" : storePagePrefix + eng::App::identifier(), "store page");
}

void UserInterface_Manager::MoreApps() { OpenMenuPage(developerPageUrl, "developer page"); }

void UserInterface_Manager::PrivacyPolicyBtnCallBack() { OpenMenuPage(privacyPolicyUrl, "privacy policy"); }

void UserInterface_Manager::OnWithdrawButtonClicked() { SetActive(SettingsPopup, true); }

void UserInterface_Manager::OnSettingsYesClicked() {
    SetActive(SettingsPopup, false);
    SetActive(GDPRPopup, true);
    // Both buttons are shown and both "After" objects hidden, so the popup asks afresh whatever
    // state it was left in.
    SetActive(AccetptButton, true);
    SetActive(AfterAccetpt, false);
    SetActive(OkButton, true);
    SetActive(AfterOk, false);
}

void UserInterface_Manager::OnSettingsNoClicked() { SetActive(SettingsPopup, false); }
