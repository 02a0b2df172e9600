/*
 * Finishes the run scene's wiring by finding its objects by name and adding to them. The runner
 * gets the collision detector, the sound manager gets a bump source, and each platform placement
 * is made to call the block manager. A scene object that is required but absent throws, while a
 * block file that fails to load costs only the blocks.
 */
#include "content/scenes/RunCollisions.h"

#include <memory>
#include <stdexcept>

#include "content/audio/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockLibrary.h"
#include "game/track/BlockManager.h"
#include "game/track/PlatformManager.h"
#include "game/ui/SoundFxManager.h"

using eng::GameObject;

namespace {
// A missing object and a missing component end alike, in an exception that names the object, so
// callers use the reference unchecked.
template <class T> T& Needed(const char* objectName) {
    GameObject* g = GameObject::Find(objectName);
    T* c = g ? g->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(std::string("the run scene has no ") + objectName + " to wire the track to");
    return *c;
}
} // namespace

void BuildBlockManager(const std::string& path) {
    auto& manager = GameObject::Create("BlockManager").AddComponent<BlockManager>();
    std::shared_ptr<const BlockLibrary> library;
    try {
        library = std::make_shared<const BlockLibrary>(BlockLibrary::Load(path));
    } catch (const BlockFileError& e) {
        // Returns before `onPlaced` is set: the BlockManager object stays in the scene, but no
        // placement calls it.
        eng::Log::Errorf("{}; the track is laid without blocks", e.what());
        return;
    }
    // Filled before the hook is set, so the first placement already finds its templates.
    library->FillManager(manager);
    // The library owns the templates the manager points at, so the placements keep it alive.
    Needed<PlatformManager>("PlatformManager").onPlaced = [library, blocks = eng::Ref<BlockManager>(&manager)](GameObject& platform) {
        // The manager is held by Ref, so a placement after it is destroyed lays nothing.
        if (!blocks) return;
        blocks->GenerateBlock(platform);
    };
}

void BuildRunCollisions(eng::Scene&) {
    GameObject* runner = GameObject::Find("Player");
    // Checking for PlayerScript here lets the rainbow lookup below use it without a test.
    if (!runner || !runner->GetComponent<PlayerScript>()) throw std::runtime_error("the run scene has no runner to wire");
    runner->AddComponent<PlayerCollisionDetector>();
    // The rainbow is placed where a pick-up stood, in the track's own space, so it stands apart
    // from the runner rather than running along with her.
    if (GameObject* bow = runner->GetComponent<PlayerScript>()->rainBow.Get()) bow->transform().SetParent(nullptr, true);

    auto& sfx = Needed<SoundFxManager>("SoundFxManager");
    GameObject& bump = GameObject::Create("bumpSound", &sfx.transform());
    auto& source = bump.AddComponent<eng::AudioSource>();
    source.clip = SoundBank::Get().bump;
    sfx.bumpSound = &source;

    BuildBlockManager(BlockLibrary::ShippedPath());
}
