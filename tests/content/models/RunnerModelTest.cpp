#include "content/models/RunnerModel.h"

#include <fmt/format.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {
class RunnerModelTest : public EngineTest {
protected:
    // The character as the run scene makes it: bare limb objects the clips pose.
    static GameObject& Character() {
        GameObject& c = GameObject::Create("Girl");
        for (const char* limb : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) GameObject::Create(limb, &c.transform());
        return c;
    }
    static size_t Renderers(GameObject& g) {
        std::vector<eng::MeshRenderer*> r;
        g.GetComponentsInChildren(r);
        return r.size();
    }
};
} // namespace

TEST_F(RunnerModelTest, EachCharacterHasSixDressesOfItsOwnOnTwoSharedMaterials) {
    std::set<std::pair<std::string, std::string>> seen; // (top pattern + colour, skirt pattern + colour)
    for (int d = 0; d < kDressCount; ++d) {
        const dresses textures = DressTextures(d);
        ASSERT_EQ(textures.dress.size(), 2u);
        const auto key = [](const DressTexture& t) {
            return t.pattern + fmt::format("{}/{}/{}", t.tint.r, t.tint.g, t.tint.b);
        };
        EXPECT_TRUE(seen.insert({key(textures.dress[0]), key(textures.dress[1])}).second) << "dress " << d;
    }
    EXPECT_NE(DressMaterials(0).first, DressMaterials(1).first) << "each character has its own materials";
    EXPECT_EQ(CharacterDressMaterials(1).materials[1], DressMaterials(1).second);

    // A dress of the other character, or out of range, falls back within the character's own six.
    for (const auto& [character, asked, worn] : std::vector<std::tuple<int, int, int>>{{0, 7, 1}, {1, 2, 8}, {0, -1, 5}}) {
        ApplyDress(character, asked);
        EXPECT_EQ(WornDress(character), worn) << "asked " << asked;
    }
    ApplyDress(0, 0);
    ApplyDress(1, kDressesPerCharacter);
}

TEST_F(RunnerModelTest, LimbMeshesHangFromTheLimbsAndARebuildReplacesThem) {
    GameObject& c = Character();
    BuildRunnerCharacter(c, 0, 3);
    for (const char* limb : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        GameObject& l = c.transform().Find(limb)->gameObject();
        EXPECT_GT(Renderers(l), 0u) << limb;
    }
    // Legs hang down from the hip, so turning the leg swings the foot.
    GameObject& leg = c.transform().Find("LegL")->gameObject();
    leg.transform().SetLocalPosition({-0.5f, 2.2f, 0});
    const eng::Transform* shoe = leg.transform().Find("Model")->Find("Shoe");
    ASSERT_NE(shoe, nullptr);
    EXPECT_LT(shoe->position().y, 0.5f);
    leg.transform().SetLocalEulerAngles({45, 0, 0});
    EXPECT_GT(std::abs(shoe->position().z), 1.0f);

    const size_t once = Renderers(c);
    BuildRunnerCharacter(c, 0, 4);
    EXPECT_EQ(Renderers(c), once);

    // A dress goes on the character's shared materials, so a model built later (the run's) wears it too.
    ApplyDress(0, 2);
    GameObject& later = Character();
    BuildRunnerCharacter(later, 0);
    for (GameObject* g : {&c, &later}) {
        const auto* top = g->transform().Find("Body")->Find("Model")->Find("DressTop")->gameObject().GetComponent<eng::MeshRenderer>();
        EXPECT_EQ(top->sharedMaterial, DressMaterials(0).first);
        EXPECT_TRUE(DressTextures(2).dress[0].ShownOn(*top->sharedMaterial));
    }
    EXPECT_EQ(WornDress(0), 2);
    ApplyDress(0, 0); // the materials outlive the test, as they outlive a scene
}
