// Which legs hide on the unicorn: those of the character the run switched on.
#include "game/core/RiderLegs.h"

#include "engine/object/GameObject.h"
#include "game/core/PlayerScript.h"
#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {

class RiderLegsTest : public EngineTest {
protected:
    /// A runner (its script switched off) whose model holds one character per entry of `on`.
    static PlayerScript& Runner(std::initializer_list<bool> on) {
        GameObject& player = GameObject::Create("Player");
        auto& runner = player.AddComponent<PlayerScript>();
        runner.SetEnabled(false);
        GameObject& fbx = GameObject::Create("PlayerFBX", &player.transform());
        runner.playerFBX = &fbx;
        int i = 0;
        for (bool active : on) {
            GameObject& character = GameObject::Create("Character" + std::to_string(i++), &fbx.transform());
            GameObject::Create("LegL", &character.transform());
            GameObject::Create("LegR", &character.transform());
            character.SetActive(active);
        }
        return runner;
    }
    static GameObject* Leg(PlayerScript& runner, int character, const char* leg) {
        eng::Transform* c = runner.playerFBX->transform().Find("Character" + std::to_string(character));
        eng::Transform* l = c ? c->Find(leg) : nullptr;
        return l ? &l->gameObject() : nullptr;
    }
};

TEST_F(RiderLegsTest, TheLegsAreThoseOfTheCharacterSwitchedOnAndNoneWithoutOne) {
    struct Case {
        const char* what;
        std::initializer_list<bool> on;
        int rider; // -1: none
    };
    const Case cases[] = {{"the first runs", {true, false}, 0},
                          {"the second runs", {false, true}, 1},
                          {"none switched on", {false, false}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerScript& runner = Runner(c.on);
        runner.gameObject().AddComponent<RiderLegs>();
        Frames(1);
        if (c.rider < 0) {
            EXPECT_FALSE(runner.playerBody1);
            EXPECT_FALSE(runner.playerBody2);
        } else {
            EXPECT_EQ(runner.playerBody1.Get(), Leg(runner, c.rider, "LegL"));
            EXPECT_EQ(runner.playerBody2.Get(), Leg(runner, c.rider, "LegR"));
        }
        eng::Destroy(&runner.gameObject());
        Frames(1);
    }
}

} // namespace
