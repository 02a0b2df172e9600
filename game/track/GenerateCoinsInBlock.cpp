#include "game/track/GenerateCoinsInBlock.h"

#include <algorithm>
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
bool OpenCell(ItemType kind) { return PassageOf(kind) == Passage::Through; }

// Items a runner on the ground can neither jump nor roll past: the lane is shut.
bool ClosesLane(ItemType kind) { return PassageOf(kind) == Passage::Around; }

// Rows ahead of it a stairway's cell shadows.
constexpr int32_t kStairReachRows = 2;

// How many rows past the one the row runs into must leave a way out within one lane change.
constexpr int32_t kEscapeRows = 2;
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

bool GenerateCoinsInBlock::RowFits(const std::vector<ItemType>& left, const std::vector<ItemType>& centre,
                                   const std::vector<ItemType>& right, int32_t lane, int32_t p) {
    const std::vector<ItemType>* lanes[3] = {&left, &centre, &right};
    if (lane < 0 || lane > 2) return false;
    const std::vector<ItemType>& cells = *lanes[lane];
    const auto rows = static_cast<int32_t>(cells.size());
    if (p < 0 || p >= rows) return false;
    // A lane shorter than the row's (a fault in the data) reads as empty there.
    auto at = [&](int32_t l, int32_t row) {
        const std::vector<ItemType>& v = *lanes[l];
        return static_cast<size_t>(row) < v.size() ? v[static_cast<size_t>(row)] : ItemType::None;
    };

    const ItemType here = at(lane, p);
    // The arch is rolled under and the row lies beyond it; anything else would hold the coins.
    if (here != ItemType::None && !(lane == 1 && here == ItemType::FlowerArch)) return false;
    // A stairway climbs forward over the next row of its lane and half the one after: a runner
    // gone round it is not back in time for a row that starts where the stairway ends.
    for (int32_t q = std::max(0, p - kStairReachRows); q < p; ++q)
        if (at(lane, q) == ItemType::Stairs) return false;
    if (p + 1 < rows && !OpenCell(at(lane, p + 1))) return false;
    // Taking the row holds the runner in its lane to the row's end; before the two rows after
    // that, it has time for one lane change (on the unicorn at least), not two.
    for (int32_t q = p + 2; q <= p + kEscapeRows + 1 && q < rows; ++q) {
        if (!ClosesLane(at(lane, q))) continue;
        const bool out = (lane > 0 && !ClosesLane(at(lane - 1, q))) || (lane < 2 && !ClosesLane(at(lane + 1, q)));
        if (!out) return false;
    }
    return true;
}

bool GenerateCoinsInBlock::Fits(int32_t laneIndex, int32_t p) const {
    return RowFits(leftLaneItem, centerLaneItem, rightLaneItem, laneIndex, p);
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
                if (Fits(0, p)) GenerateCoins(0, p);
            } catch (const std::exception& e) {
                eng::Log::Error(e.what());
            }
            continue;
        }
        if (Fits(a, p)) GenerateCoins(a, p);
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
