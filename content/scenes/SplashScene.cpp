// The splash: a sunny meadow drawn in the UI (sky, two hills, a few flowers), the game's name and a
// progress bar that fills while the game gets ready.
#include "content/scenes/SplashScene.h"


#include "engine/ui/UiBuild.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Meshes.h"
#include "engine/render/Render.h"
#include "game/ui/AndroidScript.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RendererWarmUpSteps.h"
#include "game/ui/SplashScript.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;

namespace {
// Every text the player sees on this screen: the game's name as it is, the rest phrases shown in
// the player's language.
struct SplashTexts {
    const char* title = "MEADOW"; // the name, the same in every language
    const char* title2 = "RUN";
    const char* tagline = "Run, jump and roll through the flowers";
    const char* loading = "Loading...";
};

constexpr Vec4 kSky{0.53f, 0.80f, 0.96f, 1}, kSkyLow{0.95f, 0.97f, 0.85f, 0.35f};
constexpr Vec4 kHillFar{0.47f, 0.76f, 0.35f, 1}, kHillNear{0.33f, 0.66f, 0.27f, 1};
constexpr Vec4 kSun{1.0f, 0.9f, 0.45f, 1}, kCream{1.0f, 0.98f, 0.9f, 1};

void Flower(eng::Transform& parent, const char* name, Vec2 at, Vec4 petals) {
    eng::Transform& f = ui::Shape(parent, name, {0, 0}, at, {46, 46}, "circle", petals).transform();
    ui::Shape(f, "Heart", {0.5f, 0.5f}, {0, 0}, {18, 18}, "circle", {1.0f, 0.85f, 0.2f, 1});
}
// A puffy cloud: a flat base and three puffs on it.
void Cloud(eng::Transform& parent, const char* name, Vec2 at, float s) {
    eng::Transform& base = ui::Shape(parent, name, {0.0f, 1.0f}, at, Vec2(220, 56) * s, "round", kCream).transform();
    ui::Shape(base, "PuffL", {0.28f, 0.6f}, {0, 0}, Vec2(90) * s, "circle", kCream);
    ui::Shape(base, "PuffM", {0.52f, 0.75f}, {0, 0}, Vec2(120) * s, "circle", kCream);
    ui::Shape(base, "PuffR", {0.76f, 0.6f}, {0, 0}, Vec2(80) * s, "circle", kCream);
}
// A software rasteriser compiles its code for each kind of draw (textured or plain, opaque or
// see-through, one side or both, mirrored, merged, the sky, the blob shadows) the first time it
// meets it: 70 ms or more at once where the menu first shows its meadow. So the splash draws one of
// each, in a small cluster in front of its camera, hidden under its own full-screen picture, and
// the menu's first frame finds the work done. The kinds come in one a frame, so that no frame of
// the splash compiles more than a few of them either (RendererWarmUpSteps).
void RendererWarmUp() {
    GameObject& root = GameObject::Create("RendererWarmUp");
    root.transform().SetLocalPosition({0, 0, 30});
    root.AddComponent<eng::BlobShadow>();
    auto& steps = root.AddComponent<RendererWarmUpSteps>();
    const eng::MeshPtr box = eng::meshes::Box(eng::Vec3(0.5f));
    // Every procedural texture, each made and uploaded here rather than in a later scene. The first
    // textured draw costs the most by far, so it comes in the splash's first frame, which has to
    // wait for the rasteriser's start anyway.
    const char* textures[] = {"grass", "", "path", "wood", "checker", "dots", "stripes", "noise"};
    int n = 0;
    for (const char* texture : textures)
        for (const float alpha : {1.0f, 0.5f})
            for (const bool twoSided : {false, true}) {
                GameObject& group = GameObject::Create("WarmUpGroup", &root.transform());
                group.SetActive(false);
                steps.groups.push_back(&group);
                auto material = std::make_shared<eng::Material>("WarmUp", Vec4(1, 1, 1, alpha));
                material->texture = texture;
                material->twoSided = twoSided;
                // Three of each: two alike make a batch of several small meshes, which is drawn as one
                // merged instance where merging is on; the mirrored one turns its faces the other way.
                for (const float mirror : {1.0f, 1.0f, -1.0f}) {
                    GameObject& piece = GameObject::Create("WarmUpPiece", &group.transform());
                    piece.transform().SetLocalPosition({static_cast<float>(n % 8) - 4.0f, static_cast<float>(n / 8) - 6.0f, 0});
                    piece.transform().SetLocalScale({mirror, 1, 1});
                    auto& r = piece.AddComponent<eng::MeshRenderer>();
                    r.mesh = box;
                    r.sharedMaterial = material;
                    ++n;
                }
            }
}
} // namespace

void BuildSplashScene(eng::Scene&) {
    const SplashTexts text;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<eng::Camera>().clearColor = kSky;
    RendererWarmUp();

    GameObject& canvas = GameObject::Create("SplashCanvas");
    canvas.AddComponent<eng::Canvas>();
    auto& rect = canvas.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    eng::Transform& c = canvas.transform();

    ui::Panel(c, "Sky", kSky);
    ui::Shape(c, "SunGlow", {1.0f, 1.0f}, {-140, -150}, {300, 300}, "circle", kSkyLow);
    ui::Shape(c, "Sun", {1.0f, 1.0f}, {-140, -150}, {170, 170}, "circle", kSun);
    Cloud(c, "CloudA", {160, -190}, 1.0f);
    Cloud(c, "CloudB", {330, -290}, 0.7f);
    ui::Shape(c, "HillFar", {0.25f, 0.0f}, {0, 120}, {1100, 760}, "circle", kHillFar);
    ui::Shape(c, "HillNear", {0.85f, 0.0f}, {0, -60}, {1000, 900}, "circle", kHillNear);
    Flower(c, "FlowerA", {110, 170}, {1.0f, 0.55f, 0.7f, 1});
    Flower(c, "FlowerB", {230, 110}, {1.0f, 1.0f, 1.0f, 1});
    Flower(c, "FlowerC", {560, 200}, {0.7f, 0.55f, 1.0f, 1});
    Flower(c, "FlowerD", {640, 90}, {1.0f, 0.55f, 0.7f, 1});

    ui::Label(c, "Title", text.title, {0.5f, 0.68f}, {0, 60}, 120, {1.0f, 0.93f, 0.35f, 1});
    ui::Label(c, "Title2", text.title2, {0.5f, 0.68f}, {0, -70}, 120, {1, 1, 1, 1});
    Localize(ui::Label(c, "Tagline", "", {0.5f, 0.68f}, {0, -170}, 32, kCream), text.tagline);

    // The bar: a dark rounded track, the golden fill stretched by the slider, no handle.
    GameObject& bar = ui::Widget(c, "ProgressBar", {0.5f, 0.0f}, {0, 250}, {480, 40});
    auto& track = bar.AddComponent<eng::Image>();
    track.sprite = "round";
    track.color = {0.12f, 0.3f, 0.12f, 0.75f};
    GameObject& area = ui::Widget(bar.transform(), "FillArea", {0.5f, 0.5f}, {0, 0}, {468, 28});
    GameObject& fill = ui::Widget(area.transform(), "Fill", {0, 0}, {0, 0}, {0, 0});
    auto& fillImage = fill.AddComponent<eng::Image>();
    fillImage.sprite = "round";
    fillImage.color = {1.0f, 0.82f, 0.25f, 1};
    auto& slider = bar.AddComponent<eng::Slider>();
    slider.interactable = false;
    slider.fillRect = fill.GetComponent<eng::RectTransform>();
    Localize(ui::Label(c, "Loading", "", {0.5f, 0.0f}, {0, 305}, 30, kCream), text.loading);

    // The splash is the first screen: the stored language applies from here on.
    GameObject::Create("LocalizationScript").AddComponent<LocalizationScript>();

    GameObject& flow = GameObject::Create("SplashScript");
    auto& splash = flow.AddComponent<SplashScript>();
    splash.slider = &slider;
    flow.AddComponent<AndroidScript>();
}
