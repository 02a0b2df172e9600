// ScreenBackKey: the back key closes the menu screen it sits on. It closes in the frame's timed
// calls, after every Update: the menu's own back-key check in the same frame still sees its main
// panel hidden and opens no exit panel.
#pragma once
#include "engine/object/Behaviour.h"

class MenuScreen;

class ScreenBackKey : public eng::Behaviour {
public:
    eng::Ref<MenuScreen> screen;

    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<ScreenBackKey> kClose{"Close"};
    ScreenBackKey();
    void Update() override;
    /// Timed call: closes the screen, if it is still open.
    void Close();
};
