// MenuScreen: a screen or popup of the main menu that takes the main panel's place while it is
// open. Opening hides the main panel and shows the screen; closing brings the panel back, the
// popup leaving through its closing clip when it has one. Buttons call Open and Close.
#pragma once
#include "engine/object/Behaviour.h"

class PopupAnimationController;
class UserInterface_Manager;

class MenuScreen : public eng::Behaviour {
public:
    eng::Ref<UserInterface_Manager> menu;
    /// The popup's closing clip (on its card); none: the screen is switched off at once.
    eng::Ref<PopupAnimationController> closer;

    /// The main panel goes, this screen comes.
    void Open();
    /// This screen goes (or starts its closing clip), the main panel comes back.
    void Close();
};
