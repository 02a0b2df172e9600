// The languages panel: a toggle per language the LocalizationScript offers, each labelled with the
// language's own name in its own script and wired to the script; a title and a back button that
// hides the panel. However many languages there are, their rows fit the screen.
#pragma once
#include "engine/object/GameObject.h"

class LocalizationScript;

namespace ui {

/// Builds "LanguagesPanel" (switched off until a menu button opens it) under `parent`, a canvas or
/// a full-canvas widget, and sets `script`'s toggles and its `languagesText` title. The toggles are
/// named as the languages' rows name them (`germmanToggle`, ...), so `click englishToggle` reaches them.
eng::GameObject& BuildLanguagesPanel(eng::Transform& parent, LocalizationScript& script);

} // namespace ui
