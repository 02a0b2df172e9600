#include "content/scenes/TrackSetup.h"

#include <string>
#include <vector>

#include "content/models/ItemModels.h"
#include "content/models/SceneryModels.h"
#include "content/models/TrackModels.h"
#include "engine/FloatingOrigin.h"
#include "engine/object/GameObject.h"
#include "game/track/ObjectPoolingBounds.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/PlatformManager.h"
#include "game/track/PowerUpGenerator.h"
#include "game/track/ActiveRandomLine.h"
#include "game/track/DriftHome.h"
#include "game/track/rainbow.h"

using eng::GameObject;

namespace {
// Every member the shipped blocks can have out at once is built now, while the scene loads, so a
// run never stops to build a model mid-track; only demand beyond that (the jetpack's coin trail
// on top of a full track of coin rows) still makes members as it comes.
void ReservePoolMembers(ObjectPoolingManager& manager) {
    std::vector<BlockData> blocks;
    try {
        const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
        blocks = lib.blocks();
        blocks.push_back(lib.firstBlock());
    } catch (const BlockFileError&) {
        return; // the block manager reports the file; its pools then grow as the track asks
    }
    const auto most = MostOutAtOnce(blocks);
    const auto& fields = ObjectPoolingManager::Fields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (ObjectPooling* pool = (manager.*(fields[f].member)).Get()) pool->Reserve(most[f]);
}

void Pools() {
    GameObject& managerObj = GameObject::Create("ObjectPoolingManager");
    auto& manager = managerObj.AddComponent<ObjectPoolingManager>();
    // Pool members are placed in world space: their holders stay at the origin when the world shifts.
    managerObj.AddComponent<eng::OriginGroup>();
    const auto& fields = ObjectPoolingManager::Fields();
    const auto& contents = PoolTemplates(); // in the fields' order
    for (size_t i = 0; i < fields.size(); ++i) {
        GameObject& poolObj = GameObject::Create(fields[i].name, &managerObj.transform());
        auto& pool = poolObj.AddComponent<ObjectPooling>();
        poolObj.AddComponent<eng::OriginGroup>();
        pool.objectToPool = contents[i].templates;
        manager.*(fields[i].member) = &pool;
    }
    ReservePoolMembers(manager);
}

void Platforms() {
    GameObject& obj = GameObject::Create("PlatformManager");
    auto& pm = obj.AddComponent<PlatformManager>();
    // The ring begins a little behind the runner so the camera never looks past its start.
    pm.startPos = {0.0f, 0.0f, -20.0f};
    pm.minNoOfPlatform = kPlatformTemplateCount;
    for (int i = 0; i < kPlatformTemplateCount; ++i) pm.platform.push_back(&PlatformTemplate(i));
    pm.onRecycle = [rainbows = std::vector<rainbow*>(), drifters = std::vector<DriftHome*>()](GameObject& temp) mutable {
        if (temp.transform().root()->gameObject().GetComponent<ActiveRandomLine>())
            if (ActiveRandomLine* rows = ActiveRandomLine::Instance.Get()) rows->ActiveRandom();
        // A platform coming round to the front brings its rainbows up over the horizon. The list
        // keeps its room from one recycle to the next.
        rainbows.clear();
        temp.GetComponentsInChildren(rainbows, true);
        for (rainbow* r : rainbows) r->gameObject().SetActive(true);
        // Its clouds, gone with the wind while it was in view, are back over it.
        DriftHome::ReturnAll(temp, drifters);
    };
}

} // namespace

void BuildTrack(eng::Scene&) {
    GameObject::Create("PowerUpGenerator").AddComponent<PowerUpGenerator>();
    Pools();
    Platforms();
}
