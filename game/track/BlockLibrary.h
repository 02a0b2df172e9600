// BlockLibrary: the run's block templates as read from the block file (content/data/blocks.json):
// the first block of every run and the normal blocks in three thirds of rising difficulty. The
// file is checked whole when it is read; anything malformed or inconsistent is refused with one
// message that names the file, the block and the row, so a bad edit never reaches a run.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Prefab.h"
#include "game/track/ItemType.h"

class BlockManager;

/// One block as the file describes it.
struct BlockData {
    std::string name;
    /// What the player does here, for whoever edits the file.
    std::string about;
    /// Lanes 0 (left), 1 (centre) and 2 (right), row 0 first; all of the same length.
    std::array<std::vector<ItemType>, 3> lanes;

    int32_t rows() const { return static_cast<int32_t>(lanes[0].size()); }
    /// The block as it is laid when mirrored: left and right lanes exchanged.
    BlockData Mirrored() const;
};

/// A block file that cannot be used; what() is the one line to show.
class BlockFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BlockLibrary {
public:
    static constexpr int32_t kMinRows = 2;
    static constexpr int32_t kMaxRows = 9;

    /// Reads and checks the file at `path`; throws BlockFileError.
    static BlockLibrary Load(const std::string& path);
    /// Checks `text` as the content of a file called `source` (named in messages); throws BlockFileError.
    static BlockLibrary Parse(std::string_view text, const std::string& source);
    /// Where the game's own block file lives.
    static std::string ShippedPath();

    const BlockData& firstBlock() const { return first_; }
    /// The normal blocks in the order the manager holds them: the easiest third first.
    const std::vector<BlockData>& blocks() const { return blocks_; }
    /// How many of blocks() each third holds.
    const std::array<int32_t, 3>& thirds() const { return thirds_; }

    /// The template of firstBlock(): a block object carrying a BlockScript with its lanes and,
    /// after it, the GenerateCoinsInBlock that lays its coin rows.
    const eng::Prefab& firstPrefab() const { return *prefabs_.front(); }
    /// The template of blocks()[i].
    const eng::Prefab& prefab(size_t i) const { return *prefabs_.at(i + 1); }
    /// Gives `manager` the first block and the normal blocks. The library must outlive its use.
    void FillManager(BlockManager& manager) const;

private:
    BlockData first_;
    std::vector<BlockData> blocks_;
    std::array<int32_t, 3> thirds_{};
    // Owned one by one so that the addresses handed to the manager survive moving the library.
    std::vector<std::unique_ptr<eng::Prefab>> prefabs_;

    void MakePrefabs();
};
