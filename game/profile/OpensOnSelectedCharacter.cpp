#include "game/profile/OpensOnSelectedCharacter.h"

#include "engine/object/GameObject.h"
#include "game/profile/PlayerSelection.h"

void OpensOnSelectedCharacter::Start() {
    PlayerSelection* s = selection.Get();
    if (!s) return;
    const int n = static_cast<int>(s->_Player.size());
    s->_currentPlayer = StoredCharacter(n);
    for (int c = 0; c < n; ++c) {
        eng::GameObject* model = s->_Player[static_cast<size_t>(c)].Get();
        const eng::Ref<eng::GameObject>& point =
            c == s->_currentPlayer ? s->CenterPoint : c > s->_currentPlayer ? s->LeftPoint : s->RightPoint;
        if (model && point) model->transform().SetLocalPosition(point->transform().localPosition());
    }
}
