// daily_challenge_check: the word row's drop-in in the run. At the run's start the panel is cut
// down to the letter row and parked above the screen; after a pick the row drops into view with a
// bounce, stays a second and goes back up.
//
// The row's "local y" is its UI position from the canvas centre (610 shows it under the top edge,
// 800 is above the screen); the tween moves the row's transform and the row's rectangle follows it.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class daily_challenge_check : public eng::Behaviour {
public:
    static inline eng::Ref<daily_challenge_check> instance;

    eng::Ref<eng::GameObject> main;
    eng::Ref<eng::Image> mainImage;
    eng::Ref<eng::GameObject> dailyChallenge;
    eng::Ref<eng::GameObject> back;
    eng::Ref<eng::GameObject> timerPanel;
    eng::Ref<eng::GameObject> collectWord;
    eng::Ref<eng::GameObject> rewardText;
    eng::Ref<eng::GameObject> wordPanel;
    float time = 0.6f;
    float delay = 0.0f;
    eng::TweenParams hash;

    static constexpr float kShownY = 610.0f, kParkedY = 800.0f;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<daily_challenge_check> kDisableOnComplete{"DisableOnComplete"};
    static constexpr eng::CallName<daily_challenge_check> kDisable{"Disable"};

    daily_challenge_check();
    /// Publishes the instance and prepares the drop ("popDown").
    void Start() override;
    /// The row's rectangle follows its transform while the panel is shown.
    void LateUpdate() override;

    /// In "Game Play" only: the panel becomes the bare letter row, parked above the screen.
    void CallStart();
    /// Drops the row into view, unless today's word is complete.
    void PlayAnimation();
    /// The drop has landed: "Disable" a second later.
    void DisableOnComplete();
    /// Hides the panel and parks the row again.
    void Disable();

private:
    void PlaceRow(float y);
};
