// UserInterface_Manager: the main menu. It shows the coin balance and the selected character,
// answers the back key with an interstitial and the exit panel, gates the ads behind the player's
// consent, opens the pages out of the app and starts a run.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class UserInterface_Manager : public eng::Behaviour {
public:
    static inline eng::Ref<UserInterface_Manager> Instance;
    eng::Ref<eng::Text> MainMenuCoins;
    eng::Ref<eng::Text> totalCoins_CS;
    eng::Ref<eng::Text> Total_Coins_Upgrades;
    eng::Ref<eng::Text> Total_CoinsStore;
    eng::Ref<eng::GameObject> MainMenu;
    eng::Ref<eng::GameObject> ExitMenu;
    eng::Ref<eng::GameObject> SettingsPopup;
    eng::Ref<eng::GameObject> GDPRPopup;
    eng::Ref<eng::GameObject> AccetptButton;
    eng::Ref<eng::GameObject> AfterAccetpt;
    eng::Ref<eng::GameObject> OkButton;
    eng::Ref<eng::GameObject> AfterOk;
    /// One display model per character, all off in the scene.
    std::vector<eng::Ref<eng::GameObject>> DemoPlayer;
    /// The dialog for personalised ads (Consent), built on: it is its own gate, offered only once
    /// the age popup has been passed ("GDRPEnable"), so a new player never meets both at once.
    eng::Ref<eng::GameObject> adsConsentDialog;

    /// A layer drawn over the main panel and the button the back key presses while it is the topmost
    /// one open; a layer without one (a consent gate, which wants an answer) keeps the key.
    struct BackKeyLayer {
        eng::Ref<eng::GameObject> layer;
        eng::Ref<eng::Button> answer;
    };
    /// The layers over the main panel, bottom to top as they are drawn (the scene fills them in).
    std::vector<BackKeyLayer> backKeyLayers;

    /// Addresses of the pages out of the app (settings the scene fills in).
    std::string storePagePrefix, developerPageUrl, privacyPolicyUrl;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<UserInterface_Manager> kAdsShow{"AdsShow"};
    static constexpr eng::CallName<UserInterface_Manager> kShowExitPanel{"ShowExitPanel"};

    UserInterface_Manager();
    /// Publishes itself (a second menu manager removes its own object), shows the character, normal
    /// speed, the main panel and the balances, then the consent gate: the ads, or the age popup
    /// (and no ads dialog) until it has been passed.
    void Start() override;
    /// The balances, when the balance changed (whoever changed it); the back key: the topmost open
    /// layer's answer, else, while the main panel is up, the interstitial and the exit panel.
    void Update() override;
    /// Delayed call: the interstitial of the back key.
    void AdsShow();
    /// Delayed call: the main panel gives way to the exit panel.
    void ShowExitPanel();
    /// The exit panel's yes: quit.
    void GameExit();
    /// The exit panel's no: back to the main panel.
    void ExitNo();
    /// The main panel shown or hidden: each screen and popup opened from it takes its place.
    void ShowMainPanel(bool on);
    /// Play: an interstitial, then the run.
    void GameStart();
    /// Every balance label (main panel, characters, store, upgrades), as the language writes numbers.
    void UpdateStats();
    void UpdateTotalCoins();
    void RateUs();
    void MoreApps();
    void PrivacyPolicyBtnCallBack();
    /// The settings' consent button: asks whether to review the consent.
    void OnWithdrawButtonClicked();
    /// Yes: the consent popup opens again with both of its buttons.
    void OnSettingsYesClicked();
    void OnSettingsNoClicked();

private:
    void ShowCharacter();

    std::optional<int> shownCoins_; // the balance the labels show; none before the first write
    /// The back key went to an open layer (pressed its answer, or kept by it).
    bool BackKeyTakenByLayer();
};
