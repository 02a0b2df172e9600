#include "game/ui/ScreenBackKey.h"

#include "engine/input/Input.h"
#include "game/ui/MenuScreen.h"

ScreenBackKey::ScreenBackKey() { Expose("Close", &ScreenBackKey::Close); }

void ScreenBackKey::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Back)) Invoke("Close", 0.0f);
}

void ScreenBackKey::Close() {
    MenuScreen* s = screen.Get();
    if (s && s->gameObject().activeSelf()) s->Close();
}
