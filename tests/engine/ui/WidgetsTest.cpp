/*
 * Drives a slider and a toggle with queued pointer events and checks their values, their visuals
 * and the callbacks they make. Each pointer helper queues one event and steps one frame, in which
 * the hook set by the fixture routes it to the widgets under the canvas. The last test uses no
 * pointer and checks how corner offsets move a rectangle. Positions are canvas units on a 720 by
 * 1280 canvas, whose centre is (360, 640).
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "tests/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::Input;
using eng::Vec2;

class WidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Passes pointer input on to the UI; the widget tests depend on it to have their queued
        // events delivered.
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
        canvas_ = &GameObject::Create("Canvas");
        canvas_->AddComponent<eng::Canvas>();
    }
    // A widget 400 wide and 40 high centred on the canvas: x from 160 to 560.
    GameObject& Widget(const char* name) {
        GameObject& g = GameObject::Create(name, &canvas_->transform());
        auto& rt = g.AddComponent<eng::RectTransform>();
        rt.sizeDelta = {400.0f, 40.0f};
        return g;
    }
    // One frame per event, so its effect is in place when the helper returns.
    static void Press(Vec2 p) { Input::QueuePointerDown(p); Frames(1); }
    static void Move(Vec2 p) { Input::QueuePointerMove(p); Frames(1); }
    static void Release(Vec2 p) { Input::QueuePointerUp(p); Frames(1); }
    GameObject* canvas_ = nullptr;
};

TEST_F(WidgetsTest, ASliderFollowsTheDragWithinItsRangeAndRoundsWholeNumbers) {
    GameObject& g = Widget("Age");
    auto& fill = GameObject::Create("Fill", &g.transform()).AddComponent<eng::RectTransform>();
    auto& s = g.AddComponent<eng::Slider>();
    s.minValue = 0;
    s.maxValue = 100;
    s.wholeNumbers = true;
    s.fillRect = &fill;
    std::vector<float> seen;
    s.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    Frames(1);

    // (360 - 160) / 400 = 0.5 of the width, so 50 on a range of 0 to 100; the fill's right anchor
    // takes the same fraction.
    Press({360.0f, 640.0f}); // the middle
    EXPECT_FLOAT_EQ(s.value(), 50.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
    Move({1000.0f, 640.0f}); // dragged past the end: held at the maximum
    EXPECT_FLOAT_EQ(s.value(), 100.0f);
    // (163 - 160) / 400 * 100 = 0.75, which rounds to 1. The height of 900 is far off the slider,
    // but the drag that began on it still counts, and letting go sets the value too.
    Release({163.0f, 900.0f}); // let go left of... 3/400 of the way: rounds to 1
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{50.0f, 100.0f, 1.0f}));
    EXPECT_TRUE(Input::PointerConsumed()) << "the game must not see a press the slider took";

    // Held to the minimum, just as a drag is.
    s.SetValueWithoutNotify(-5.0f);
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    // NaN compares false with everything and can slip through a plain clamp; the value has to stay
    // as it was.
    s.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    EXPECT_EQ(seen.size(), 3u) << "setting from code without notice, or to the same value, calls nobody";
}

TEST_F(WidgetsTest, AToggleFlipsOnAClickThatEndsOnItAndShowsItsMark) {
    GameObject& g = Widget("English");
    GameObject& mark = GameObject::Create("Check", &g.transform());
    auto& t = g.AddComponent<eng::Toggle>();
    t.graphic = &mark;
    int calls = 0;
    t.onValueChanged.push_back([&](bool) { ++calls; });
    Frames(1);
    // The mark follows the toggle's state from the first frame, before any click.
    EXPECT_FALSE(mark.activeSelf());

    Press({360.0f, 640.0f});
    Release({360.0f, 640.0f});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.activeSelf());

    Press({360.0f, 640.0f});
    Release({360.0f, 100.0f}); // dragged off before letting go: no click
    EXPECT_TRUE(t.isOn());

    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.activeSelf());
    // Only the first click notified: the press that was dragged off changed nothing, and the last
    // change asked for no notice.
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetsTest, SettingOneCornerOffsetKeepsTheOtherCornerWhereItWas) {
    eng::GameObject& g = eng::GameObject::Create("Panel");
    auto& rt = g.AddComponent<eng::RectTransform>();
    rt.anchorMin = {0.25f, 0.25f};
    rt.anchorMax = {0.75f, 0.75f};
    // Off centre and uneven, so a setter that assumed a pivot in the middle would shift the
    // opposite corner.
    rt.pivot = {0.2f, 0.7f};
    rt.anchoredPosition = {10, -20};
    rt.sizeDelta = {30, 40};
    const eng::Rect before = rt.CanvasRect();
    rt.offsetMin({-5, 6});
    const eng::Rect afterMin = rt.CanvasRect();
    EXPECT_FLOAT_EQ(afterMin.x + afterMin.w, before.x + before.w) << "the upper right corner stays";
    EXPECT_FLOAT_EQ(afterMin.y + afterMin.h, before.y + before.h);
    EXPECT_NEAR(rt.offsetMin().x, -5, 1e-4);
    EXPECT_NEAR(rt.offsetMin().y, 6, 1e-4);
    // Set after offsetMin has been changed, then offsetMin once more, so each setter also starts
    // from a rectangle the other has altered.
    rt.offsetMax({0, 0});
    rt.offsetMin({0, 0});
    const eng::Rect anchors = rt.CanvasRect();
    // The anchors alone give x = 0.25 * 720 = 180 and y = 0.25 * 1280 = 320, with half the canvas
    // each way as the size: 360 by 640.
    EXPECT_FLOAT_EQ(anchors.x, 180);
    EXPECT_FLOAT_EQ(anchors.y, 320);
    EXPECT_FLOAT_EQ(anchors.w, 360);
    EXPECT_FLOAT_EQ(anchors.h, 640) << "both offsets zero: the rectangle is its anchors'";
}

} // namespace
