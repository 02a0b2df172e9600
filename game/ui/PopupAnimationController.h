// PopupAnimationController: closes a popup with its "PopupClose" clip and, when the clip is over,
// hides it with its rectangle reset for the next opening.
#pragma once
#include "engine/anim/Animation.h"
#include "engine/object/Behaviour.h"

class PopupAnimationController : public eng::Behaviour {
public:
    /// Hide the popup's parent instead of the popup itself.
    bool _parentDeactive = false;
    /// Size adjustments on closing for the consent popups and the statistics popup.
    bool GDRP = false;
    bool GDRP1 = false;
    bool statPopup = false;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PopupAnimationController> kDisablePopup{"DisablePopup"};

    PopupAnimationController();
    /// Plays "PopupClose" and hides the popup 0.5 s later.
    void ReverseAnimationForPopu();
    /// Resets the rectangle and hides the popup (or its parent).
    void DisablePopup();

    /// The popup's closing clip: it shrinks to 60 % and fades out over 0.5 s. Shared by every popup.
    static eng::AnimationClipPtr PopupCloseClip();
};
