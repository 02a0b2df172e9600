#include "game/ads/GDPR_InitializeOnGameStart.h"

#include "engine/prefs/Prefs.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/Consent.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}
} // namespace

GDPR_InitializeOnGameStart* GDPR_InitializeOnGameStart::Instance() {
    // The search runs again on each call for as long as none is found.
    if (!instance) instance = eng::GameObject::FindObjectOfType<GDPR_InitializeOnGameStart>();
    return instance.Get();
}

void GDPR_InitializeOnGameStart::Start() {
    if (eng::Prefs::GetInt("GDRPEnable", 0) == 0) {
        Show(GDPRPopup, true);
        return;
    }
    Show(GDPRPopup, false);
    if (auto* ads = AdsProvider::instance.Get(); ads && !Consent::AwaitingAnswer()) ads->InitializeAds();
}

void GDPR_InitializeOnGameStart::OnGDRPClicked() { Show(GDRPSettingPopup, true); }

void GDPR_InitializeOnGameStart::OnGDRPSettingsYesClicked() {
    Show(GDRPSettingPopup, false);
    // The popup's own set-up on opening runs first; these four override it.
    Show(GDPRPopup, true);
    Show(IAccetptedButton, true);
    Show(IAcceptedDone, false);
    Show(OkButton, true);
    Show(AfterOkButton, false);
}

void GDPR_InitializeOnGameStart::OnGDRPSettingsNoClicked() { Show(GDRPSettingPopup, false); }
