// rainbow_power: marks an object by kind; no behaviour of its own.
#pragma once
#include "engine/object/Behaviour.h"

class rainbow_power final : public eng::Behaviour {};
