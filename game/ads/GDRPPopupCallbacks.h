// GDRPPopupCallbacks: the consent and age popup. Passing it ("GDRPEnable" = 1) starts advertising
// and the remote settings; the age is kept under "UserAge" and an age below 1 cannot accept.
#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class PopupAnimationController;

class GDRPPopupCallbacks : public eng::Behaviour {
public:
    /// The key the age is kept under.
    static constexpr const char* UserAge = "UserAge";

    std::string URL_PrivacyPolicy;
    eng::Ref<eng::GameObject> AccetptButton; // the accept button
    eng::Ref<eng::GameObject> AfterAccetpt;  // the mark shown after accepting
    eng::Ref<eng::GameObject> OkButton;      // the OK button (shown when the consent is reviewed)
    eng::Ref<eng::GameObject> AfterOk;       // the mark shown after OK
    eng::Ref<eng::Slider> slider;            // the age
    /// The popup's closing animation; may be empty.
    eng::Ref<PopupAnimationController> PAC;
    /// The number beside the slider; may be empty.
    eng::Ref<eng::Text> ageText;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<GDRPPopupCallbacks> kOnOkButtonClicked{"OnOkButtonClicked"};

    GDRPPopupCallbacks();
    /// Stores 0 under "GDRPEnable" when the key is absent, and opens the slider (and the number
    /// beside it) at the stored age, 3 for a new player.
    void Start() override;
    /// Each time the popup opens: only the accept button shows.
    void OnEnable() override;

    /// The age slider changed.
    void SetAge();
    void SetUserAge(int age);
    int GetUserAge();
    /// The accept button: with an age of 1 or more, the mark shows and OK follows 0.25 s later.
    void AcceptedButtonClicked();
    /// The OK button or the delayed call: closes the popup and starts advertising.
    void OnOkButtonClicked();
    void OnPrivacyButtonClicked();
};
