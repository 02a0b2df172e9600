#include "game/profile/daily_challenge_check.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/profile/_DailyChallengeManager.h"

namespace {
void Hide(const eng::Ref<eng::GameObject>& g) {
    if (eng::GameObject* o = g.Get()) o->SetActive(false);
}
} // namespace

daily_challenge_check::daily_challenge_check() {
    Expose(kDisableOnComplete, &daily_challenge_check::DisableOnComplete);
    Expose(kDisable, &daily_challenge_check::Disable);
}

void daily_challenge_check::Start() {
    instance = this;
    hash = eng::TweenParams::MoveTo({0.0f, kShownY, 0.0f}, time, eng::Axis::Y);
    hash.space = eng::TweenSpace::Local;
    hash.delay = delay;
    hash.loop = eng::TweenLoop::None;
    hash.ease = eng::Ease::EaseOutBounce;
    hash.name = "popDown";
    hash.onComplete = {this, kDisableOnComplete};
}

void daily_challenge_check::PlaceRow(float y) {
    eng::GameObject* row = wordPanel.Get();
    if (!row) return;
    row->transform().SetLocalPosition({row->transform().localPosition().x, y, row->transform().localPosition().z});
    if (auto* rect = row->GetComponent<eng::RectTransform>()) rect->anchoredPosition.y = y;
}

void daily_challenge_check::LateUpdate() {
    eng::GameObject* row = wordPanel.Get();
    const eng::GameObject* panel = main.Get();
    if (!row || !panel || !panel->activeInHierarchy()) return;
    if (auto* rect = row->GetComponent<eng::RectTransform>()) rect->anchoredPosition.y = row->transform().localPosition().y;
}

void daily_challenge_check::CallStart() {
    if (eng::SceneManager::ActiveSceneName() != "Game Play") return;
    PlaceRow(kParkedY);
    if (eng::Image* image = mainImage.Get()) image->SetEnabled(false);
    Hide(dailyChallenge);
    Hide(back);
    Hide(timerPanel);
    Hide(collectWord);
    Hide(rewardText);
    if (eng::GameObject* m = main.Get()) m->SetActive(true);
}

void daily_challenge_check::PlayAnimation() {
    const _DailyChallengeManager* challenge = _DailyChallengeManager::Instance.Get();
    if (challenge && challenge->isChallengeComplete) return;
    eng::GameObject* row = wordPanel.Get();
    if (!row) return;
    if (eng::GameObject* m = main.Get()) m->SetActive(true);
    eng::Tweens::Start(*row, hash);
}

void daily_challenge_check::DisableOnComplete() { Invoke(kDisable, 1.0f); }

void daily_challenge_check::Disable() {
    if (eng::GameObject* m = main.Get()) m->SetActive(false);
    PlaceRow(kParkedY);
}
