// The languages panel: nine toggles, one per language, each labelled with the language's own name
// in its own script, wired to a LocalizationScript; a title and a back button that hides the panel.
#pragma once
#include "engine/object/GameObject.h"

class LocalizationScript;

namespace ui {

/// Builds "LanguagesPanel" (switched off until a menu button opens it) under `parent`, a canvas or
/// a full-canvas widget, and sets `script`'s nine toggle fields and its `languagesText` title.
/// The toggles are named as the fields (`germmanToggle`, ...), so `click englishToggle` reaches them.
eng::GameObject& BuildLanguagesPanel(eng::Transform& parent, LocalizationScript& script);

} // namespace ui
