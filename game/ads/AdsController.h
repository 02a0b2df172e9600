// AdsController: a scene's banner while its object is enabled, an interstitial on request, and
// the promotion buttons for the studio's two other games.
#pragma once
#include "engine/object/Behaviour.h"

class AdsController : public eng::Behaviour {
public:
    static inline eng::Ref<AdsController> instance;

    void Awake() override;
    /// A new banner request each time the object is enabled.
    void OnEnable() override;
    void OnDestroy() override;

    void AdCaller();
    /// Opens the store page of Brindlemoor (setting "brindlemoorUrl").
    void Brindlemoor();
    /// Opens the store page of Quessaway (setting "quessawayUrl").
    void Quessaway();
    void ShowSmartBanner();
    void HideSmartBanner();
};
