// The consent screens, built under a canvas by the scene that shows them: the consent and age
// popup and the consent dialog with the privacy text. Laid out for the 720 x 1280 portrait canvas.
#pragma once
#include "engine/ui/Widgets.h"

class Consent;
class GDRPPopupCallbacks;

/// What the main menu holds of the consent and age popup.
struct GdprPopupRefs {
    eng::Ref<eng::GameObject> root;      // a full-canvas holder, always active
    eng::Ref<eng::GameObject> GDPRPopup; // the popup (dimmed backdrop and card), built switched off
    eng::Ref<eng::GameObject> AccetptButton, AfterAccetpt, OkButton, AfterOk;
    eng::Ref<GDRPPopupCallbacks> callbacks; // on GDPRPopup, its PAC the popup's own closer
    eng::Ref<eng::Slider> slider;           // the age, 0 to 99
    eng::Ref<eng::Text> ageValue;           // the age shown beside the slider
};

/// What a scene holds of the consent dialog.
struct ConsentDialogRefs {
    eng::Ref<eng::GameObject> root;    // a full-canvas holder, always active
    eng::Ref<eng::GameObject> dialog;  // carries Consent; built active so that its start decides
    eng::Ref<eng::GameObject> AcceptButton, DeclineButton, PrivacyPolicyButton; // built hidden
    eng::Ref<Consent> consent;
};

/// The consent and age popup under `canvas`; the addresses come from the settings.
GdprPopupRefs BuildGdprPopup(eng::Transform& canvas);
/// The consent dialog under `canvas`; the addresses come from the settings.
ConsentDialogRefs BuildConsentDialog(eng::Transform& canvas);
