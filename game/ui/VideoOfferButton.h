// VideoOfferButton: a button that asks for a rewarded video (the revive, double coins, free coins)
// says so while its video is still on its way: greyed, its caption replaced by "Loading...", and
// not pressable, instead of a press that does nothing the player can see.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class VideoOfferButton : public eng::Behaviour {
public:
    /// Builds the loading caption over the button's own and takes the button's colour as its look
    /// when ready. Call once, after the button and its caption are built.
    static VideoOfferButton& Attach(eng::Button& button, eng::GameObject& caption);

    void OnEnable() override;
    void Update() override;
    bool loading() const { return loading_; }

private:
    void Show(bool loading);

    eng::Ref<eng::Button> button_;
    eng::Ref<eng::Image> image_;
    eng::Ref<eng::GameObject> caption_, loadingCaption_;
    eng::Vec4 readyColor_{1, 1, 1, 1};
    bool loading_ = false;
};
