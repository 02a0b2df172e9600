// CreateBannerAd: gives the panel it sits on a banner whenever the panel opens.
#pragma once
#include "engine/object/Behaviour.h"

class CreateBannerAd : public eng::Behaviour {
public:
    /// A new banner request each time the object is enabled.
    void OnEnable() override;
};
