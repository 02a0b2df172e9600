// The living props beside the track: each is a small model with the component that moves it. All
// of them stay outside the lanes (|x| beyond the path's edge, or in the sky), so that the lanes
// hold only what the blocks lay there.
#include <cmath>
#include <memory>

#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "engine/base/Math.h"
#include "content/models/SceneryModels.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/track/ActionOnCollision.h"
#include "game/track/DriftHome.h"
#include "game/track/HammerMovement.h"
#include "game/track/SimpleTranslation.h"
#include "game/track/RotationScript.h"
#include "game/track/TranslationScript.h"
#include "game/track/balloon.h"
#include "game/track/growing_objects.h"
#include "game/track/rainbow.h"
#include "game/track/rotate.h"
#include "game/track/scaler.h"

using eng::GameObject;
using eng::MaterialPtr;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace scenery {
namespace {

MaterialPtr Wood() { return Mat("scenery.bark", Rgb(132, 88, 52), "wood"); }

// Picks one of five shared toy colours. Any integer will do, so callers pass `colour + i` or a
// rounded position without checking the range.
MaterialPtr Bright(int colour) {
    static const char* names[] = {"prop.red", "prop.yellow", "prop.blue", "prop.pink", "prop.violet"};
    static const eng::Vec4 colours[] = {Rgb(236, 56, 64), Rgb(255, 210, 50), Rgb(70, 150, 240), Rgb(255, 130, 190),
                                        Rgb(160, 100, 230)};
    // `%` keeps the sign of its left side, so a negative colour needs the second wrap: -7 % 5 is
    // -2, plus 5 is 3, which selects "prop.pink". A plain 7 gives 2, then 7, then 2 again.
    const int c = ((colour % 5) + 5) % 5;
    return Mat(names[c], colours[c]);
}

// The rainbow's arc unfolds from a sliver as it rises.
eng::AnimationClipPtr MoveUpClip() {
    // Built on the first call and shared by every rainbow afterwards. The sampler captures nothing
    // and works only through the `root` it is handed, so one clip can serve several objects.
    static const auto clip = std::make_shared<const eng::AnimationClip>(eng::AnimationClip{
        "move_up", 1.5f, false, [](GameObject& root, float t) {
            // The arc is found by name on every sample, so SkyRainbow must go on calling its node
            // "Arc"; under another name the clip would do nothing.
            if (eng::Transform* arc = root.transform().Find("Arc")) {
                const float k = std::min(t / 1.5f, 1.0f);
                // Only the height changes, from a quarter to full size, fast at first and slowing
                // towards the end. At t = 0.75, k is 0.5, the eased value 0.75 and the height 0.25
                // + 0.5625 = 0.8125. The clamp on `k` holds the height at 1 past the end.
                arc->SetLocalScale(Vec3(1.0f, 0.25f + 0.75f * (1.0f - (1.0f - k) * (1.0f - k)), 1.0f));
            }
        }});
    return clip;
}
} // namespace

void Hammer(GameObject& parent, Vec3 pos, float swingDeg) {
    GameObject& base = model::Node(parent, "Hammer", pos);
    const auto stone = Mat("prop.post", Rgb(168, 160, 150));
    Part(base, "Post", model::Tube(), stone, {0, 2.0f, 0}, {1.4f, 4.0f, 1.4f});
    Part(base, "Cap", Ball(), stone, {0, 4.0f, 0}, {1.6f, 0.8f, 1.6f}, Vec3(0), false);
    GameObject& arm = model::Node(base, "Swing", {0, 3.2f, 0});
    arm.layer = model::kHazardLayer;
    Part(arm, "Handle", model::Tube(), Wood(), {0, 0, 3.0f}, {0.45f, 6.0f, 0.45f}, {90, 0, 0});
    Part(arm, "Head", model::Tube(), Mat("prop.mallet", Rgb(150, 102, 62), "wood"), {0, 0, 6.2f}, {2.6f, 3.4f, 2.6f}, {0, 0, 90});
    for (float s : {-1.0f, 1.0f})
        Part(arm, "Band", model::Tube(), Mat("prop.iron", Rgb(90, 90, 100)), {s * 1.5f, 0, 6.2f}, {2.7f, 0.3f, 2.7f}, {0, 0, 90});
    // No volume on the head: the swing stops short of the path's edge, so nothing of the track
    // ever comes within its reach, and a body would be tested at every physics step for nothing.
    arm.AddComponent<HammerMovement>().direction = swingDeg;
}

void Windmill(GameObject& parent, Vec3 pos) {
    GameObject& w = model::Node(parent, "Windmill", pos);
    model::Shadow(w, 5.0f);
    Part(w, "Tower", model::Spike(), Mat("prop.whitewash", Rgb(246, 240, 226)), {0, 9.0f, 0}, {7.0f, 22.0f, 7.0f});
    Part(w, "Roof", model::Spike(), Mat("scenery.roof", Rgb(120, 70, 60)), {0, 17.5f, 0}, {4.2f, 4.0f, 4.2f});
    // The hub stands 2.6 in front of the tower's axis, on the -z side. It holds everything that
    // turns, so the spin never touches tower or roof.
    GameObject& hub = model::Node(w, "Sails", {0, 15.0f, -2.6f});
    auto& spin = hub.AddComponent<RotationScript>();
    spin.rotate = true;
    spin.speed = 1.2f; // 60 degrees a second at the physics rate
    Part(hub, "Hub", Ball(), Wood(), Vec3(0), Vec3(1.2f));
    const auto sail = Mat("prop.sail", Rgb(250, 246, 236), "stripes");
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f;
        // Each blade node is turned by a quarter more than the last, so spar and sail are laid out
        // just once, as if pointing straight up. The sail sits to one side of its spar, and the
        // turn carries that offset round with it.
        GameObject& blade = model::Node(hub, "Blade", Vec3(0), {0, 0, a});
        Part(blade, "Spar", model::Cube(), Wood(), {0, 4.5f, 0}, {0.3f, 9.0f, 0.3f});
        Part(blade, "Sail", model::Cube(), sail, {0.9f, 5.2f, 0}, {1.6f, 7.0f, 0.1f});
    }
}

void Pinwheel(GameObject& parent, Vec3 pos, int colour, bool inverse) {
    GameObject& p = model::Node(parent, "Pinwheel", pos);
    Part(p, "Stick", model::Tube(), Mat("item.stemGreen", Rgb(86, 172, 64)), {0, 1.6f, 0}, {0.15f, 3.2f, 0.15f});
    // The wheel is a node of its own so that the stick does not spin with it.
    GameObject& wheel = model::Node(p, "Wheel", {0, 3.3f, -0.2f});
    auto& spin = wheel.AddComponent<rotate>();
    spin.zAxis = true;
    spin.inverse = inverse;
    spin.speed = 200.0f;
    for (int i = 0; i < 4; ++i) {
        // Radians here for `cos` and `sin`; the part's own rotation further down is in degrees.
        const float a = static_cast<float>(i) * 90.0f * eng::kDeg2Rad;
        // An unturned vane points up, so 90 is taken off to aim its tip outwards: i = 0 sits on +x
        // and is turned by -90, i = 1 sits on +y and is not turned. Four consecutive colours out
        // of five never repeat within one wheel.
        Part(wheel, "Vane", model::Spike(), Bright(colour + i), {std::cos(a) * 0.55f, std::sin(a) * 0.55f, 0}, {0.6f, 1.1f, 0.12f},
             {0, 0, static_cast<float>(i) * 90.0f - 90.0f}, false);
    }
    Part(wheel, "Pin", Ball(), Mat("item.white", Rgb(255, 255, 255)), Vec3(0), Vec3(0.3f), Vec3(0), false);
}

void Butterfly(GameObject& parent, Vec3 pos, float angleDeg, int colour) {
    GameObject& b = model::Node(parent, "Butterfly", pos);
    // The mover goes on the root node, so body and wings travel together. The wings themselves do
    // not beat.
    auto& flutter = b.AddComponent<TranslationScript>();
    flutter.translate = true;
    flutter.angle = angleDeg;
    flutter.distance = 2.5f;
    flutter.speed = 4.0f;
    Part(b, "Body", model::Pill(), Mat("prop.dark", Rgb(60, 50, 60)), Vec3(0), {0.15f, 0.35f, 0.15f}, {90, 0, 0}, false);
    for (float s : {-1.0f, 1.0f}) {
        // Mirroring the roll with `s` lifts both wing tips into a shallow V; the same sign on both
        // sides would tilt the butterfly like a plank.
        Part(b, "Wing", Ball(), Bright(colour), {s * 0.45f, 0.1f, 0.1f}, {0.8f, 0.08f, 0.7f}, {0, 0, s * 25.0f}, false);
        Part(b, "Wing", Ball(), Bright(colour + 1), {s * 0.35f, 0.05f, -0.35f}, {0.55f, 0.07f, 0.45f}, {0, 0, s * 25.0f}, false);
    }
}

void Firefly(GameObject& parent, Vec3 pos, float angleDeg) {
    GameObject& f = Part(parent, "Firefly", Ball(), Mat("prop.glow", Rgb(214, 255, 160)), pos, Vec3(0.45f), Vec3(0), false);
    auto& drift = f.AddComponent<TranslationScript>();
    drift.translate = true;
    drift.angle = angleDeg;
    drift.distance = 1.5f;
    drift.speed = 3.0f;
    drift.startFromBeginning = true;
}

void BalloonBunch(GameObject& parent, Vec3 pos, float topY, float period) {
    GameObject& bunch = model::Node(parent, "Balloons", pos);
    auto& bob = bunch.AddComponent<balloon>();
    // `topY` is an absolute height, not a distance to climb, so it has to lie above the bunch's
    // starting height for the balloons to rise. The platforms start bunches at 2.8 and pass 4.0 or
    // 4.2.
    bob.yPos = topY;
    bob.time = period;
    const auto string = Mat("prop.string", Rgb(240, 240, 240));
    const Vec3 heads[] = {{0, 3.2f, 0}, {-0.9f, 2.7f, 0.3f}, {0.9f, 2.8f, -0.2f}};
    for (int i = 0; i < 3; ++i) {
        // The position along the track varies the colours from bunch to bunch. Steps of two keep
        // the three balloons different: z = 75 gives 75, 77 and 79, which wrap to red, blue and
        // violet.
        Part(bunch, "Balloon", Ball(), Bright(i * 2 + static_cast<int>(pos.z)), heads[i], {1.3f, 1.6f, 1.3f});
        // Each string is centred halfway to its head and leans 15 degrees per unit of sideways
        // offset, so all three gather near the bunch's origin. For the middle balloon the centre
        // is at 1.2 and the length 2.6, which ends at 2.5, just inside the balloon's underside at
        // 2.4.
        Part(bunch, "String", model::Tube(), string, heads[i] * 0.5f - Vec3(0, 0.4f, 0), {0.05f, heads[i].y - 0.6f, 0.05f},
             {heads[i].z * 15.0f, 0, -heads[i].x * 15.0f}, false);
    }
}

void PulsingToadstool(GameObject& parent, Vec3 pos, float s, float delay) {
    GameObject& t = model::Node(parent, "Toadstool", pos);
    t.transform().SetLocalScale(Vec3(s));
    Part(t, "Stem", model::Tube(), Mat("scenery.stalk", Rgb(238, 228, 206)), {0, 0.9f, 0}, {0.7f, 1.8f, 0.7f});
    GameObject& cap = model::Node(t, "Cap", {0, 1.9f, 0});
    Part(cap, "Dome", Ball(), Mat("prop.capGlow", Rgb(150, 110, 240), "dots"), Vec3(0), {2.4f, 1.3f, 2.4f});
    auto& pulse = cap.AddComponent<scaler>();
    pulse.xyzScale = 1.25f;
    pulse.time = 0.9f;
    pulse.delay = delay;
}

void GrowingFlower(GameObject& parent, Vec3 pos, int colour) {
    // A bed of three grows as one: one volume for the runner's reach to meet instead of three.
    GameObject& bed = model::Node(parent, "Magic Flowers", pos);
    // The reach sweeps by at speed: a deep volume is met at every physics step.
    auto& reach = bed.AddComponent<eng::BoxCollider>();
    reach.isTrigger = true;
    reach.size = {3.0f, 6.0f, 8.0f};
    reach.center = {0, 3.0f, 0};
    auto& grow = bed.AddComponent<growing_objects>();
    grow.time = 0.8f;
    const auto stem = Mat("item.stemGreen", Rgb(86, 172, 64));
    for (int f = 0; f < 3; ++f) {
        const float h = 4.0f + 1.2f * static_cast<float>(f % 2);
        GameObject& flower = model::Node(bed, "Magic Flower", {0.4f * static_cast<float>(f - 1), 0, 2.6f * static_cast<float>(f - 1)});
        Part(flower, "Stem", model::Tube(), stem, {0, h * 0.5f, 0}, {0.3f, h, 0.3f});
        for (float s : {-1.0f, 1.0f})
            Part(flower, "Leaf", Ball(), stem, {s * 0.7f, 1.6f, 0}, {1.4f, 0.25f, 0.6f}, {0, 0, -s * 25.0f}, false);
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 60.0f * eng::kDeg2Rad;
            Part(flower, "Petal", Ball(), Bright(colour + f), {std::cos(a) * 0.85f, h + 0.2f + std::sin(a) * 0.85f, -0.1f},
                 {0.9f, 0.9f, 0.3f}, Vec3(0), false);
        }
        // A pale heart: the brown-hearted sunflower is the giant that blocks a lane.
        Part(flower, "Heart", Ball(), Mat("prop.paleHeart", Rgb(252, 244, 222)), {0, h + 0.2f, -0.2f}, {0.8f, 0.8f, 0.4f}, Vec3(0),
             false);
    }
}

void SkyRainbow(GameObject& parent, Vec3 pos) {
    GameObject& r = model::Node(parent, "Sky Rainbow", pos);
    r.transform().SetLocalScale(Vec3(0.5f)); // the size it keeps after every rise
    auto& anim = r.AddComponent<eng::Animation>();
    anim.AddClip(MoveUpClip());
    auto& rise = r.AddComponent<rainbow>();
    // An absolute height again: the rainbow in the flower meadow is placed at 71 and rises to 83.
    rise.moveUpPosition = pos.y + 12.0f;
    rise.time = 4.0f;
    rise.delay = 1.5f;
    // Only the bands go under this node, because the clip stretches it. The clouds hang on the
    // root instead and keep their shape while the arc unfolds.
    GameObject& arc = model::Node(r, "Arc");
    const eng::Vec4 bands[] = {Rgb(235, 64, 64), Rgb(255, 150, 40), Rgb(255, 222, 60), Rgb(90, 200, 90), Rgb(70, 150, 240),
                               Rgb(150, 90, 220)};
    const char* names[] = {"item.rb.red", "item.rb.orange", "item.rb.yellow", "item.rb.green", "item.rb.blue", "item.rb.violet"};
    for (int i = 0; i < 6; ++i) {
        // The radii step inwards from 60 to 45. The root's half scale applies on top, so the
        // outermost band measures 30 in the parent's space.
        const float radius = 60.0f - 3.0f * static_cast<float>(i);
        Part(arc, "Band", eng::meshes::TorusArc(radius, 1.6f, 180.0f, 48, 8), Mat(names[i], bands[i]), Vec3(0), Vec3(1), Vec3(0), false);
    }
    const auto cloud = Mat("scenery.cloud", Rgb(255, 255, 255));
    // The inner clouds at 52 lie about midway between the smallest and largest radius, so they
    // cover the feet of all the bands.
    for (float s : {-1.0f, 1.0f}) {
        Part(r, "Cloud", Ball(), cloud, {s * 52.0f, 0, 0}, {22.0f, 11.0f, 14.0f}, Vec3(0), false);
        Part(r, "Cloud", Ball(), cloud, {s * 62.0f, -2.0f, 3.0f}, {14.0f, 8.0f, 10.0f}, Vec3(0), false);
    }
}

void Cave(GameObject& parent, float z0, float z1) {
    constexpr float kInside = 26.0f; // above anything that runs or jumps; flights pass over the roof
    constexpr float kHalfWidth = 15.0f;
    const float len = z1 - z0;
    const float mid = (z0 + z1) * 0.5f;
    GameObject& c = model::Node(parent, "Cave", {0, 0, mid});
    const auto rock = Mat("prop.caveRock", Rgb(128, 118, 112));
    const auto moss = Mat("scenery.moss", Rgb(98, 176, 72), "grass");
    for (float s : {-1.0f, 1.0f}) {
        Part(c, "Wall", model::SoftCube(), rock, {s * (kHalfWidth + 3.0f), kInside * 0.5f, 0}, {6.0f, kInside + 2.0f, len});
        Part(c, "Boulder", Ball(), rock, {s * (kHalfWidth + 5.5f), 3.0f, -len * 0.5f}, {7.0f, 8.0f, 6.0f});
    }
    Part(c, "Roof", model::SoftCube(), rock, {0, kInside + 2.0f, 0}, {2.0f * kHalfWidth + 12.0f, 4.0f, len + 1.0f});
    Part(c, "Moss", Ball(), moss, {0, kInside + 4.0f, 0}, {2.0f * kHalfWidth + 10.0f, 3.0f, len});
    for (float s : {-1.0f, 1.0f})
        Part(c, "Lip", Ball(), rock, {0, kInside - 0.5f, s * len * 0.5f}, {2.0f * kHalfWidth + 6.0f, 4.0f, 2.5f}, Vec3(0), false);
    GameObject& inside = model::Node(c, "Inside");
    inside.tag = "InCave";
    inside.layer = model::kPlatformLayer;
    auto& volume = inside.AddComponent<eng::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2.0f * kHalfWidth, kInside, len};
    volume.center = {0, kInside * 0.5f, 0};
}

GameObject& ToyTrain(GameObject& parent, Vec3 pos, int colour) {
    GameObject& t = model::Node(parent, "Toy Train", pos);
    const auto black = Mat("prop.dark", Rgb(60, 50, 60));
    for (int i = 0; i < 4; ++i) {
        // Cars stand 5.5 apart with bodies 4.6 long, leaving gaps of 0.9. The engine is at `pos`
        // and the wagons trail towards +z, so the train ends about 18.8 beyond `pos`; leave that
        // much room when placing one.
        const float z = static_cast<float>(i) * 5.5f;
        GameObject& car = model::Node(t, i == 0 ? "Engine" : "Wagon", {0, 0, z});
        model::Shadow(car, 2.6f);
        Part(car, "Body", model::SoftCube(), Bright(colour + i), {0, 1.9f, 0}, {3.0f, 2.4f, 4.6f});
        if (i == 0) {
            Part(car, "Cab", model::SoftCube(), Bright(colour + 2), {0, 3.8f, 1.0f}, {2.8f, 1.8f, 2.2f});
            Part(car, "Funnel", model::Tube(), black, {0, 3.8f, -1.4f}, {0.8f, 1.6f, 0.8f});
        }
        for (float x : {-1.5f, 1.5f})
            for (float dz : {-1.4f, 1.4f})
                Part(car, "Wheel", model::Tube(), black, {x, 0.6f, dz}, {1.2f, 0.3f, 1.2f}, {0, 0, 90}, false);
    }
    // The root is handed back because TrainRows keeps its address in the list of rows; through it
    // a whole train can be addressed at once.
    return t;
}

void SeedPuff(GameObject& parent, Vec3 pos) {
    // A dandelion clock: the stalk stands still and only the head swells, from a white dot half a
    // unit across to a ball of seeds that still stops short of the left lane's items.
    GameObject& plant = model::Node(parent, "Dandelion", {pos.x, 0.0f, pos.z});
    // Unlike the other props, `pos.y` here is the height of the head. The plant itself is rooted
    // at y = 0 and the stalk spans the distance between.
    Part(plant, "Stalk", model::Tube(), Mat("item.stemGreen", Rgb(86, 172, 64)), {0, pos.y * 0.5f, 0}, {0.12f, pos.y, 0.12f},
         Vec3(0), false);
    // Volume, action and seeds share this node, so when its scale changes the trigger grows with
    // the visible ball.
    GameObject& p = model::Node(plant, "Seed Puff", {0, pos.y, 0});
    auto& body = p.AddComponent<eng::SphereCollider>();
    body.isTrigger = true;
    // Those two figures correspond to head scales of 0.2 and 5, since the radius is multiplied by
    // the node's scale. Changing the radius changes how early the puff is met as well as how far
    // it reaches when swollen.
    body.radius = 1.25f; // 0.25 while small, 6.25 swollen
    p.AddComponent<ActionOnCollision>();
    const auto fluff = Mat("prop.fluff", Rgb(255, 255, 255));
    Part(p, "Fluff", Ball(), fluff, Vec3(0), Vec3(2.0f), Vec3(0), false);
    // The seeds are centred on the fluff's surface, 1 unit out, so half of each one sticks out.
    // They form a flat ring facing along z.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * eng::kDeg2Rad;
        Part(p, "Seed", Ball(), fluff, {std::cos(a) * 1.0f, std::sin(a) * 1.0f, 0}, Vec3(0.6f), Vec3(0), false);
    }
}

void DriftingCloud(GameObject& parent, Vec3 pos, float s, float speed) {
    Cloud(parent, pos, s);
    // Cloud returns nothing, so the new object is picked up as the parent's last child. This
    // relies on Cloud adding a single node directly under `parent`, as its last act there;
    // otherwise the drift would land on the wrong object.
    GameObject& cloud = parent.transform().children().back()->gameObject();
    auto& drift = cloud.AddComponent<SimpleTranslation>();
    drift.direction = {1.0f, 0.0f, 0.0f};
    drift.speed = speed;
    cloud.AddComponent<DriftHome>();
}

} // namespace scenery
