#include "content/models/LetterModels.h"

#include <array>
#include <cstdint>
#include <cctype>
#include <memory>
#include <string>

#include "content/models/ModelKit.h"
#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Meshes.h"
#include "game/track/LetterBob.h"

using eng::GameObject;
using eng::Vec3;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {

// A plain blocky face: every letter a player might meet in a word, readable at a glance.
constexpr unsigned char kFont[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
};
constexpr unsigned char kBlank[7] = {};

// The face's cells, in world units on the tile's front.
constexpr float kCell = 0.5f;
constexpr float kTileWidth = 3.6f, kTileHeight = 4.4f, kTileDepth = 0.7f;

// The raised face as one mesh: a cube per lit cell, so a letter is one part to draw, not thirty.
eng::MeshPtr FaceMesh(char letter) {
    static std::array<eng::MeshPtr, 27> made;
    const unsigned char* rows = LetterFace(letter);
    const size_t slot = rows == kBlank ? 26 : static_cast<size_t>(std::toupper(static_cast<unsigned char>(letter)) - 'A');
    if (made[slot]) return made[slot];
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = std::string("letter face ") + letter;
    const eng::MeshPtr cell = eng::meshes::Box({kCell * 0.96f, kCell * 0.96f, 0.3f});
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            if (!(rows[r] & (0x10 >> c))) continue;
            const Vec3 at{(c - 2) * kCell, (3 - r) * kCell, 0.0f};
            const auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (eng::Vertex v : cell->vertices) {
                v.position += at;
                mesh->vertices.push_back(v);
            }
            for (const uint32_t i : cell->indices) mesh->indices.push_back(base + i);
        }
    made[slot] = mesh;
    return made[slot];
}

void BuildLetter(GameObject& root, char letter) {
    root.tag = "Alphabet";
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {model::kLetterBoxWidth, model::kLetterBoxHeight, model::kLetterBoxDepth};
    box.center = {0, model::kLetterBoxCentreY, 0};
    model::Shadow(root, 1.6f);

    GameObject& looks = model::Node(root, "Model", {0, model::kLetterBoxCentreY, 0});
    looks.AddComponent<LetterBob>();
    const auto soft = model::SoftCube();
    Part(looks, "Rim", soft, Mat("letter rim", Rgb(255, 196, 40)), {0, 0, 0.1f},
         {kTileWidth + 0.5f, kTileHeight + 0.5f, kTileDepth * 0.8f});
    Part(looks, "Tile", soft, Mat("letter tile", Rgb(255, 250, 236)), {0, 0, 0}, {kTileWidth, kTileHeight, kTileDepth});
    const auto ink = Mat("letter ink", Rgb(226, 64, 120));
    Part(looks, "Face", FaceMesh(letter), ink, {0, 0, -kTileDepth * 0.5f - 0.12f}, Vec3(1), Vec3(0), false);
    model::BendWithWorld(root);
}

} // namespace

const unsigned char* LetterFace(char letter) {
    const int up = std::toupper(static_cast<unsigned char>(letter));
    return up >= 'A' && up <= 'Z' ? kFont[up - 'A'] : kBlank;
}

const eng::Prefab& LetterPickUpTemplate(char letter) {
    static std::array<std::unique_ptr<eng::Prefab>, 27> made;
    const int up = std::toupper(static_cast<unsigned char>(letter));
    const size_t slot = up >= 'A' && up <= 'Z' ? static_cast<size_t>(up - 'A') : 26;
    if (!made[slot]) {
        const char c = slot < 26 ? static_cast<char>('A' + slot) : ' ';
        made[slot] = std::make_unique<eng::Prefab>(
            eng::Prefab{std::string("letter ") + c, true, [c](GameObject& root) { BuildLetter(root, c); }});
    }
    return *made[slot];
}
