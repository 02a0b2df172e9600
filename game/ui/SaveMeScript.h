// SaveMeScript: sits on the save-me panel; whenever the panel opens, the in-run HUD goes away.
#pragma once
#include "engine/object/Behaviour.h"

class SaveMeScript : public eng::Behaviour {
public:
    static inline eng::Ref<SaveMeScript> Instance;

    eng::Ref<eng::GameObject> HudPanel;

    void Awake() override { Instance = this; }
    void OnEnable() override;
};
