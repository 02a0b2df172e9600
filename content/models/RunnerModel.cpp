#include "content/models/RunnerModel.h"

#include <array>
#include <fmt/format.h>

#include "content/models/ModelKit.h"
#include "engine/render/BlobShadow.h"
#include "game/profile/WearsChosenDresses.h"

using eng::GameObject;
using eng::MaterialPtr;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {
struct Cloth {
    eng::Vec4 color;
    const char* texture;
};
// A dress's position in the table below is its number, so inserting or reordering rows changes
// what existing dress numbers mean.
struct Dress {
    Cloth top, skirt;
};
// Dresses 0-5 belong to the girl, 6-11 to the fairy.
constexpr std::array<Dress, 12> kDresses{{
    {{Rgb(230, 64, 76), ""}, {Rgb(230, 64, 76), "dots"}},        // cherry
    {{Rgb(255, 255, 255), "stripes"}, {Rgb(80, 150, 235), ""}},  // sky
    {{Rgb(120, 200, 90), ""}, {Rgb(250, 220, 90), "checker"}},   // meadow
    {{Rgb(160, 70, 180), "dots"}, {Rgb(240, 120, 190), ""}},     // berry
    {{Rgb(255, 200, 60), ""}, {Rgb(255, 140, 40), "stripes"}},   // sunny
    {{Rgb(150, 230, 200), "checker"}, {Rgb(60, 170, 150), ""}},  // mint
    {{Rgb(255, 160, 200), ""}, {Rgb(255, 110, 170), "dots"}},    // rose
    {{Rgb(200, 170, 255), "stripes"}, {Rgb(150, 110, 230), ""}}, // lilac
    {{Rgb(245, 250, 255), ""}, {Rgb(170, 220, 255), "dots"}},    // snow
    {{Rgb(255, 190, 150), "checker"}, {Rgb(255, 150, 120), ""}}, // peach
    {{Rgb(90, 170, 100), ""}, {Rgb(40, 120, 80), "stripes"}},    // forest
    {{Rgb(70, 80, 170), "dots"}, {Rgb(40, 40, 110), "dots"}},    // night
}};

// Any index but 1, negative ones included, counts as character 0, which keeps the table lookups
// built on it in range.
int CharacterOf(int characterIndex) { return characterIndex == 1 ? 1 : 0; }

// Numbers already in the character's range pass through; others are reduced to 0-5 and moved into
// it. For character 1, dress 2 becomes 6 + 2 = 8 while 8 stays 8; for character 0, dress 8 becomes
// 2.
int DressIndex(int characterIndex, int dress) {
    const int first = CharacterOf(characterIndex) * kDressesPerCharacter;
    if (dress >= first && dress < first + kDressesPerCharacter) return dress;
    // The remainder of a negative number is negative in C++, hence the added six and second
    // remainder: -1 gives -1, then 5.
    const int within = ((dress % kDressesPerCharacter) + kDressesPerCharacter) % kDressesPerCharacter;
    return first + within;
}

DressTexture TextureOf(const Cloth& c) { return {c.texture, c.color}; }

// Materials are asked for by name, so models of both characters share skin, eyes and gold. The
// hair and shoe entries stay unset until PaletteFor fills them, and the dress materials are passed
// separately because they change at run time.
struct Palette {
    MaterialPtr skin = Mat("runner.skin", Rgb(255, 214, 186));
    MaterialPtr cheek = Mat("runner.cheek", Rgb(255, 150, 160));
    MaterialPtr eye = Mat("runner.eye", Rgb(45, 32, 50));
    MaterialPtr white = Mat("runner.white", Rgb(255, 255, 255));
    MaterialPtr mouth = Mat("runner.mouth", Rgb(205, 70, 90));
    MaterialPtr gold = Mat("runner.gold", Rgb(255, 205, 60));
    MaterialPtr wing = Mat("runner.wing", Rgb(200, 235, 255));
    MaterialPtr hair, shoe;
};

Palette PaletteFor(int character) {
    Palette p;
    p.hair = character == 0 ? Mat("runner.hair.auburn", Rgb(150, 72, 38)) : Mat("runner.hair.blonde", Rgb(250, 214, 120));
    p.shoe = character == 0 ? Mat("runner.shoe.red", Rgb(200, 40, 60)) : Mat("runner.shoe.lilac", Rgb(190, 140, 230));
    return p;
}

// A limb's meshes live under one "Model" child, so a rebuild can drop exactly what it made.
GameObject* FreshModel(GameObject& character, const char* limb) {
    // The old "Model" is looked up before the new one is added, since both carry the same name and
    // a later search could hit the new one.
    eng::Transform* l = character.transform().Find(limb);
    if (!l) return nullptr;
    if (eng::Transform* old = l->Find("Model")) eng::Destroy(&old->gameObject());
    return &model::Node(l->gameObject(), "Model");
}

void BuildBody(GameObject& m, const Palette& p, const MaterialPtr& top, const MaterialPtr& skirt, bool wings) {
    Part(m, "DressTop", model::Pill(), top, {0, 0.55f, 0}, {1.7f, 1.0f, 1.25f});
    Part(m, "DressTopHem", model::Tube(), top, {0, -1.27f, 0}, {3.05f, 0.2f, 2.65f});
    Part(m, "DressSkirt", model::Spike(), skirt, {0, -0.35f, 0}, {3.0f, 1.9f, 2.6f});
    Part(m, "DressSkirtBelt", model::Tube(), skirt, {0, 0.1f, 0}, {1.78f, 0.24f, 1.32f});
    Part(m, "Collar", model::Tube(), p.white, {0, 1.45f, 0}, {0.95f, 0.12f, 0.8f});
    Part(m, "Neck", model::Tube(), p.skin, {0, 1.7f, 0}, {0.5f, 0.5f, 0.5f});
    if (!wings) return;
    // The sign mirrors position and roll together: the left upper wing sits at x -0.95 turned +28
    // degrees, the right one at 0.95 turned -28. Negative z puts them on the back.
    for (float s : {-1.0f, 1.0f}) {
        Part(m, s < 0 ? "WingUpperL" : "WingUpperR", Ball(), p.wing, {0.95f * s, 1.15f, -0.85f}, {1.6f, 2.3f, 0.14f},
             {0, 0, -28.0f * s}, false);
        Part(m, s < 0 ? "WingLowerL" : "WingLowerR", Ball(), p.wing, {0.7f * s, 0.2f, -0.8f}, {1.1f, 1.4f, 0.14f},
             {0, 0, -50.0f * s}, false);
    }
}

// The ribbon material passed in is the skirt's, so the girl's hair ribbons change along with her
// dress.
void BuildHead(GameObject& m, const Palette& p, const MaterialPtr& ribbon, bool fairy) {
    Part(m, "Face", Ball(), p.skin, {0, 0.35f, 0}, Vec3(2.0f));
    Part(m, "Nose", Ball(), p.skin, {0, 0.22f, 1.0f}, Vec3(0.16f), Vec3(0), false);
    Part(m, "Mouth", Ball(), p.mouth, {0, -0.02f, 0.95f}, {0.3f, 0.1f, 0.1f}, Vec3(0), false);
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Eye", Ball(), p.eye, {0.38f * s, 0.42f, 0.92f}, {0.28f, 0.36f, 0.15f}, Vec3(0), false);
        Part(m, "EyeShine", Ball(), p.white, {0.33f * s, 0.52f, 0.99f}, Vec3(0.1f), Vec3(0), false);
        Part(m, "Cheek", Ball(), p.cheek, {0.62f * s, 0.1f, 0.82f}, {0.35f, 0.2f, 0.1f}, Vec3(0), false);
        Part(m, "Ear", Ball(), p.skin, {0.98f * s, 0.3f, 0}, {0.3f, 0.45f, 0.3f});
    }
    // Slightly larger than the face but set back and raised, so it covers the crown and leaves the
    // features in front uncovered.
    Part(m, "HairCap", Ball(), p.hair, {0, 0.62f, -0.2f}, {2.15f, 1.95f, 2.15f});
    Part(m, "HairBack", Ball(), p.hair, {0, 0.1f, -0.55f}, {1.85f, 1.6f, 1.2f});
    Part(m, "Bangs", Ball(), p.hair, {0, 1.05f, 0.62f}, {1.7f, 0.6f, 0.9f});
    if (!fairy) {
        for (float s : {-1.0f, 1.0f}) {
            Part(m, s < 0 ? "PigtailL" : "PigtailR", Ball(), p.hair, {1.3f * s, -0.05f, -0.3f}, {0.75f, 1.35f, 0.75f},
                 {0, 0, 20.0f * s});
            Part(m, "DressSkirtRibbon", Ball(), ribbon, {1.05f * s, 0.55f, -0.25f}, Vec3(0.38f));
        }
        // The girl's head ends here; the bun, its band and the tiara below are the fairy's.
        return;
    }
    Part(m, "Bun", Ball(), p.hair, {0, 1.55f, -0.45f}, Vec3(1.0f));
    Part(m, "BunBand", eng::meshes::TorusArc(0.42f, 0.09f, 360.0f), p.gold, {0, 1.22f, -0.42f}, Vec3(1), {90, 0, 0});
    const Vec3 tips[3] = {{-0.38f, 1.42f, 0.55f}, {0, 1.55f, 0.62f}, {0.38f, 1.42f, 0.55f}};
    for (const Vec3& t : tips) Part(m, "Tiara", model::Spike(), p.gold, t, {0.18f, 0.4f, 0.18f}, {15, 0, 0}, false);
}

void BuildArm(GameObject& m, const Palette& p, const MaterialPtr& top) {
    Part(m, "DressTopSleeve", Ball(), top, {0, -0.1f, 0}, Vec3(0.85f));
    Part(m, "Arm", model::Pill(), p.skin, {0, -0.95f, 0}, {0.42f, 0.8f, 0.42f});
    Part(m, "Hand", Ball(), p.skin, {0, -1.85f, 0}, Vec3(0.5f));
}

// The hip is at 2.2 and the shoe at -2.0 below it, so the shoe's centre stands 0.2 above the
// character's origin. Changing either height lifts the feet off the ground or sinks them.
void BuildLeg(GameObject& m, const Palette& p) {
    Part(m, "Leg", model::Pill(), p.skin, {0, -0.95f, 0}, {0.45f, 0.85f, 0.45f});
    Part(m, "Sock", model::Tube(), p.white, {0, -1.65f, 0}, {0.5f, 0.35f, 0.5f});
    Part(m, "Shoe", model::SoftCube(), p.shoe, {0, -2.0f, 0.18f}, {0.62f, 0.42f, 1.0f});
}

} // namespace

// The character number is part of both material names, which keeps a dress change on one character
// from showing on the other.
std::pair<MaterialPtr, MaterialPtr> DressMaterials(int characterIndex) {
    const int who = CharacterOf(characterIndex);
    const Dress& first = kDresses[static_cast<size_t>(who * kDressesPerCharacter)];
    // Made once per process: a dress put on later stays on for every model built afterwards.
    return {Mat(fmt::format("runner.{}.dress.top", who), first.top.color, first.top.texture),
            Mat(fmt::format("runner.{}.dress.skirt", who), first.skirt.color, first.skirt.texture)};
}

dress_materials CharacterDressMaterials(int characterIndex) {
    const auto [top, skirt] = DressMaterials(characterIndex);
    return {{top, skirt}};
}

// Wraps over all twelve dresses, not one character's six: 14 gives 2 and -1 gives 11. ApplyDress
// therefore goes through DressIndex first, or the girl could end up in a fairy dress.
dresses DressTextures(int dress) {
    const int i = ((dress % kDressCount) + kDressCount) % kDressCount;
    const Dress& d = kDresses[static_cast<size_t>(i)];
    return {{TextureOf(d.top), TextureOf(d.skirt)}};
}

int WornDress(int characterIndex) {
    const int first = CharacterOf(characterIndex) * kDressesPerCharacter;
    const auto [top, skirt] = DressMaterials(characterIndex);
    for (int d = first; d < first + kDressesPerCharacter; ++d) {
        const Dress& dress = kDresses[static_cast<size_t>(d)];
        // Both halves have to match for a dress to count as worn; the lowest matching number is
        // returned.
        if (TextureOf(dress.top).ShownOn(*top) && TextureOf(dress.skirt).ShownOn(*skirt)) return d;
    }
    return first;
}

// Existing models need no rebuild, as they already draw with the two materials changed here.
// ApplyDress(1, 2) resolves to dress 8 and puts the snow pair on the fairy.
void ApplyDress(int characterIndex, int dress) {
    const dresses textures = DressTextures(DressIndex(characterIndex, dress));
    const auto [top, skirt] = DressMaterials(characterIndex);
    textures.dress[0].ApplyTo(*top);
    textures.dress[1].ApplyTo(*skirt);
}

void WearChosenDressesAtStart(GameObject& holder) {
    auto& wear = holder.AddComponent<WearsChosenDresses>();
    wear.dressesPerCharacter = kDressesPerCharacter;
    for (int d = 0; d < kDressCount; ++d) wear.dress.push_back(DressTextures(d));
    for (int c = 0; c < kRunnerCharacters; ++c) wear.playerMaterials.push_back(CharacterDressMaterials(c));
}

void BuildRunnerCharacter(GameObject& character, int characterIndex, int dress) {
    ApplyDress(characterIndex, dress);
    BuildRunnerCharacter(character, characterIndex);
}

// Rebuilding leaves the limb objects themselves in place, so their current pose survives; only the
// meshes beneath them are replaced.
void BuildRunnerCharacter(GameObject& character, int characterIndex) {
    const int who = CharacterOf(characterIndex);
    const Palette p = PaletteFor(who);
    const auto [top, skirt] = DressMaterials(who);
    if (GameObject* m = FreshModel(character, "Body")) BuildBody(*m, p, top, skirt, who == 1);
    if (GameObject* m = FreshModel(character, "Head")) BuildHead(*m, p, skirt, who == 1);
    for (const char* arm : {"ArmL", "ArmR"})
        if (GameObject* m = FreshModel(character, arm)) BuildArm(*m, p, top);
    for (const char* leg : {"LegL", "LegR"})
        if (GameObject* m = FreshModel(character, leg)) BuildLeg(*m, p);
    // The shadow belongs to the character and not to a limb's "Model", so it outlives a rebuild;
    // the check prevents a second one.
    if (!character.GetComponent<eng::BlobShadow>()) model::Shadow(character, 1.8f);
}

void AddRunnerLimbs(eng::GameObject& character) {
    model::Node(character, "Body", {0, 3.2f, 0});
    model::Node(character, "Head", {0, 5.8f, 0});
    model::Node(character, "ArmL", {-1.1f, 4.6f, 0});
    model::Node(character, "ArmR", {1.1f, 4.6f, 0});
    model::Node(character, "LegL", {-0.5f, 2.2f, 0});
    model::Node(character, "LegR", {0.5f, 2.2f, 0});
}
