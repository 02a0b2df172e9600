/*
 * Binds the bridge's "showExitDialog" call to whatever exitDialog holds when the call arrives, so
 * a screen can set or clear the hook without registering again.
 */
#include "game/ads/DesktopNativeUtility.h"

#include "engine/base/Log.h"
#include "engine/services/NativeBridge.h"
#include "game/ads/AdsUtility.h"

void DesktopNativeUtility::Register() {
    eng::NativeBridge::RegisterStatic(AdsUtility::fullClassName, "showExitDialog", [] {
        if (exitDialog) {
            // Copied: opening the dialog may replace the hook.
            const auto open = exitDialog;
            open();
            return;
        }
        eng::Log::Info("No exit dialog is offered on this screen");
    });
}
