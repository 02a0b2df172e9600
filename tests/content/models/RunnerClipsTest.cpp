#include "content/models/RunnerClips.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/models/ModelKit.h"
#include "content/models/RunnerModel.h"
#include "engine/anim/Animation.h"
#include "engine/render/Render.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
class RunnerClipsTest : public EngineTest {
protected:
    // The runner as the run scene makes it: the clips' root, a character with its limbs and meshes.
    void SetUp() override {
        EngineTest::SetUp();
        root_ = &GameObject::Create("playerFBX");
        for (int character = 0; character < 2; ++character) {
            GameObject& c = model::Node(*root_, character == 0 ? "Girl" : "Fairy");
            AddRunnerLimbs(c);
            BuildRunnerCharacter(c, character, 0);
            characters_.push_back(&c);
        }
    }
    static const eng::AnimationClip& Clip(const std::string& name) {
        static const auto clips = RunnerClips();
        for (const auto& c : clips)
            if (c->name == name) return *c;
        throw std::runtime_error("no clip " + name);
    }
    // Lowest point of any mesh of `c`, in world space (the runner stands at y = 0).
    static float Lowest(GameObject& c) {
        std::vector<eng::MeshRenderer*> parts;
        c.GetComponentsInChildren(parts);
        float low = 1e9f;
        for (const eng::MeshRenderer* r : parts)
            for (const eng::Vertex& v : r->mesh->vertices) low = std::min(low, r->transform().TransformPoint(v.position).y);
        return low;
    }
    GameObject* root_ = nullptr;
    std::vector<GameObject*> characters_;
};
} // namespace

// The camera sits behind and above the runner: a roll that tips the body's up axis away from it
// shows a disc, then the runner upside down and facing the camera.
TEST_F(RunnerClipsTest, RollStaysAboveTheGroundAndUprightAsTheCameraSeesIt) {
    const eng::AnimationClip& roll = Clip("roll_new_2");
    const Vec3 towardCamera = glm::normalize(Vec3(0, 14, -26));
    Clip("run_new").pose(*root_, 0.1f); // from a run, as a swipe finds it
    float lowest = 1e9f, tuckedTop = 1e9f;
    for (float t = 0.0f; t <= roll.length + 0.05f; t += 1.0f / 120.0f) {
        roll.pose(*root_, t);
        for (GameObject* c : characters_) {
            SCOPED_TRACE(c->name + " at " + std::to_string(t));
            lowest = std::min(lowest, Lowest(*c));
            EXPECT_GE(Lowest(*c), -0.02f);
            // The figure and its trunk; the head may bow, as a chin tucked to the chest does.
            for (const eng::Transform* part : {&root_->transform(), c->transform().Find("Body")}) {
                EXPECT_GT(glm::dot(part->rotation() * Vec3(0, 1, 0), towardCamera), 0.05f) << part->gameObject().name;
                EXPECT_GT((part->rotation() * Vec3(0, 0, 1)).z, 0.5f) << part->gameObject().name; // never facing the camera
            }
            const eng::Transform& head = *c->transform().Find("Head");
            tuckedTop = std::min(tuckedTop, head.TransformPoint({0, 1.6f, 0}).y);
        }
    }
    EXPECT_LT(lowest, 0.3f);    // a tuck reaches down to the ground
    EXPECT_LT(tuckedTop, 5.0f); // and curls low, well below standing height (about 7.5)

    // A lane change ends a roll early with the run clip: nothing of the tuck may stay behind.
    roll.pose(*root_, 0.3f);
    Clip("run_new").pose(*root_, 0.0f);
    EXPECT_EQ(root_->transform().localScale(), Vec3(1));
    EXPECT_EQ(root_->transform().localRotation(), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(characters_[0]->transform().Find("Head")->localRotation(), eng::Quat(1, 0, 0, 0));
}
