// GDPR_InitializeOnGameStart: the consent and age gate for a scene without the main menu's own
// fields. Until the popup has been passed it opens at every start; afterwards advertising starts.
#pragma once
#include "engine/object/Behaviour.h"

class GDPR_InitializeOnGameStart : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> GDRPSettingPopup; // asks whether to review the consent
    eng::Ref<eng::GameObject> GDPRPopup;        // the consent and age popup
    eng::Ref<eng::GameObject> IAccetptedButton, IAcceptedDone, OkButton, AfterOkButton;

    static inline eng::Ref<GDPR_InitializeOnGameStart> instance;
    /// `instance`, looked up in the scene the first time it is empty; nullptr when there is none.
    static GDPR_InitializeOnGameStart* Instance();

    void Start() override;
    /// The consent button of the settings: asks whether to review.
    void OnGDRPClicked();
    /// Yes: the popup opens with both its accept and its OK button.
    void OnGDRPSettingsYesClicked();
    void OnGDRPSettingsNoClicked();
};
