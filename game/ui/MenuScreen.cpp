#include "game/ui/MenuScreen.h"

#include "game/ui/PopupAnimationController.h"
#include "game/ui/UserInterface_Manager.h"

namespace {
void ShowMainPanel(const eng::Ref<UserInterface_Manager>& menu, bool on) {
    if (UserInterface_Manager* m = menu.Get()) m->ShowMainPanel(on);
}
} // namespace

void MenuScreen::Open() {
    ShowMainPanel(menu, false);
    gameObject().SetActive(true);
}

void MenuScreen::Close() {
    if (PopupAnimationController* c = closer.Get()) {
        // The panel comes back under the popup while its clip plays, as the popup hides itself after.
        ShowMainPanel(menu, true);
        c->ReverseAnimationForPopu();
        return;
    }
    gameObject().SetActive(false);
    ShowMainPanel(menu, true);
}
