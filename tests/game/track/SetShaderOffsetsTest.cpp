/*
 * Checks that SetShaderOffsets writes the GameManager's platformCurveAmount into the renderer's
 * shared material as _QOffset in its first frame, and leaves it alone when the tuning changes
 * later.
 */
#include "game/track/SetShaderOffsets.h"

#include "engine/render/Render.h"
#include "game/core/GameManager.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Vec4;

namespace {
class SetShaderOffsetsTest : public EngineTest {};
} // namespace

TEST_F(SetShaderOffsetsTest, SharedMaterialTakesTheCurveOnceInTheStartStep) {
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.SetEnabled(false); // only its tuning is wanted
    gm.platformCurveAmount = {0, -0.002f, 0, 0};

    auto mat = std::make_shared<eng::Material>("ground");
    GameObject& a = GameObject::Create("Ground A");
    a.AddComponent<eng::MeshRenderer>().sharedMaterial = mat;
    a.AddComponent<SetShaderOffsets>();
    EXPECT_FALSE(mat->HasVector("_QOffset")); // not before the start step
    Frames(1);
    EXPECT_EQ(mat->GetVector("_QOffset"), Vec4(0, -0.002f, 0, 0));

    // The new amount sits on x instead of y, so a component that copied it each frame would fail
    // the check below.
    gm.platformCurveAmount = {0.001f, 0, 0, 0};
    Frames(1);
    EXPECT_EQ(mat->GetVector("_QOffset"), Vec4(0, -0.002f, 0, 0)); // taken once, not followed
}
