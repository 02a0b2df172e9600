#include "game/track/LetterSupply.h"

#include "engine/object/GameObject.h"

void LetterSupply::HandBack(eng::GameObject& letter) {
    if (LetterSupply* supply = Current()) supply->TakeBack(letter);
    else eng::Destroy(&letter);
}
