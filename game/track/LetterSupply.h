// LetterSupply: where the track's letters come from and go back to. The day's word gives out its
// letters one at a time and takes back the ones picked up or passed; the track lays them and the
// runner takes them, without knowing whose word it is. One supply per scene at most: the word of
// the scene that is up.
#pragma once
#include "engine/object/Published.h"

namespace eng {
class GameObject;
}

class LetterSupply {
public:
    /// The next letter to lay (switched on, positioned by the caller), or nullptr for none this time.
    virtual eng::GameObject* NextLetter() = 0;
    /// Takes a letter back: one of its own is kept for its next turn, anything else is destroyed.
    virtual void TakeBack(eng::GameObject& letter) = 0;

    /// The supply in the scene, or nullptr.
    static LetterSupply* Current() { return current_.Get(); }
    /// A letter picked up or passed goes back to the supply; with none it is destroyed.
    static void HandBack(eng::GameObject& letter);

protected:
    LetterSupply() = default;
    ~LetterSupply() = default;
    /// This supply, the component `self`, gives out the scene's letters from now on, for as long
    /// as it lives.
    void Supply(const eng::Object& self) { current_.Set(*this, self); }

private:
    static inline eng::Published<LetterSupply> current_;
};
