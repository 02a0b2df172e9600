// SplashScript: the title screen's progress bar. The bar fills in about four seconds, the title
// stays four more, then the banner goes and the main menu loads.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/time/Routine.h"
#include "engine/ui/Widgets.h"

class SplashScript : public eng::Behaviour {
public:
    /// The progress bar, 0 to 1.
    eng::Ref<eng::Slider> slider;
    /// True while the bar is still filling.
    bool AllowFill = true;

    /// Asks the advertising service for a banner.
    void Start() override;
    /// Grows the bar by a quarter of the frame time; once full, starts LoadMainMenu.
    void Update() override;
    /// Waits four seconds (scaled), hides the banner and loads "Main Menu".
    eng::Routine LoadMainMenu();
};
