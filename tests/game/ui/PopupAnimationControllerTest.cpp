// Popups that close with their clip, and 3D objects that take a press like a button.
#include "game/ui/PopupAnimationController.h"

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Render.h"
#include "game/ui/MyButtonScript.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

// Builds small popups by hand and checks how their controller closes them, both directly through
// DisablePopup and through the close clip that ends in it. A layer holds the popup, because the
// controller's flags decide whether the popup or its parent is switched off and what size the
// rectangle is left with. Further down, a second fixture puts a 3D box before a camera and presses
// the screen to follow a click from the pointer to a method called by name after a delay.
class PopupAnimationControllerTest : public MenuTest {
protected:
    // Borrowed pointers into the scene; they are good until the layer is destroyed, which takes
    // the popup with it.
    struct Popup {
        eng::GameObject* parent;
        eng::GameObject* popup;
        eng::RectTransform* rect;
        PopupAnimationController* pac;
    };
    static Popup Make() {
        eng::GameObject& parent = eng::GameObject::Create("Layer");
        parent.AddComponent<eng::RectTransform>();
        eng::GameObject& popup = eng::GameObject::Create("Popup", &parent.transform());
        auto& rect = popup.AddComponent<eng::RectTransform>();
        // Anchored position and size start away from zero, so a reset that did nothing would show.
        rect.anchorMin = {0.1f, 0.2f};
        rect.anchorMax = {0.9f, 0.8f};
        rect.anchoredPosition = {12, -30};
        rect.sizeDelta = {40, 60};
        popup.AddComponent<eng::CanvasGroup>();
        popup.AddComponent<eng::Animation>().AddClip(PopupAnimationController::PopupCloseClip());
        return {&parent, &popup, &rect, &popup.AddComponent<PopupAnimationController>()};
    }
};

TEST_F(PopupAnimationControllerTest, DisablePopupResetsTheRectangleAndHidesThePopupOrItsParent) {
    struct Case {
        bool parentDeactive, statPopup, gdrp, gdrp1;
        eng::Vec2 size;
        bool parentHidden;
    };
    // The columns are the four flags, the size expected afterwards, and whether the parent is the
    // one hidden. The flags are weighed in column order, so with all three size flags set the
    // result is 520 by 788, the size that belongs to GDRP1.
    const Case cases[] = {
        {false, false, false, false, {0, 0}, false},
        {false, true, false, false, {0, 0}, false},
        {false, false, true, true, {0, 0}, false},   // the size flags only matter for a parent popup
        {true, false, false, false, {0, 0}, true},
        {true, true, false, false, {677, 1129}, true},
        {true, false, true, false, {520, 418}, true},
        {true, false, false, true, {520, 788}, true},
        {true, true, true, true, {520, 788}, true},  // the last true flag wins
    };
    for (const Case& c : cases) {
        Popup p = Make();
        p.pac->_parentDeactive = c.parentDeactive;
        p.pac->statPopup = c.statPopup;
        p.pac->GDRP = c.gdrp;
        p.pac->GDRP1 = c.gdrp1;
        Frames(1);
        p.pac->DisablePopup();
        const std::string what = ::testing::PrintToString(std::vector<bool>{c.parentDeactive, c.statPopup, c.gdrp, c.gdrp1});
        EXPECT_EQ(p.parent->activeSelf(), !c.parentHidden) << what;
        // activeSelf is an object's own switch, so the popup still counts as active beneath a
        // hidden parent.
        EXPECT_EQ(p.popup->activeSelf(), c.parentHidden) << what << ": only one of the two is hidden";
        EXPECT_EQ(p.rect->sizeDelta, c.size) << what;
        // Offsets are compared just for rows that expect size zero; with a fixed size the two
        // corners cannot both lie on their anchors.
        if (!c.parentDeactive || c.size == eng::Vec2(0)) {
            EXPECT_EQ(p.rect->offsetMin(), eng::Vec2(0)) << what;
            EXPECT_EQ(p.rect->offsetMax(), eng::Vec2(0)) << what;
        }
        eng::GameObject::Destroy(p.parent);
    }
}

TEST_F(PopupAnimationControllerTest, TheCloseClipShrinksAndFadesThePopupForHalfASecondThenHidesIt) {
    Popup p = Make();
    p.pac->_parentDeactive = true;
    Frames(1);
    // Measured before the clip starts, as the yardstick for the shrinking rectangle.
    const eng::Rect open = p.rect->CanvasRect();
    p.pac->ReverseAnimationForPopu();
    EXPECT_TRUE(p.popup->GetComponent<eng::Animation>()->IsPlaying("PopupClose"));
    // 0.3 s falls inside the half-second clip, where size and alpha are between their ends. The
    // further 0.22 s makes 0.52 s, just past the end, when the parent must be gone.
    Advance(0.3);
    const eng::Rect closing = p.rect->CanvasRect();
    EXPECT_LT(closing.w, open.w);
    EXPECT_LT(closing.h, open.h);
    EXPECT_NEAR(closing.center().x, open.center().x, 0.01f) << "it shrinks about its centre";
    const float alpha = p.popup->GetComponent<eng::CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_TRUE(p.parent->activeSelf());
    Advance(0.22);
    EXPECT_FALSE(p.parent->activeSelf());
    // Opened again, it is whole: the clip's last pose does not come back with it.
    p.parent->SetActive(true);
    // Two frames give a clip that was still applied the chance to write its last pose again, which
    // would show as a small, faded popup.
    Frames(2);
    EXPECT_EQ(p.popup->transform().localScale(), eng::Vec3(1));
    EXPECT_EQ(p.popup->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(PopupAnimationControllerTest, AScaledWidgetShrinksItsChildrenWithIt) {
    eng::GameObject& parent = eng::GameObject::Create("Card");
    auto& pr = parent.AddComponent<eng::RectTransform>();
    pr.sizeDelta = {400, 200};
    eng::GameObject& child = eng::GameObject::Create("Button", &parent.transform());
    auto& cr = child.AddComponent<eng::RectTransform>();
    cr.anchoredPosition = {100, 0};
    cr.sizeDelta = {80, 40};
    parent.transform().SetLocalScale({0.5f, 0.5f, 1});
    // The card's scale of 0.5 acts on the child's size and on its distance from the card: 80 by 40
    // becomes 40 by 20, and an offset of 100 becomes 50 to the right of the canvas centre at 360,
    // 640.
    const eng::Rect r = cr.CanvasRect();
    EXPECT_FLOAT_EQ(r.w, 40);
    EXPECT_FLOAT_EQ(r.h, 20);
    EXPECT_FLOAT_EQ(r.center().x, 360 + 50);
    EXPECT_FLOAT_EQ(r.center().y, 640);
    EXPECT_FLOAT_EQ(cr.CanvasScale(), 0.5f);
}

// A 3D object's press: the script to call, by name, 0.2 s after its click.
class Waver : public eng::Behaviour {
public:
    static constexpr eng::CallName<Waver> kWave{"Wave"};
    Waver() { Expose(kWave, &Waver::Wave); }
    void Wave() { ++waves; }
    int waves = 0;
};

class MyButtonScriptTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        eng::GameObject& cam = eng::GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<eng::Camera>();
        eng::GameObject& obj = eng::GameObject::Create("Target");
        obj.transform().SetLocalPosition({0, 0, 20});
        obj.AddComponent<eng::BoxCollider>().size = {4, 4, 4};
        waver_ = &obj.AddComponent<Waver>();
        button_ = &obj.AddComponent<MyButtonScript>();
        button_->methodToInvoke = Waver::kWave;
        eng::GameObject& s = eng::GameObject::Create("Click");
        sound_ = &s.AddComponent<eng::AudioSource>();
        sound_->clip = std::make_shared<eng::AudioClip>(eng::AudioClip{"click", 44100, std::vector<int16_t>(441)});
        Frames(1);
    }
    static void Press(eng::Vec2 at) {
        eng::Input::QueuePointerDown(at);
        Frames(1);
        eng::Input::QueuePointerUp(at);
    }
    Waver* waver_ = nullptr;
    MyButtonScript* button_ = nullptr;
    eng::AudioSource* sound_ = nullptr;
};

TEST_F(MyButtonScriptTest, APressOnTheObjectClicksAndCallsTheMethodAFifthOfASecondLater) {
    button_->scriptToCall = waver_;
    button_->soundOnClick = sound_;
    Press({360, 640}); // the middle of the view, where the object stands
    EXPECT_EQ(Plays("click"), 1);
    EXPECT_EQ(waver_->waves, 0);
    // 0.17 s stays short of the 0.2 s delay, and the next 0.05 s carries the clock past it.
    Advance(0.17);
    EXPECT_EQ(waver_->waves, 0);
    Advance(0.05);
    EXPECT_EQ(waver_->waves, 1);
}

TEST_F(MyButtonScriptTest, APressBesideTheObjectOrWithNothingToCallDoesNothing) {
    button_->soundOnClick = sound_;
    Press({360, 640}); // nothing to call: not even the click
    Press({60, 1200}); // beside the object
    button_->scriptToCall = waver_;
    Press({60, 1200});
    // Well beyond the 0.2 s delay, so a call wrongly scheduled by any of the three presses would
    // have happened by now.
    Advance(0.5);
    EXPECT_EQ(Plays("click"), 0);
    EXPECT_EQ(waver_->waves, 0);
}

TEST_F(MyButtonScriptTest, APressThatAWidgetTookDoesNotReachTheObject) {
    button_->scriptToCall = waver_;
    eng::GameObject& canvas = eng::GameObject::Create("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto& rt = canvas.AddComponent<eng::RectTransform>();
    rt.anchorMin = {0, 0};
    // Anchors from 0 to 1 with no extra size stretch the button over the whole canvas, so it lies
    // over the object wherever the press lands.
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    canvas.AddComponent<eng::Button>();
    Press({360, 640});
    Advance(0.5);
    EXPECT_EQ(waver_->waves, 0);
}

TEST_F(MyButtonScriptTest, TappingTheMenusCharacterMakesHerWave) {
    LoadMenu();
    Press({360, 560}); // her middle, between the play button and the title
    // Past the 0.2 s between press and call, yet early enough to find the wave still playing.
    Advance(0.25);
    auto* anim = eng::GameObject::FindObjectOfType<UserInterface_Manager>()->DemoPlayer[0]->GetComponent<eng::Animation>();
    EXPECT_EQ(anim->current(), "wave");
    Advance(2.0);
    EXPECT_EQ(anim->current(), "idle") << "back to standing once the wave is over";
}

} // namespace
