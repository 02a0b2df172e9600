// The scroll view's input: a drag moves the text with the finger, the wheel over it and the arrow
// keys step it, always within the text's height, and a new text starts at its top. (How tall a
// text is comes from the renderer; here the test says it.)
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "tests/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::Input;
using eng::Vec2;

class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<eng::Canvas>();
        // 400 high, centred on the 720 x 1280 canvas: y from 440 to 840; over a button that
        // would take the presses the view does not.
        GameObject& under = GameObject::Create("Under", &canvas.transform());
        under.AddComponent<eng::RectTransform>().sizeDelta = {720, 1280};
        under.AddComponent<eng::Button>().AddListener([this] { ++underClicks_; });
        GameObject& g = GameObject::Create("Policy", &canvas.transform());
        g.AddComponent<eng::RectTransform>().sizeDelta = {500, 400};
        text_ = &g.AddComponent<eng::Text>();
        text_->text = "a long policy";
        view_ = &g.AddComponent<eng::ScrollView>();
        Frames(1);
        view_->SetContentHeight(1000); // 600 to scroll
    }
    eng::Text* text_ = nullptr;
    eng::ScrollView* view_ = nullptr;
    int underClicks_ = 0;
};

TEST_F(ScrollViewTest, ADragMovesTheTextWithTheFingerAndNoPressGoesThrough) {
    Input::QueuePointerDown({360, 500});
    Frames(1);
    Input::QueuePointerMove({360, 650});
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 150.0f) << "dragged up 150: the text follows, further down";
    Input::QueuePointerMove({360, 1200});
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 600.0f) << "never past the end";
    Input::QueuePointerUp({360, 1000});
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 400.0f);
    EXPECT_EQ(underClicks_, 0);
    Input::QueuePointerDown({360, 600});
    Frames(1);
    Input::QueuePointerUp({360, 0}); // out of the view: the drag still counts, and ends
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 0.0f) << "never before the start";
}

TEST_F(ScrollViewTest, TheWheelOverTheViewAndTheArrowKeysStepIt) {
    Input::QueueWheel(-2, {360, 640}); // towards the player: further down
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 2 * view_->wheelStep);
    Input::QueueWheel(-2, {360, 100}); // not over the view
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 2 * view_->wheelStep);
    Input::QueueKeyDown(eng::Key::Down);
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 2 * view_->wheelStep + view_->keyStep);
    Input::QueueKeyDown(eng::Key::Up);
    Input::QueueKeyDown(eng::Key::Up);
    Frames(1); // both in one frame count once, as any key does
    EXPECT_FLOAT_EQ(view_->offset(), 2 * view_->wheelStep);
    view_->takesKeys = false;
    Input::QueueKeyDown(eng::Key::Down);
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 2 * view_->wheelStep);
    Input::QueueWheel(1000, {360, 640});
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 0.0f);
}

TEST_F(ScrollViewTest, ANewTextStartsAtItsTopAndAShortOneDoesNotScroll) {
    view_->SetOffset(300);
    text_->text = "another policy";
    Frames(1);
    EXPECT_FLOAT_EQ(view_->offset(), 0.0f);
    view_->SetContentHeight(250); // shorter than the view
    view_->ScrollBy(100);
    EXPECT_FLOAT_EQ(view_->offset(), 0.0f);
    EXPECT_FLOAT_EQ(view_->maxOffset(), 0.0f);
    view_->SetContentHeight(700);
    view_->SetOffset(250);
    view_->SetContentHeight(500); // the text got shorter: the offset follows its end
    EXPECT_FLOAT_EQ(view_->offset(), 100.0f);
}

} // namespace
