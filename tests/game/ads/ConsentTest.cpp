// The consent dialog against a local web server: which downloaded texts are shown, the buttons that
// wait for a text, the stored answer and what it starts, and the next start after each answer.
#include <gtest/gtest.h>

#include "content/scenes/ConsentScreens.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "game/ads/Consent.h"
#include "game/ads/RemoteSettings.h"
#include "tests/game/ads/ConsentFixture.h"

namespace {

using eng::Prefs;

// Each test prepares the server's answer or the network state, opens the dialog, and then runs
// frames until the buttons appear, which marks the end of the wait for a text. The dialog is read
// through the references its builder returns, while taps go through the UI router by widget name.
class ConsentDialogTest : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        // This has to follow the base set-up, which resets the settings and would wipe the
        // address.
        eng::Settings::Set("privacyTextUrl", server.Url("/privacy.txt"));
    }
    // Builds on the current canvas, so after NewScene it has to be called again: the old
    // references belong to the scene that was dropped. The one frame is enough for the dialog to
    // show its first text.
    void Open() {
        dialog = BuildConsentDialog(canvas->transform());
        Frames(1);
    }
    bool ButtonsShown() const {
        return Active(dialog.AcceptButton) && Active(dialog.DeclineButton) && Active(dialog.PrivacyPolicyButton);
    }
    // Not the opposite of ButtonsShown: with only one or two of the three buttons active, both
    // return false. A half-shown row therefore fails either check.
    bool ButtonsHidden() const {
        return !Active(dialog.AcceptButton) && !Active(dialog.DeclineButton) && !Active(dialog.PrivacyPolicyButton);
    }
    // The text on screen, which may be a translation; PolicyText keeps the untranslated one.
    std::string Shown() const { return dialog.consent->mText->text; }
    static std::string BuiltIn() { return Consent::kBuiltInPolicyText; }
    ConsentDialogRefs dialog;
};

// The check looks at letters and not at tags, so harmless sentences can be refused as well: "Every
// element of the game" has no mark-up and still gives way to the built-in text.
TEST_F(ConsentDialogTest, OnlyADownloadedTextWithoutMarkUpWordsReplacesTheBuiltInOne) {
    struct Case {
        const char* body;
        bool shown;
    };
    const Case cases[] = {
        {"We keep your age on this phone. Ads may use a device identifier.", true},
        {"Scripted adventures need your consent.", true}, // only "Scripted": the test is case-sensitive
        {"<div>Our policy</div>", false},
        {"A short description of what we keep.", false}, // "description" holds "script"
        {"<html><head></head><body>Policy</body></html>", false},
        {"Every element of the game", false},
    };
    for (const Case& c : cases) {
        NewScene();
        // The text is fetched only while this flag is set, and an opening clears it. Without
        // setting it again, the rounds after the first would show the built-in text with no
        // download.
        Consent::firstRunOnly = true;
        // The last field holds the answer back, so the loading text and the hidden buttons can
        // still be seen after Open's frame.
        server.Set("/privacy.txt", {200, c.body, "text/plain", 150});
        Open();
        EXPECT_EQ(Shown(), "Loading the privacy text\u2026") << c.body;
        EXPECT_TRUE(ButtonsHidden()) << c.body << ": a choice offered before any text was on screen";
        ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); })) << c.body;
        EXPECT_EQ(Shown(), c.shown ? c.body : BuiltIn()) << c.body;
        EXPECT_EQ(dialog.consent->PolicyText, c.shown ? c.body : BuiltIn()) << c.body;
        EXPECT_EQ(dialog.consent->Heading->text, "Consent Required!");
    }
}

TEST_F(ConsentDialogTest, AFailedDownloadShowsTheBuiltInTextAndFramesRunWhileItWaits) {
    server.Set("/privacy.txt", {404, "gone", "text/plain", 400});
    Open();
    // Ten frames must pass while the answer is still held back, which shows that the download does
    // not block the game loop.
    const int64_t before = eng::Time::frameCount();
    Frames(10);
    EXPECT_EQ(eng::Time::frameCount(), before + 10);
    EXPECT_TRUE(ButtonsHidden()) << "the answer is not due yet";
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    EXPECT_EQ(Shown(), BuiltIn());
    EXPECT_TRUE(eng::Log::Contains("There was"));
}

// The choice waits for the text: a server that answers slowly must not keep the player from it for
// long. The download is given up within 8 s, and the connect phase sooner.
TEST_F(ConsentDialogTest, TheDialogWaitsAtMostEightSecondsForTheText) {
    server.Set("/privacy.txt", {200, "Plain policy.", "text/plain", 2000});
    Open();
    const auto& download = dialog.consent->privacyDownload();
    ASSERT_TRUE(download);
    const eng::WebOptions& limits = download->options();
    EXPECT_GT(limits.totalTimeoutMs, 0) << "no limit at all";
    EXPECT_LE(limits.totalTimeoutMs, 8000);
    EXPECT_GT(limits.connectTimeoutMs, 0);
    EXPECT_LT(limits.connectTimeoutMs, limits.totalTimeoutMs);
    EXPECT_TRUE(ButtonsHidden());
}

// Open's single frame has to be enough here, and the server must see no request. The fixture makes
// the network reachable again for the next test.
TEST_F(ConsentDialogTest, WithoutNetworkTheBuiltInTextShowsAtOnce) {
    eng::Web::SetReachable(false);
    Open();
    EXPECT_EQ(Shown(), BuiltIn());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(server.Requests(), 0);
}

// The built-in English text is itself the key for its translation, so the label can follow the
// language while PolicyText stays the same. A downloaded text has no such link to the language.
TEST_F(ConsentDialogTest, TheBuiltInTextAndTheHeadingSpeakThePlayersLanguageButADownloadedTextStaysAsItCame) {
    eng::Localization::SetCurrentLanguage("Hindi");
    eng::Web::SetReachable(false);
    Open();
    EXPECT_EQ(Shown(), eng::Localization::Get(BuiltIn(), "Hindi"));
    EXPECT_EQ(dialog.consent->PolicyText, BuiltIn()) << "what is kept is the text itself, not a translation";
    EXPECT_EQ(dialog.consent->Heading->text, eng::Localization::Get("Consent Required!", "Hindi"));

    NewScene();
    Consent::firstRunOnly = true;
    eng::Web::SetReachable(true);
    const std::string body = "We keep your age on this phone.";
    server.Set("/privacy.txt", {200, body, "text/plain", 0});
    Open();
    EXPECT_EQ(Shown(), eng::Localization::Get("Loading the privacy text\u2026", "Hindi"));
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    EXPECT_EQ(Shown(), body);
    eng::Localization::SetCurrentLanguage("Arabic");
    Frames(2);
    EXPECT_EQ(Shown(), body) << "a change of language leaves the downloaded text alone";
    EXPECT_EQ(dialog.consent->Heading->text, eng::Localization::Get("Consent Required!", "Arabic"));
}

// The stored answer is 0 while none was given, 1 for a decline and 2 for an accept. A decline
// starts neither advertising nor the remote settings.
TEST_F(ConsentDialogTest, ADeclineAsksAgainAtTheNextStartWithTheTextFetchedAgain) {
    server.Set("/privacy.txt", {200, "Plain policy."});
    Open();
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    ASSERT_TRUE(Tap("DeclineButton"));
    EXPECT_EQ(Prefs::GetInt("ConsentValue"), 1);
    EXPECT_FALSE(Active(dialog.dialog));
    EXPECT_EQ(sdk->initialized, 0);
    EXPECT_FALSE(RemoteSettings::initialized());
    for (const char* line : {"Consent Value is 0", "Consent Set to Status.", "InitEveryThingAfterConsent",
                             "Status is False", "Init with Value: 1", "Consent Declined."})
        EXPECT_TRUE(eng::Log::Contains(line)) << line;

    NewScene(); // the next start, in the same process
    Open();
    EXPECT_TRUE(Active(dialog.dialog));
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    // The flag is not set by hand before the second opening, so the second request shows that the
    // decline itself made the dialog fetch again.
    EXPECT_EQ(server.RequestsFor("/privacy.txt"), 2);
    EXPECT_EQ(Shown(), "Plain policy.");
}

TEST_F(ConsentDialogTest, AnAcceptStartsAdvertisingAndTheDialogClosesItselfAtLaterStarts) {
    server.Set("/privacy.txt", {200, "Plain policy."});
    Open();
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    ASSERT_TRUE(Tap("AcceptButton"));
    EXPECT_EQ(Prefs::GetInt("ConsentValue"), 2);
    EXPECT_FALSE(Active(dialog.dialog));
    EXPECT_EQ(sdk->initialized, 1);
    EXPECT_TRUE(RemoteSettings::initialized());
    for (const char* line : {"Status is True", "Init with Value: 2", "Consent Accepted."})
        EXPECT_TRUE(eng::Log::Contains(line)) << line;

    // A later start of the process: closed at once, advertising started again.
    Consent::firstRunOnly = true;
    NewScene();
    Open();
    EXPECT_FALSE(Active(dialog.dialog));
    // NewScene makes a new AdsProvider but keeps the same SDK object, so its count goes on from 1
    // to 2.
    EXPECT_EQ(sdk->initialized, 2);
}

// Leaving without an answer keeps the first-run flag cleared. The second opening therefore skips
// the download, shows the built-in text with its buttons at once, and the request count stays at
// 1.
TEST_F(ConsentDialogTest, AnUnansweredDialogComesBackWithItsTextAndButtonsAndQuitRearmsTheFirstRun) {
    server.Set("/privacy.txt", {200, "Plain policy."});
    Open();
    ASSERT_TRUE(FramesUntil([&] { return ButtonsShown(); }));
    EXPECT_FALSE(Consent::firstRunOnly);

    NewScene(); // the player left the scene without answering
    Open();
    EXPECT_TRUE(ButtonsShown()) << "a dialog with no way to answer it";
    EXPECT_EQ(Shown(), BuiltIn());
    EXPECT_EQ(server.RequestsFor("/privacy.txt"), 1);

    // Shutting the engine down destroys the dialog, and that sets the flag again, so the next
    // start in this process fetches the text.
    eng::Engine::Shutdown();
    EXPECT_TRUE(Consent::firstRunOnly);
    EXPECT_TRUE(eng::Log::Contains("Consent Destroyed."));
}

} // namespace
