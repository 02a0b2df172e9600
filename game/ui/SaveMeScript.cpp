/*
 * Switches the HUD off each time its own object is enabled.
 */
#include "game/ui/SaveMeScript.h"

void SaveMeScript::OnEnable() {
    if (auto* hud = HudPanel.Get()) hud->SetActive(false);
}
