#include "content/scenes/RunnerReach.h"

#include "content/models/ModelKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"

namespace {
constexpr int kRunnerLayer = 10;
// About a second ahead at the starting pace: a nut has landed and a plant is up before the runner
// is there.
constexpr float kAhead = 50.0f;
} // namespace

void BuildRunnerReach(eng::GameObject& runner) {
    eng::GameObject& grower = model::Node(runner, "Grower", {0, 0, kAhead});
    grower.tag = "Grower";
    grower.layer = kRunnerLayer;
    auto& box = grower.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    // Wide enough to reach the props beside the far side of the path from the outer lane; deeper
    // than a physics step's travel at the boosted pace, since a body is tested where it stands.
    box.size = {60.0f, 12.0f, 8.0f};
    box.center = {0, 6.0f, 0};
    grower.AddComponent<eng::KinematicBody>();
}
