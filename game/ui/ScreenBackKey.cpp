#include "game/ui/ScreenBackKey.h"

#include "engine/input/Input.h"
#include "game/ui/MenuScreen.h"

ScreenBackKey::ScreenBackKey() { Expose(kClose, &ScreenBackKey::Close); }

void ScreenBackKey::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Back)) Invoke(kClose, 0.0f);
}

void ScreenBackKey::Close() {
    MenuScreen* s = screen.Get();
    if (s && s->gameObject().activeSelf()) s->Close();
}
