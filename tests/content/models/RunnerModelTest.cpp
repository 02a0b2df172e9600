#include "content/models/RunnerModel.h"

#include <set>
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

TEST_F(RunnerModelTest, EachCharacterHasSixDressesOfItsOwn) {
    std::set<eng::Material*> seen;
    for (int character : {0, 1})
        for (int d = 0; d < kDressesPerCharacter; ++d) {
            const auto [top, skirt] = DressMaterials(character, character * kDressesPerCharacter + d);
            ASSERT_TRUE(top && skirt);
            EXPECT_TRUE(seen.insert(top.get()).second);
            EXPECT_TRUE(seen.insert(skirt.get()).second);
        }
    // A dress of the other character, or out of range, falls back within the character's own six.
    EXPECT_EQ(DressMaterials(0, 7), DressMaterials(0, 1));
    EXPECT_EQ(DressMaterials(1, 2), DressMaterials(1, 8));
    EXPECT_EQ(DressMaterials(0, -1), DressMaterials(0, 5));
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
    leg.transform().localPosition = {-0.5f, 2.2f, 0};
    const eng::Transform* shoe = leg.transform().Find("Model")->Find("Shoe");
    ASSERT_NE(shoe, nullptr);
    EXPECT_LT(shoe->position().y, 0.5f);
    leg.transform().SetLocalEulerAngles({45, 0, 0});
    EXPECT_GT(std::abs(shoe->position().z), 1.0f);

    const size_t once = Renderers(c);
    BuildRunnerCharacter(c, 0, 4);
    EXPECT_EQ(Renderers(c), once);

    ApplyDress(c, 0, 2);
    const auto* top = c.transform().Find("Body")->Find("Model")->Find("DressTop")->gameObject().GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(top->sharedMaterial, DressMaterials(0, 2).first);
}
