#include "game/ads/GDRPPopupCallbacks.h"

#include <cmath>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/AdsUtility.h"
#include "game/ads/PrivacyLink.h"
#include "game/ads/RemoteSettings.h"
#include "game/ui/PopupAnimationController.h"

using eng::Prefs;

namespace {
// The accept mark stays on screen this long before the popup closes.
constexpr float kCloseDelay = 0.25f;

void Show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}
} // namespace

GDRPPopupCallbacks::GDRPPopupCallbacks() { Expose(kOnOkButtonClicked, &GDRPPopupCallbacks::OnOkButtonClicked); }

void GDRPPopupCallbacks::Start() {
    if (!Prefs::HasKey("GDRPEnable")) Prefs::SetInt("GDRPEnable", 0);
    if (auto* s = slider.Get()) {
        s->SetValueWithoutNotify(static_cast<float>(GetUserAge()));
        if (auto* t = ageText.Get()) t->text = std::to_string(static_cast<int>(s->value()));
    }
}

void GDRPPopupCallbacks::OnEnable() {
    Show(AccetptButton, true);
    Show(AfterAccetpt, false);
    Show(OkButton, false);
    Show(AfterOk, false);
}

void GDRPPopupCallbacks::SetAge() {
    if (auto* s = slider.Get()) SetUserAge(static_cast<int>(std::trunc(s->value())));
    if (GetUserAge() <= 0) {
        Show(AccetptButton, true);
        Show(AfterAccetpt, false);
        // The screen says "not accepted" again, so the close that an accept at a valid age had
        // scheduled must not go ahead and start advertising with an age of 0.
        CancelInvoke(kOnOkButtonClicked);
    }
}

void GDRPPopupCallbacks::SetUserAge(int age) { Prefs::SetInt(UserAge, age); }

int GDRPPopupCallbacks::GetUserAge() { return Prefs::GetInt(UserAge, 3); }

void GDRPPopupCallbacks::AcceptedButtonClicked() {
    if (GetUserAge() < 1) return;
    Show(AccetptButton, false);
    Show(AfterAccetpt, true);
    Invoke(kOnOkButtonClicked, kCloseDelay);
}

void GDRPPopupCallbacks::OnOkButtonClicked() {
    gameObject().SetActive(false);
    Prefs::SetInt("GDRPEnable", 1);
    if (auto* ads = AdsProvider::instance.Get()) ads->InitializeAds();
    RemoteSettings::Initialize();
    if (auto* pac = PAC.Get()) pac->ReverseAnimationForPopu();
}

void GDRPPopupCallbacks::OnPrivacyButtonClicked() { OpenPrivacyLink(URL_PrivacyPolicy); }
