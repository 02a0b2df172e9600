#include "game/track/PowerUpGenerator.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"

namespace {
// Three attempts in ten place nothing, so power-ups stay a treat rather than a fixture.
constexpr int kEmptyAttemptsInTen = 3;
} // namespace

PowerUpGenerator::PowerUpGenerator() { Expose(kGeneratePowerUp, &PowerUpGenerator::GeneratePowerUp); }

void PowerUpGenerator::Awake() {
    instance = this;
    InvokeRepeating(kGeneratePowerUp, 0.0f, kGatePeriod);
}

void PowerUpGenerator::GeneratePowerUp() {
    isPowerOnScreen = false;
    eng::Log::Info("Generate Power Up");
}

PowerUpGenerator::Pose PowerUpGenerator::PoseFor(const std::string& name) {
    // Ten units back from the point, in the runner's reach; the magnet is modelled lying down and
    // the wings facing away, so both are turned to face the runner.
    if (name.find("magnet") != std::string::npos) return {{0.0f, 2.5f, -10.0f}, {90.0f, 0.0f, 0.0f}};
    if (name.find("butterfly") != std::string::npos) return {{0.0f, 2.5f, -10.0f}, {32.0f, -180.0f, 0.0f}};
    if (name.find("nicorn") != std::string::npos) return {{0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 0.0f}};
    return {{0.0f, 2.5f, -10.0f}, {0.0f, 0.0f, 0.0f}};
}

void PowerUpGenerator::GenerateRandomPower(eng::Vec3 pos) {
    if (isPowerOnScreen) return;
    isPowerOnScreen = true;
    const float x = GameManager::instance->LaneX(1);
    if (eng::Random::Range(0, 10) < kEmptyAttemptsInTen) return;
    if (powerUps.empty()) {
        eng::Log::Warning("PowerUpGenerator: no power-up templates to place");
        return;
    }
    const eng::Prefab* chosen = powerUps[static_cast<size_t>(eng::Random::Range(0, static_cast<int32_t>(powerUps.size())))];
    if (!chosen) return;
    const Pose pose = PoseFor(chosen->name);
    Place(*chosen, eng::Vec3(x, pos.y, pos.z) + pose.offset, eng::QuatFromEuler(pose.eulerDegrees));
}

namespace {
// Tree order; the components of a copy restart in the order a new copy's would queue.
void RestartTree(eng::GameObject& g) {
    for (const auto& c : g.components()) c->RestartNextFrame();
    for (eng::Transform* child : g.transform().children()) RestartTree(child->gameObject());
}
void CancelTree(eng::GameObject& g) {
    for (const auto& c : g.components()) c->CancelInvoke();
    for (eng::Transform* child : g.transform().children()) CancelTree(child->gameObject());
}
} // namespace

void PowerUpGenerator::Reserve(size_t perKind) {
    std::erase_if(spare_, [](const Copy& c) { return !c.root; });
    spare_.reserve(spare_.size() + powerUps.size() * perKind);
    placed_.reserve(powerUps.size() * perKind);
    // Built under a holder that is switched off, nothing of a copy wakes while it is made; each is
    // switched off itself and stands at the scene's top, where a copy made at placement would.
    eng::GameObject& holder = eng::GameObject::Create("Reserve");
    holder.SetActive(false);
    for (const eng::Prefab* kind : powerUps) {
        if (!kind) continue;
        size_t have = static_cast<size_t>(std::count_if(spare_.begin(), spare_.end(), [&](const Copy& c) { return c.from == kind; }));
        for (; have < perKind; ++have) {
            eng::GameObject& made = eng::Instantiate(*kind, eng::Vec3(0.0f), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f), &holder.transform());
            made.SetActive(false);
            made.transform().SetParent(nullptr, false);
            spare_.push_back({kind, &made});
        }
    }
    eng::GameObject::Destroy(&holder);
}

size_t PowerUpGenerator::spareCount() const {
    return static_cast<size_t>(std::count_if(spare_.begin(), spare_.end(), [](const Copy& c) { return static_cast<bool>(c.root); }));
}

void PowerUpGenerator::Place(const eng::Prefab& chosen, eng::Vec3 at, eng::Quat rotation) {
    // A copy something else destroyed (a scene's end, a test) is no longer out, nor waiting.
    std::erase_if(placed_, [](const Copy& c) { return !c.root; });
    std::erase_if(spare_, [](const Copy& c) { return !c.root; });
    for (size_t i = 0; i < spare_.size(); ++i) {
        if (spare_[i].from != &chosen) continue;
        const Copy copy = spare_[i];
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
        eng::GameObject* root = copy.root.Get();
        root->transform().SetPosition(at);
        root->transform().SetRotation(rotation);
        // Switched off, each component is only marked to start again; switching the copy on runs
        // OnEnable and queues the starts, as making a new copy does.
        RestartTree(*root);
        root->SetActive(true);
        placed_.push_back(copy);
        return;
    }
    eng::GameObject& made = eng::Instantiate(chosen, at, rotation);
    placed_.push_back({&chosen, &made});
}

bool PowerUpGenerator::TakeBack(eng::GameObject& root) {
    for (size_t i = 0; i < placed_.size(); ++i) {
        eng::GameObject* g = placed_[i].root.Get();
        if (g != &root) continue;
        // Switched off first, as a destroyed one would be; its once-a-second check goes with it.
        root.SetActive(false);
        CancelTree(root);
        spare_.push_back(placed_[i]);
        placed_.erase(placed_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void PowerUpGenerator::HandBack(eng::GameObject& root) {
    if (PowerUpGenerator* gen = instance.Get())
        if (gen->TakeBack(root)) return;
    eng::Destroy(&root);
}
