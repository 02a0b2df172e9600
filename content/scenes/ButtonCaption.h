// The caption of a button made by ui::ButtonWidget, for the builders that restyle it.
#pragma once
#include "engine/ui/Widgets.h"

/// The "Caption" label of `button`. A button without one is a builder's mistake: this throws,
/// naming the button, rather than drawing a screen with a label missing.
eng::Text& CaptionOf(eng::Button& button);
