// ObjectPoolingBounds: how many members each of the run's pools can have out at once on a track
// laid from a given set of blocks. The run scene grows its pools to these counts while it loads,
// so a warm run never builds a member; the long-run tests check the pools never pass them.
#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "game/track/BlockLibrary.h"
#include "game/track/ObjectPoolingManager.h"

/// Blocks whose items can be out at once: the ring's four and the one just passed, with one more
/// for items whose once-a-second reclaim has not come round yet.
inline constexpr size_t kBlocksOut = 6;

/// The most coins a coin row lays (GenerateCoinsInBlock draws 3 or 4).
inline constexpr size_t kMostCoinsInRow = 4;

/// Per pool field of ObjectPoolingManager::Fields(), in that order: the most members out at once
/// when any of `blocks` (and their mirrors) can be laid on every platform. A pool fed by cells
/// counts every cell whose kind may draw on it; one fed by coin rows counts a full row of coins
/// for every row of the block (a block has at most one coin row per row, coins or gems). The jetpack's coin trail is not counted: it comes
/// on top, during a flight, when far fewer block coins are out than the bound allows.
std::array<size_t, kPoolCount> MostOutAtOnce(std::span<const BlockData> blocks);
