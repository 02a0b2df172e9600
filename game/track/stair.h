// stair: marks a stairway by kind: the unicorn sweeps away every object carrying it.
#pragma once
#include "engine/object/Behaviour.h"

class stair final : public eng::Behaviour {};
