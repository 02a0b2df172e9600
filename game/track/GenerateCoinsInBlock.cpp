#include "game/track/GenerateCoinsInBlock.h"

#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/track/BlockScript.h"
#include "game/track/ObjectPoolingManager.h"

namespace {
// Two kinds in six are gems: a third of the rows.
constexpr int32_t kKinds = 6;
constexpr int32_t kLastCoinKind = 3;

// Whatever stands in the next cell meets the row's last pick-up (a row reaches 1 unit past that
// cell's item position), so only a cell the runner can cross untouched may follow a row.
bool OpenCell(ItemType kind) {
    return kind == ItemType::None || kind == ItemType::MediumTree || kind == ItemType::FlowerSmall;
}
} // namespace

void GenerateCoinsInBlock::Start() {
    // The block script sits before this component on the block, so its start step has already
    // mirrored the lanes and laid the items: the rows follow the block as it really stands.
    myBlockScript = GetComponent<BlockScript>();
    if (!myBlockScript) throw std::runtime_error("GenerateCoinsInBlock needs a BlockScript on its block");
    leftLaneItem = myBlockScript->leftLaneItem;
    centerLaneItem = myBlockScript->centerLaneItem;
    rightLaneItem = myBlockScript->rightLaneItem;
    GenerateCoins();
}

bool GenerateCoinsInBlock::RowFits(const std::vector<ItemType>& lane, int32_t p, bool centre) {
    const auto rows = static_cast<int32_t>(lane.size());
    if (p < 0 || p >= rows) return false;
    const ItemType here = lane[static_cast<size_t>(p)];
    // The arch is rolled under and the row lies beyond it; anything else would hold the coins.
    if (here != ItemType::None && !(centre && here == ItemType::FlowerArch)) return false;
    // A stairway climbs forward over the next rows of its lane.
    if (p > 0 && lane[static_cast<size_t>(p - 1)] == ItemType::Stairs) return false;
    if (p + 1 < rows && !OpenCell(lane[static_cast<size_t>(p + 1)])) return false;
    return true;
}

const std::vector<ItemType>& GenerateCoinsInBlock::Lane(int32_t laneIndex) const {
    switch (laneIndex) {
    case 0: return leftLaneItem;
    case 1: return centerLaneItem;
    case 2: return rightLaneItem;
    }
    throw std::out_of_range("no lane " + std::to_string(laneIndex));
}

void GenerateCoinsInBlock::GenerateCoins() {
    const auto rows = static_cast<int32_t>(leftLaneItem.size());
    for (int32_t p = 0; p < rows; ++p) {
        const int32_t a = eng::Random::Range(0, 3);
        const bool end = p == 0 || p == rows - 1;
        // Between the first and the last row only the left lane is offered a row, so the middle
        // of a block keeps one side for coins and leaves the others to the obstacles.
        if (!end) {
            if (a != 0) continue;
            try {
                if (RowFits(leftLaneItem, p, false)) GenerateCoins(0, p);
            } catch (const std::exception& e) {
                eng::Log::Error(e.what());
            }
            continue;
        }
        if (RowFits(Lane(a), p, a == 1)) GenerateCoins(a, p);
    }
}

void GenerateCoinsInBlock::GenerateCoins(int32_t laneIndex, int32_t positionIndex) {
    if (eng::Random::Value() < kDropChance) return;
    const float x = GameManager::instance->LaneX(laneIndex);
    const int32_t n = eng::Random::Range(3, 5);
    ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
    ObjectPooling& pool = eng::Random::Range(0, kKinds) <= kLastCoinKind ? *pools.coinPool : *pools.gemPool;
    const BlockScript& block = *myBlockScript;
    const float gap = GameManager::instance->gapBetweenCoins;
    const float z0 = transform().position().z + block.trainLength * static_cast<float>(positionIndex) + block.initialTrainGap + kRowLead;
    for (int32_t j = 0; j < n; ++j) {
        eng::Ref<eng::GameObject> item = pool.GetObject();
        // World height 0 and the lane's world x: the row lies on the track whatever the block's
        // own offset.
        item->transform().SetPosition(eng::Vec3(x, 0.0f, z0 + gap * static_cast<float>(j)));
        item->SetActive(true);
    }
}
