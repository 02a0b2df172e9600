/*
 * Logs the watch click and deactivates its own object on the cross.
 */
#include "game/ui/RewardedVideo.h"

#include "engine/base/Log.h"

void RewardedVideo::OnRewardedClick() { eng::Log::Info("Rewarded Call"); }

void RewardedVideo::OnCrossClicked() { gameObject().SetActive(false); }
