// The consent and age popup, driven by taps and drags on the built screen: the age gate, the delayed
// close that starts advertising, the review path, and the gate component of other scenes.
#include <gtest/gtest.h>

#include "content/scenes/ConsentScreens.h"
#include "engine/anim/Animation.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/GDPR_InitializeOnGameStart.h"
#include "game/ads/GDRPPopupCallbacks.h"
#include "game/ads/RemoteSettings.h"
#include "game/ui/PopupAnimationController.h"
#include "tests/game/ads/ConsentFixture.h"

namespace {

using eng::Prefs;

// Open switches the popup on by hand, the part the gate component plays in other scenes. The tests
// then tap and drag, move time forward, and compare the widgets with the stored preferences and
// the count of SDK start-ups.
class GDRPPopupTest : public ConsentTest {
protected:
    void Open() {
        popup = BuildGdprPopup(canvas->transform());
        popup.GDPRPopup->SetActive(true);
        Frames(1);
    }
    // Drags the age slider to `age` (press and release at that point of the track).
    void DragAge(int age) {
        // The track runs from 0 at its left edge to 99 at its right. On a track 990 wide, age 12
        // is pressed 120 from the left, and age 0 exactly on the edge.
        const eng::Rect r = popup.slider->GetComponent<eng::RectTransform>()->CanvasRect();
        const eng::Vec2 p{r.x + r.w * static_cast<float>(age) / 99.0f, r.y + r.h * 0.5f};
        eng::Input::QueuePointerDown(p);
        Frames(1);
        eng::Input::QueuePointerUp(p);
        Frames(1);
    }
    GdprPopupRefs popup;
};

TEST_F(GDRPPopupTest, AFirstLaunchAcceptsAtTheDefaultAgeAndClosesAQuarterSecondLater) {
    Open();
    // The fallback of -1 tells a stored 0 from a missing key, which a plain read could not show.
    EXPECT_EQ(Prefs::GetInt("GDRPEnable", -1), 0) << "the popup's start stores 0 when the key is absent";
    EXPECT_TRUE(Active(popup.AccetptButton));
    EXPECT_FALSE(Active(popup.AfterAccetpt));
    EXPECT_FALSE(Active(popup.OkButton));
    EXPECT_FALSE(Active(popup.AfterOk));
    EXPECT_FLOAT_EQ(popup.slider->value(), 3.0f);
    EXPECT_EQ(popup.ageValue->text, "3");

    ASSERT_TRUE(Tap("AccetptButton"));
    EXPECT_FALSE(Active(popup.AccetptButton));
    EXPECT_TRUE(Active(popup.AfterAccetpt));
    // The two steps lie on either side of the quarter second: after 0.2 s the popup is still open,
    // and after 0.3 s in all it has closed and advertising has started.
    Advance(0.2);
    EXPECT_TRUE(Active(popup.GDPRPopup)) << "closed before the mark was seen";
    EXPECT_EQ(sdk->initialized, 0);
    Advance(0.1);
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(Prefs::GetInt("GDRPEnable"), 1);
    EXPECT_EQ(Prefs::GetInt("UserAge", -1), -1) << "an untouched slider stores no age";
    EXPECT_EQ(sdk->initialized, 1);
    EXPECT_TRUE(RemoteSettings::initialized());
    // Closing the popup starts the remote settings, which put this default in place.
    EXPECT_DOUBLE_EQ(eng::RemoteConfig::GetNumber("AdDelay"), 30.0);
}

// The builder does not read the profile: the slider opens at the age stored when the popup starts.
TEST_F(GDRPPopupTest, TheSliderOpensAtTheAgeStoredWhenThePopupStarts) {
    popup = BuildGdprPopup(canvas->transform());
    Prefs::SetInt("UserAge", 12);
    popup.GDPRPopup->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(popup.slider->value(), 12.0f);
    EXPECT_EQ(popup.ageValue->text, "12");
    DragAge(30);
    EXPECT_EQ(popup.ageValue->text, std::to_string(Prefs::GetInt("UserAge", -1))) << "the number stopped following the slider";
}

// The answer switches the popup off at once (the menu under it takes presses again that frame) and
// runs the popup's closing clip, whose controller puts the pose back for the next opening.
TEST_F(GDRPPopupTest, AnAnswerRunsThePopupsClosingClipAndTheNextOpeningIsWhole) {
    Open();
    ASSERT_TRUE(popup.callbacks->PAC) << "the popup's closing animation is not wired";
    auto* anim = popup.GDPRPopup->GetComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(Tap("AccetptButton"));
    Advance(0.3);
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(anim->history(), std::vector<std::string>{"PopupClose"}) << "the answer did not close with the clip";
    EXPECT_TRUE(popup.callbacks->PAC->IsInvoking(PopupAnimationController::kDisablePopup));
    Advance(0.5);
    EXPECT_FALSE(popup.callbacks->PAC->IsInvoking(PopupAnimationController::kDisablePopup));
    EXPECT_EQ(anim->current(), "");
    EXPECT_EQ(popup.GDPRPopup->transform().localScale(), eng::Vec3(1.0f));
    EXPECT_FLOAT_EQ(popup.GDPRPopup->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);

    // The review's OK closes the same way, once more.
    popup.GDPRPopup->SetActive(true);
    popup.OkButton->SetActive(true);
    Frames(1);
    ASSERT_TRUE(Tap("OkButton"));
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(anim->history(), (std::vector<std::string>{"PopupClose", "PopupClose"}));
}

// At age 0 a tap still finds the button, so Tap returns true, but the accept is refused. An accept
// already waiting for its close is taken back when the age returns to 0.
TEST_F(GDRPPopupTest, AnAgeOfZeroCannotAcceptAndMovingBackToZeroUndoesAnAccept) {
    Open();
    DragAge(0);
    EXPECT_EQ(Prefs::GetInt("UserAge"), 0);
    EXPECT_EQ(popup.ageValue->text, "0");
    ASSERT_TRUE(Tap("AccetptButton"));
    EXPECT_TRUE(Active(popup.AccetptButton));
    EXPECT_FALSE(Active(popup.AfterAccetpt));
    // Four times the closing delay, so a wrongly accepted tap would have closed the popup by now.
    Advance(1.0);
    EXPECT_TRUE(Active(popup.GDPRPopup));
    EXPECT_EQ(Prefs::GetInt("GDRPEnable"), 0);

    DragAge(12);
    EXPECT_EQ(Prefs::GetInt("UserAge"), 12);
    ASSERT_TRUE(Tap("AccetptButton"));
    EXPECT_TRUE(Active(popup.AfterAccetpt));
    DragAge(0); // within the quarter second
    EXPECT_TRUE(Active(popup.AccetptButton));
    EXPECT_FALSE(Active(popup.AfterAccetpt));
    Advance(1.0);
    EXPECT_TRUE(Active(popup.GDPRPopup)) << "the popup closed on an accept the screen had taken back";
    EXPECT_EQ(sdk->initialized, 0);

    DragAge(7);
    ASSERT_TRUE(Tap("AccetptButton"));
    Advance(0.3);
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(Prefs::GetInt("UserAge"), 7);
    // One start-up in all: the accept that was taken back has not left a second close behind.
    EXPECT_EQ(sdk->initialized, 1);
}

TEST_F(GDRPPopupTest, ReviewingFromTheSettingsOffersOkAndOkStartsAdvertisingAgain) {
    // Stored before the gate's first frame, because the gate then finds the consent given, leaves
    // the popup closed and starts advertising.
    Prefs::SetInt("GDRPEnable", 1);
    popup = BuildGdprPopup(canvas->transform());
    eng::GameObject& question = eng::GameObject::Create("GDRPSettingPopup", &canvas->transform());
    question.SetActive(false);
    auto& gate = eng::GameObject::Create("Gate").AddComponent<GDPR_InitializeOnGameStart>();
    gate.GDRPSettingPopup = &question;
    gate.GDPRPopup = popup.GDPRPopup;
    gate.IAccetptedButton = popup.AccetptButton;
    gate.IAcceptedDone = popup.AfterAccetpt;
    gate.OkButton = popup.OkButton;
    gate.AfterOkButton = popup.AfterOk;
    Frames(1);
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(sdk->initialized, 1) << "a passed gate starts advertising at every start";
    EXPECT_EQ(GDPR_InitializeOnGameStart::Instance(), &gate);

    gate.OnGDRPClicked();
    EXPECT_TRUE(question.activeSelf());
    gate.OnGDRPSettingsNoClicked();
    EXPECT_FALSE(question.activeSelf());
    gate.OnGDRPClicked();
    // "No" only closes the question, while "Yes" also opens the popup. In a review the OK button
    // stands beside the accept button, and neither done mark is showing.
    gate.OnGDRPSettingsYesClicked();
    EXPECT_FALSE(question.activeSelf());
    EXPECT_TRUE(Active(popup.GDPRPopup));
    EXPECT_TRUE(Active(popup.AccetptButton));
    EXPECT_TRUE(Active(popup.OkButton));
    EXPECT_FALSE(Active(popup.AfterAccetpt));
    EXPECT_FALSE(Active(popup.AfterOk));

    ASSERT_TRUE(Tap("OkButton"));
    // OK closes the popup within the tap's own frames, without the quarter-second wait of an
    // accept. It starts advertising a second time and leaves the stored consent at 1.
    EXPECT_FALSE(Active(popup.GDPRPopup));
    EXPECT_EQ(Prefs::GetInt("GDRPEnable"), 1);
    EXPECT_EQ(sdk->initialized, 2);
}

// No consent is stored, so the gate opens the popup in its first frame. Only the popup reference
// is set, which is all this path needs.
TEST_F(GDRPPopupTest, TheGateOfAnotherSceneShowsThePopupUntilItIsPassed) {
    popup = BuildGdprPopup(canvas->transform());
    auto& gate = eng::GameObject::Create("Gate").AddComponent<GDPR_InitializeOnGameStart>();
    gate.GDPRPopup = popup.GDPRPopup;
    Frames(1);
    EXPECT_TRUE(Active(popup.GDPRPopup));
    EXPECT_EQ(sdk->initialized, 0);
    EXPECT_FALSE(RemoteSettings::initialized()) << "nothing starts before the consent";
}

TEST_F(GDRPPopupTest, ThePrivacyButtonOpensTheConfiguredAddress) {
    eng::Settings::Set("privacyPolicyUrl", "https://meadowrun.example/privacy");
    Open();
    ASSERT_TRUE(Tap("PrivacyButton"));
    // ConsentTest does not switch the link opener to recording, so the address is looked for in
    // the log. Reading the policy is no answer, and the popup has to stay open.
    EXPECT_TRUE(eng::Log::Contains("https://meadowrun.example/privacy"));
    EXPECT_TRUE(Active(popup.GDPRPopup));
}

} // namespace
