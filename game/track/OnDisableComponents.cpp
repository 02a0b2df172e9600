#include "game/track/OnDisableComponents.h"

#include "engine/ui/Widgets.h"

OnDisableComponents::OnDisableComponents() { Expose(kSetValue, &OnDisableComponents::SetValue); }

void OnDisableComponents::OnDisable() { Invoke(kSetValue, 1.0f); }

void OnDisableComponents::SetValue() {
    if (auto* image = GetComponent<eng::Image>()) image->fillAmount = 1.0f;
}
