#include "game/ads/HouseAdCreatives.h"

#include "engine/ui/UiBuild.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/services/App.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/AdsModel.h"
#include "game/ui/LocalizedText.h"

namespace house_ads {
namespace {

// Every text the player reads on the house ads: the games' names as they are, the rest phrases
// shown in the player's language.
constexpr CreativeText kCreatives[kCreativeCount] = {
    {"Brindlemoor", "Lanterns, mist and a moor\nfull of secrets", "Play free", "brindlemoorUrl"},
    {"Quessaway", "Sail the isles of riddles", "Set sail", "quessawayUrl"},
    {"Meadow Run", "Run, jump and collect\nacross the meadow", "Play now", ""},
};
// The entries bind to FrameText's fields by position, so their order must follow that struct.
// "{0}" is the placeholder for the seconds left and has to survive in each translation.
constexpr FrameText kFrame = {"Ad", "\u00d7", "Skip", "Close", "Reward in {0} s", "Reward earned!",
                              "Watch to the end for your reward", "PLAY"};

using eng::Vec2;
using eng::Vec4;
using ui::Shape;
using ui::Widget;

constexpr Vec4 kWhite{1, 1, 1, 1};

Vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// A strip across the whole width of `p`, from `y0` to `y1` of its height.
void Band(eng::Transform& p, std::string name, float y0, float y1, Vec4 color) {
    eng::GameObject& g = Fill(p, std::move(name));
    auto* rt = g.GetComponent<eng::RectTransform>();
    // Fill leaves sizeDelta at zero, so the anchors alone set the edges: 0.3 to 0.56 covers 26% of
    // the parent's height, whatever its size.
    rt->anchorMin = {0, y0};
    rt->anchorMax = {1, y1};
    g.AddComponent<eng::Image>().color = color;
}

void ActionButton(eng::Transform& parent, std::string name, const char* caption, Vec2 anchor, Vec2 offset, Vec2 size,
                  Vec4 color, Vec4 textColor, int creative) {
    eng::GameObject& g = Widget(parent, std::move(name), anchor, offset, size);
    auto& image = g.AddComponent<eng::Image>();
    image.sprite = "round";
    image.color = color;
    g.AddComponent<eng::Button>().AddListener([creative] {
        if (TapMeantForTheAd()) eng::UrlOpener::Open(LinkOf(creative));
    });
    Localize(Label(g.transform(), "Caption", "", {0.5f, 0.5f}, {0, 0}, size - Vec2(2 * ui::kCaptionInset, 8), size.y * 0.45f,
                   textColor),
             caption);
}

// --- Brindlemoor: a violet moor at dusk under a crescent moon, a lone lantern tower ------------
void MoorScene(eng::Transform& p) {
    const Vec4 sky = Rgb(0.22f, 0.15f, 0.36f);
    Fill(p, "Sky").AddComponent<eng::Image>().color = sky;
    Band(p, "Glow", 0.3f, 0.56f, Rgb(0.88f, 0.54f, 0.46f, 0.25f));
    Shape(p, "Moon", {0.74f, 0.86f}, {0, 0}, Vec2(170), "circle", Rgb(0.98f, 0.93f, 0.76f));
    // A smaller disc in the sky's own colour, shifted up and left, cuts the moon to a crescent. It
    // must come after the moon and share `sky`, or it shows as a disc of its own.
    Shape(p, "MoonShade", {0.74f, 0.86f}, Vec2(-45, 28), Vec2(146), "circle", sky);
    const Vec2 stars[] = {{0.12f, 0.84f}, {0.3f, 0.8f}, {0.45f, 0.9f}, {0.9f, 0.6f}, {0.56f, 0.79f}, {0.08f, 0.6f}};
    for (const Vec2 s : stars) Shape(p, "Star", s, {0, 0}, Vec2(16), "diamond", Rgb(1, 0.95f, 0.8f));
    Shape(p, "FarHill", {0.15f, 0.08f}, {0, 0}, Vec2(950), "circle", Rgb(0.42f, 0.26f, 0.5f));
    Shape(p, "MidHill", {0.95f, 0.04f}, {0, 0}, Vec2(1050), "circle", Rgb(0.34f, 0.19f, 0.43f));
    // Tower, roof and lantern share one anchor and differ by fixed offsets, so they stay together
    // when the card's proportions change.
    Shape(p, "Tower", {0.22f, 0.45f}, {0, 0}, Vec2(56, 190), "", Rgb(0.16f, 0.09f, 0.21f));
    Shape(p, "TowerRoof", {0.22f, 0.45f}, Vec2(0, 120), Vec2(96, 80), "diamond", Rgb(0.16f, 0.09f, 0.21f));
    Shape(p, "Lantern", {0.22f, 0.45f}, Vec2(0, 40), Vec2(20, 28), "round", Rgb(1.0f, 0.78f, 0.35f));
    // Anchored below the card's bottom edge, so the upper part of this large circle forms the
    // rounded foreground on which the heather is then placed.
    Shape(p, "NearHill", {0.5f, -0.28f}, {0, 0}, Vec2(1500), "circle", Rgb(0.26f, 0.13f, 0.31f));
    const Vec2 heather[] = {{0.1f, 0.2f}, {0.22f, 0.24f}, {0.36f, 0.22f}, {0.64f, 0.23f}, {0.78f, 0.21f}, {0.9f, 0.18f}};
    for (const Vec2 h : heather) {
        Shape(p, "Heather", h, {0, 0}, Vec2(34), "circle", Rgb(0.8f, 0.42f, 0.75f));
        Shape(p, "Heather", h, Vec2(22, -10), Vec2(24), "circle", Rgb(0.93f, 0.6f, 0.85f));
    }
}

// --- Quessaway: a little sailing boat between bright islands --------------------------------
void SeaScene(eng::Transform& p) {
    Fill(p, "Sky").AddComponent<eng::Image>().color = Rgb(0.46f, 0.79f, 0.93f);
    Shape(p, "Sun", {0.2f, 0.86f}, {0, 0}, Vec2(160), "circle", Rgb(1.0f, 0.86f, 0.42f));
    Shape(p, "Cloud", {0.7f, 0.86f}, {0, 0}, Vec2(180, 60), "round", Rgb(1, 1, 1, 0.9f));
    Shape(p, "Cloud", {0.64f, 0.88f}, {0, 0}, Vec2(90), "circle", Rgb(1, 1, 1, 0.9f));
    Shape(p, "Sand", {0.78f, 0.34f}, {0, 0}, Vec2(560), "circle", Rgb(0.96f, 0.86f, 0.6f));
    Shape(p, "Island", {0.78f, 0.36f}, {0, 0}, Vec2(480), "circle", Rgb(0.33f, 0.7f, 0.42f));
    Shape(p, "PalmTrunk", {0.78f, 0.52f}, {0, 0}, Vec2(18, 150), "round", Rgb(0.5f, 0.33f, 0.2f));
    Shape(p, "PalmLeaf", {0.78f, 0.52f}, Vec2(-50, 70), Vec2(120, 40), "diamond", Rgb(0.2f, 0.55f, 0.3f));
    Shape(p, "PalmLeaf", {0.78f, 0.52f}, Vec2(50, 70), Vec2(120, 40), "diamond", Rgb(0.2f, 0.55f, 0.3f));
    Shape(p, "FarIsle", {0.1f, 0.4f}, {0, 0}, Vec2(260), "circle", Rgb(0.4f, 0.62f, 0.5f));
    // Drawn after the sand and islands to hide their lower parts below 0.47 of the height, which
    // makes the full circles look like land rising from the water. The waves and the boat come
    // later and stay in front.
    Band(p, "Sea", 0.0f, 0.47f, Rgb(0.12f, 0.45f, 0.72f));
    for (int i = 0; i < 5; ++i) {
        // Rows rise from 0.08 to 0.36, below the sea's top at 0.47, while i % 3 staggers them
        // across 0.2, 0.35, 0.5, 0.2, 0.35.
        const float y = 0.08f + 0.07f * static_cast<float>(i);
        Shape(p, "Wave", {0.2f + 0.15f * static_cast<float>(i % 3), y}, {0, 0}, Vec2(140, 10), "round",
              Rgb(0.5f, 0.78f, 0.95f, 0.8f));
    }
    // The hull, mast, sail and flag hang on the same anchor; to move the boat, change all four.
    Shape(p, "Hull", {0.4f, 0.36f}, {0, 0}, Vec2(220, 56), "round", Rgb(0.62f, 0.32f, 0.2f));
    Shape(p, "Mast", {0.4f, 0.36f}, Vec2(0, 110), Vec2(10, 190), "", Rgb(0.4f, 0.22f, 0.14f));
    Shape(p, "Sail", {0.4f, 0.36f}, Vec2(-2, 120), Vec2(170, 200), "diamond", Rgb(0.99f, 0.97f, 0.92f));
    Shape(p, "Flag", {0.4f, 0.36f}, Vec2(18, 212), Vec2(36, 18), "", Rgb(0.95f, 0.35f, 0.3f));
    Shape(p, "Riddle", {0.8f, 0.22f}, {0, 0}, Vec2(110), "circle", Rgb(1.0f, 0.8f, 0.3f));
    Label(p, "RiddleMark", "?", {0.8f, 0.22f}, {0, 0}, Vec2(110), 80, Rgb(0.5f, 0.3f, 0.05f));
}

// --- Meadow Run: a flowered path running into green hills, coins along it --------------------
void MeadowScene(eng::Transform& p) {
    Fill(p, "Sky").AddComponent<eng::Image>().color = Rgb(0.56f, 0.83f, 1.0f);
    Shape(p, "Sun", {0.8f, 0.84f}, {0, 0}, Vec2(170), "circle", Rgb(1.0f, 0.9f, 0.45f));
    for (const Vec2 c : {Vec2{0.22f, 0.8f}, Vec2{0.55f, 0.88f}}) {
        Shape(p, "Cloud", c, {0, 0}, Vec2(200, 64), "round", kWhite);
        Shape(p, "Cloud", c, Vec2(-30, 24), Vec2(90), "circle", kWhite);
        Shape(p, "Cloud", c, Vec2(35, 20), Vec2(70), "circle", kWhite);
    }
    Shape(p, "Hill", {0.2f, 0.3f}, {0, 0}, Vec2(800), "circle", Rgb(0.5f, 0.8f, 0.4f));
    Shape(p, "Hill", {0.9f, 0.26f}, {0, 0}, Vec2(900), "circle", Rgb(0.42f, 0.74f, 0.34f));
    Band(p, "Meadow", 0.0f, 0.42f, Rgb(0.4f, 0.72f, 0.3f));
    // Centred on the bottom edge, the diamond shows its upper half: widest at the viewer's feet
    // and narrowing to a point 530 units up, like a path running away.
    Shape(p, "Path", {0.5f, 0.0f}, {0, 0}, Vec2(560, 1060), "diamond", Rgb(0.93f, 0.82f, 0.6f));
    const Vec2 coins[] = {{0.5f, 0.08f}, {0.5f, 0.18f}, {0.5f, 0.26f}, {0.5f, 0.33f}};
    // Each coin is three quarters of the one before (90, 67.5, about 51, about 38) and sits
    // higher, so the row seems to recede along the path.
    float size = 90;
    for (const Vec2 c : coins) {
        Shape(p, "Coin", c, {0, 0}, Vec2(size), "circle", Rgb(0.95f, 0.7f, 0.1f));
        Shape(p, "CoinFace", c, {0, 0}, Vec2(size * 0.7f), "circle", Rgb(1.0f, 0.86f, 0.3f));
        size *= 0.75f;
    }
    const Vec2 flowers[] = {{0.1f, 0.12f}, {0.2f, 0.3f}, {0.28f, 0.08f}, {0.74f, 0.1f}, {0.85f, 0.28f}, {0.92f, 0.06f}};
    const Vec4 petals[] = {Rgb(0.95f, 0.35f, 0.4f), kWhite, Rgb(0.98f, 0.6f, 0.2f)};
    for (size_t i = 0; i < std::size(flowers); ++i) {
        // Six flowers over three colours: each colour appears twice.
        Shape(p, "Flower", flowers[i], {0, 0}, Vec2(52), "circle", petals[i % 3]);
        Shape(p, "FlowerHeart", flowers[i], {0, 0}, Vec2(20), "circle", Rgb(1.0f, 0.85f, 0.2f));
    }
}

// The banner's icons: each game's emblem on a rounded square of its colour, in an 88 x 88 box.
void MoorEmblem(eng::Transform& p) {
    // Offsets count from the centre of the box, so a piece must stay within 44 units of it each
    // way; the moon, 46 wide at x = 10, reaches 33.
    Shape(p, "IconBack", {0.5f, 0.5f}, {0, 0}, {88, 88}, "round", Rgb(0.22f, 0.15f, 0.36f));
    Shape(p, "Moon", {0.5f, 0.5f}, {10, 12}, {46, 46}, "circle", Rgb(0.98f, 0.93f, 0.76f));
    // The crescent trick of MoorScene again: this colour must equal that of IconBack.
    Shape(p, "MoonShade", {0.5f, 0.5f}, {-2, 20}, {40, 40}, "circle", Rgb(0.22f, 0.15f, 0.36f));
    Shape(p, "Tower", {0.5f, 0.5f}, {-16, -14}, {14, 40}, "", Rgb(0.8f, 0.42f, 0.75f));
    Shape(p, "TowerRoof", {0.5f, 0.5f}, {-16, 10}, {24, 18}, "diamond", Rgb(0.8f, 0.42f, 0.75f));
    Shape(p, "Lantern", {0.5f, 0.5f}, {-16, -4}, {6, 8}, "round", Rgb(1.0f, 0.78f, 0.35f));
}

void SeaEmblem(eng::Transform& p) {
    Shape(p, "IconBack", {0.5f, 0.5f}, {0, 0}, {88, 88}, "round", Rgb(0.46f, 0.79f, 0.93f));
    Shape(p, "Sea", {0.5f, 0.5f}, {0, -28}, {80, 24}, "round", Rgb(0.12f, 0.45f, 0.72f));
    Shape(p, "Sail", {0.5f, 0.5f}, {0, 6}, {40, 52}, "diamond", Rgb(0.99f, 0.97f, 0.92f));
    // Drawn last to cover the sail's lower tip, which reaches down to -20, with a hull spanning
    // -25 to -11.
    Shape(p, "Hull", {0.5f, 0.5f}, {0, -18}, {52, 14}, "round", Rgb(0.62f, 0.32f, 0.2f));
}

void MeadowEmblem(eng::Transform& p) {
    Shape(p, "IconBack", {0.5f, 0.5f}, {0, 0}, {88, 88}, "round", Rgb(0.4f, 0.72f, 0.3f));
    Shape(p, "Coin", {0.5f, 0.5f}, {0, 4}, {50, 50}, "circle", Rgb(0.95f, 0.7f, 0.1f));
    Shape(p, "CoinFace", {0.5f, 0.5f}, {0, 4}, {34, 34}, "circle", Rgb(1.0f, 0.86f, 0.3f));
    Shape(p, "Flower", {0.5f, 0.5f}, {-24, -26}, {20, 20}, "circle", Rgb(0.95f, 0.35f, 0.4f));
    Shape(p, "Flower", {0.5f, 0.5f}, {26, -26}, {16, 16}, "circle", Rgb(1, 1, 1));
}

using EmblemFn = void (*)(eng::Transform&);
// A new creative needs an entry here and in kScenes: one left out would be a null pointer, which
// the builders call without a check.
constexpr EmblemFn kEmblems[kCreativeCount] = {MoorEmblem, SeaEmblem, MeadowEmblem};

using SceneFn = void (*)(eng::Transform&);
constexpr SceneFn kScenes[kCreativeCount] = {MoorScene, SeaScene, MeadowScene};
constexpr Vec4 kAccent[kCreativeCount] = {{1.0f, 0.74f, 0.32f, 1}, {0.98f, 0.42f, 0.32f, 1}, {0.98f, 0.6f, 0.12f, 1}};
constexpr Vec4 kBannerBack[kCreativeCount] = {{0.3f, 0.2f, 0.45f, 1}, {0.1f, 0.42f, 0.66f, 1}, {0.3f, 0.6f, 0.24f, 1}};

// Out of range means the first creative, not the nearest: both -1, which AdsModel holds before its
// first load, and kCreativeCount give 0.
int Clamp(int creative) { return creative < 0 || creative >= kCreativeCount ? 0 : creative; }

} // namespace

const CreativeText& Text(int creative) { return kCreatives[Clamp(creative)]; }
const FrameText& Frame() { return kFrame; }

std::string LinkOf(int creative) {
    const CreativeText& t = Text(creative);
    // Tests the key's first character, so a creative without a key needs "" and not a null
    // pointer. Such a creative links to this app's own store page, or to nothing when the prefix
    // is unset.
    if (*t.settingsUrlKey) return eng::Settings::Get(t.settingsUrlKey);
    const std::string prefix = eng::Settings::Get("rateAppUrlPrefix");
    return prefix.empty() ? std::string() : prefix + eng::App::identifier();
}

bool TapMeantForTheAd() {
    const auto* sdk = dynamic_cast<const AdsModel*>(eng::AdsSdk::Current());
    if (sdk && AdsModel::PressMeantForAdShownAt(sdk->shownAt())) return true;
    eng::Log::Info("Ads: a tap begun as the ad appeared does nothing on it");
    return false;
}

eng::GameObject& Fill(eng::Transform& parent, std::string name) {
    eng::GameObject& g = eng::GameObject::Create(std::move(name), &parent);
    auto& rt = g.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no extra size make the child match its parent and follow it
    // when it is resized.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return g;
}

eng::Text& Label(eng::Transform& parent, std::string name, std::string text, Vec2 anchor, Vec2 offset, Vec2 size,
                 float fontSize, Vec4 color, eng::TextAlign align) {
    // The text component is returned so that callers can pass it to Localize or lower its
    // minFontSize.
    auto& t = Widget(parent, std::move(name), anchor, offset, size).AddComponent<eng::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.bestFit = true; // a longer translation shrinks instead of leaving its box
    return t;
}

void BuildCard(eng::Transform& card, int creative) {
    creative = Clamp(creative);
    // The scene goes first, since its sky fills the card and would cover anything made before it.
    kScenes[creative](card);
    const CreativeText& t = kCreatives[creative];
    // Translucent and dark, to keep the white words readable on any scene. Title and tagline span
    // +90 to -108 around the shared anchor, inside the plate's 115 each way.
    Shape(card, "TitlePlate", {0.5f, 0.68f}, {0, 0}, {600, 230}, "round", Rgb(0.05f, 0.04f, 0.1f, 0.35f));
    Label(card, "AdTitle", t.title, {0.5f, 0.68f}, {0, 40}, {600, 100}, 84, kWhite);
    Localize(Label(card, "AdTagline", "", {0.5f, 0.68f}, {0, -58}, {600, 100}, 34, kWhite), t.tagline);
    ActionButton(card, "AdInstall", t.action, {0.5f, 0.0f}, {0, 150}, {440, 110}, kAccent[creative],
                 Rgb(0.12f, 0.08f, 0.05f), creative);
}

void BuildBanner(eng::Transform& strip, int creative) {
    creative = Clamp(creative);
    const CreativeText& t = kCreatives[creative];
    Fill(strip, "BannerBack").AddComponent<eng::Image>().color = kBannerBack[creative];
    // Same centre as the icon but 96 wide against 88, which leaves a pale rim of 4 units.
    Shape(strip, "IconEdge", {0.0f, 0.5f}, {62, 0}, {96, 96}, "round", Rgb(1, 1, 1, 0.85f));
    eng::GameObject& icon = Widget(strip, "Icon", {0.0f, 0.5f}, {62, 0}, {88, 88});
    kEmblems[creative](icon.transform());
    // The boxes are placed by their centres: 330 with a width of 380 starts at 140, clear of the
    // icon's rim, which ends at 110. The title's lower edge at -4 just clears the tagline's upper
    // edge at -5.
    Label(strip, "BannerTitle", t.title, {0.0f, 0.5f}, {330, 18}, {380, 44}, 36, kWhite, eng::TextAlign::Left);
    eng::Text& tagline = Label(strip, "BannerTagline", "", {0.0f, 0.5f}, {330, -22}, {380, 34}, 18,
                               Rgb(1, 1, 1, 0.85f), eng::TextAlign::Left);
    tagline.minFontSize = 12.0f; // the longest translations need it, on one line
    LocalizedText& words = Localize(tagline, t.tagline);
    words.oneLine = true; // the strip has room for one line
    // oneLine is set after Localize has already attached the phrase, so the text is refreshed to
    // take it into account.
    words.Refresh();
    // Only looks like a button: unlike ActionButton, it gets no eng::Button and no link here.
    eng::GameObject& play = Widget(strip, "BannerPlay", {1.0f, 0.5f}, {-92, 0}, {140, 62});
    auto& image = play.AddComponent<eng::Image>();
    image.sprite = "round";
    image.color = kAccent[creative];
    Localize(Label(play.transform(), "Caption", "", {0.5f, 0.5f}, {0, 0}, {140, 62}, 28, Rgb(0.12f, 0.08f, 0.05f)),
             kFrame.bannerAction);
    // Wide enough for the longest word for "Ad" ("Werbung", "Реклама").
    Shape(strip, "AdBadge", {1.0f, 1.0f}, {-36, -12}, {64, 20}, "round", Rgb(1.0f, 0.85f, 0.3f));
    // Six units narrower than its plate, which leaves 3 on either side; the lower minimum size
    // lets long words shrink to fit.
    eng::Text& badge = Label(strip, "AdBadgeText", "", {1.0f, 1.0f}, {-36, -12}, {58, 20}, 14, Rgb(0.2f, 0.15f, 0.05f));
    badge.minFontSize = 10.0f;
    Localize(badge, kFrame.adBadge);
}

} // namespace house_ads
