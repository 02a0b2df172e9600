#include "game/core/GameStatics.h"

#include "engine/audio/Audio.h"
#include "engine/services/Localization.h"
#include "engine/services/RemoteConfig.h"
#include "engine/time/Time.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/Consent.h"
#include "game/ads/RemoteSettings.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/RunEvents.h"

void ResetGameStatics() {
    MyGame::gameState = MyGame::GameState::None;
    MyGame::bestScore = 0;
    MyGame::totalCoin = 0;
    MyGame::boostPowerCount = 0;
    MyGame::MegnetPowerCount = 0;
    MyGame::JetpackPowerCount = 0;
    GameManager::CURRMODE = -1;
    eng::Audio::SetListenerVolume(1.0f);
    eng::Time::SetTimeScale(1.0f);
    eng::RemoteConfig::Reset();
    eng::Localization::SetCurrentLanguage(eng::Localization::kSourceLanguage);
    AdsProvider::ResetInterstitialClock();
    RemoteSettings::ResetForTests();
    Consent::firstRunOnly = true;
    RunEvents::ForgetAll();
}
