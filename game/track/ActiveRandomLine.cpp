/*
 * Draws one index per shuffle, then sets each live row's active state by comparison with it,
 * skipping rows that are gone.
 */
#include "game/track/ActiveRandomLine.h"

#include "engine/base/Random.h"

void ActiveRandomLine::Awake() { Instance = this; }

void ActiveRandomLine::ActiveRandom() {
    currentDeactive = eng::Random::Range(0, static_cast<int32_t>(trainsPath.size()));
    for (size_t i = 0; i < trainsPath.size(); ++i)
        if (eng::GameObject* row = trainsPath[i].Get()) row->SetActive(static_cast<int32_t>(i) != currentDeactive);
}
