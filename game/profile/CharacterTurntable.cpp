#include "game/profile/CharacterTurntable.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "game/profile/PlayerSelection.h"

void CharacterTurntable::Update() {
    const PlayerSelection* s = selection.Get();
    if (!s) return;
    angles_.resize(s->_Player.size(), 0.0f);
    for (size_t i = 0; i < s->_Player.size(); ++i) {
        eng::GameObject* model = s->_Player[i].Get();
        if (!model) continue;
        const bool focused = static_cast<int>(i) == s->_currentPlayer;
        angles_[i] = focused ? angles_[i] + degreesPerSecond * eng::Time::deltaTime() : 0.0f;
        if (angles_[i] >= 360.0f) angles_[i] -= 360.0f;
        // The models are built facing away from the camera's side of the stage: 180 faces it.
        model->transform().SetLocalEulerAngles({0, 180.0f + angles_[i], 0});
    }
}
