#include "game/ads/Consent.h"

#include "engine/base/Printable.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Web.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/AdsUtility.h"
#include "game/ads/PrivacyLink.h"
#include "game/ads/RemoteSettings.h"
#include "game/ui/LocalizedText.h"

using eng::Prefs;

namespace {
// The dialog waits for the text before it offers a choice: a slow server gets this long.
constexpr long kConnectTimeoutMs = 4000;
constexpr long kTotalTimeoutMs = 8000;
} // namespace

void Consent::Start() {
    if (auto* h = Heading.Get()) Localize(*h, "Consent Required!");
    const int stored = getConsentValue();
    if (firstRunOnly || stored == 1) {
        firstRunOnly = false;
        if (eng::Web::Reachable()) {
            getTextFromWeb();
        } else {
            ShowPolicy(PolicyText);
            enableAllButtons();
        }
    } else if (stored == 0) {
        // Asked earlier in this process and left unanswered (the scene was left): without this the
        // dialog would come back with no text and no buttons, and the player could never answer.
        ShowPolicy(PolicyText);
        enableAllButtons();
    }
    if (stored == 2) {
        gameObject().SetActive(false);
        InitEveryThingAfterConsent(2);
    }
}

void Consent::OnDisable() {
    if (download_) download_->Cancel();
    download_.reset();
}

void Consent::OnApplicationQuit() {
    firstRunOnly = true;
    AdsUtility::log("Consent Destroyed.");
}

int Consent::getConsentValue() {
    const int value = Prefs::GetInt("ConsentValue", 0);
    AdsUtility::log("Consent Value is " + std::to_string(value));
    return value;
}

void Consent::setContentValue(int status) {
    Prefs::SetInt("ConsentValue", status);
    AdsUtility::log("Consent Set to Status.");
}

void Consent::ConsentAccepted() {
    setContentValue(2);
    gameObject().SetActive(false);
    InitEveryThingAfterConsent(2);
    AdsUtility::log("Consent Accepted.");
}

void Consent::ConsentDeclined() {
    setContentValue(1);
    gameObject().SetActive(false);
    // Ads started earlier in this process (by the age popup) stop: the decline wins.
    if (auto* ads = AdsProvider::instance.Get()) ads->StopAds();
    InitEveryThingAfterConsent(1);
    AdsUtility::log("Consent Declined.");
}

void Consent::InitEveryThingAfterConsent(int value) {
    AdsUtility::log("InitEveryThingAfterConsent");
    if (value == 2) {
        if (auto* ads = AdsProvider::instance.Get()) ads->InitializeAds();
        RemoteSettings::Initialize();
        AdsUtility::log("Status is True");
    }
    if (value == 1) AdsUtility::log("Status is False");
    AdsUtility::log("Init with Value: " + std::to_string(value));
}

bool Consent::AwaitingAnswer() {
    const Consent* dialog = eng::GameObject::FindObjectOfType<Consent>();
    return dialog && dialog->gameObject().activeInHierarchy() && Prefs::GetInt("ConsentValue", 0) != 2;
}

void Consent::PrivacyPolicy() { OpenPrivacyLink(privacyLink); }

void Consent::getTextFromWeb() { StartCoroutine(GetTextFromWWW()); }

void Consent::enableAllButtons() {
    for (const auto* b : {&AcceptButton, &DeclineButton, &PrivacyPolicyButton})
        if (auto* g = b->Get()) g->SetActive(true);
}

bool Consent::LooksPlain(const std::string& text) {
    for (const char* word : {"head", "div", "element", "script"})
        if (text.find(word) != std::string::npos) return false;
    return true;
}

void Consent::ShowPolicy(const std::string& text) {
    eng::Text* t = mText.Get();
    if (!t) return;
    // The built-in policy is a phrase, shown in the player's language; a downloaded one is shown as
    // it came, and no change of language may write over it.
    if (text == kBuiltInPolicyText) {
        Localize(*t, text);
        return;
    }
    if (auto* l = t->GetComponent<LocalizedText>()) l->Set("");
    t->text = text;
}

eng::Routine Consent::GetTextFromWWW() {
    eng::WebOptions options;
    options.maxBytes = kMaxPolicyBytes;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.totalTimeoutMs = kTotalTimeoutMs;
    download_ = eng::Web::GetText(privacyTextLink, options);
    const auto d = download_;
    co_await eng::Web::Finished(d);
    download_.reset();
    if (!d->error().empty()) {
        AdsUtility::log("There was");
        AdsUtility::log("Privacy text not fetched: " + eng::Printable(d->error()));
        ShowPolicy(PolicyText);
    } else if (LooksPlain(d->text())) {
        PolicyText = d->text();
        ShowPolicy(PolicyText);
    } else {
        ShowPolicy(PolicyText);
    }
    enableAllButtons();
}
