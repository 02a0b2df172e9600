// Consent: the consent dialog. It shows a privacy text fetched from the web (or its own when the
// network is off, the download fails or the answer looks like mark-up), and its buttons appear
// only once a text is on screen. Accepting ("ConsentValue" = 2) starts advertising and the remote
// settings; declining (1) asks again at the next start.
#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/time/Routine.h"
#include "engine/ui/Widgets.h"

namespace eng {
class WebDownload;
}

class Consent : public eng::Behaviour {
public:
    std::string privacyLink;     // the privacy-policy page
    std::string privacyTextLink; // the plain-text policy shown in the dialog
    /// True until the dialog has started once in this process (and again after quitting).
    static inline bool firstRunOnly = true;
    eng::Ref<eng::GameObject> AcceptButton, DeclineButton, PrivacyPolicyButton; // hidden until the text is ready
    /// The policy shown when none could be fetched.
    static constexpr const char* kBuiltInPolicyText =
        "To make this game more fun to you we track how to play it. For example we track when you complete or Fail "
        "a specific level. We also want to show you some personalized Advertisements but we need your consent for "
        "it. Please make a choice.";
    std::string PolicyText = kBuiltInPolicyText;
    eng::Ref<eng::Text> mText;   // the policy
    eng::Ref<eng::Text> Heading;

    /// The biggest policy text taken from the web.
    static constexpr size_t kMaxPolicyBytes = 256 * 1024;

    void Start() override;
    /// Gives up a download still on its way (the routine is stopped with the object).
    void OnDisable() override;
    void OnApplicationQuit() override;

    int getConsentValue();
    void setContentValue(int status);
    void ConsentAccepted();
    void ConsentDeclined();
    void InitEveryThingAfterConsent(int value);
    void PrivacyPolicy();
    void getTextFromWeb();
    void enableAllButtons();
    /// Downloads `privacyTextLink` and shows it when it is plain text, else `PolicyText`.
    eng::Routine GetTextFromWWW();

    /// Whether a downloaded text may be shown: it holds none of the words that mark-up carries
    /// ("head", "div", "element", "script", case-sensitive, anywhere).
    static bool LooksPlain(const std::string& text);
    /// Whether a consent dialog is up in the scene waiting for the player's answer (none given yet,
    /// or a decline it asks about again): the other gate then waits for it before starting ads.
    static bool AwaitingAnswer();
    /// The privacy text's download while the dialog waits for it, else empty.
    const std::shared_ptr<const eng::WebDownload>& privacyDownload() const { return download_; }

private:
    void ShowPolicy(const std::string& text);
    std::shared_ptr<const eng::WebDownload> download_;
};
