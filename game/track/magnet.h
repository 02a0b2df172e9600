// magnet: marks an object by kind; no behaviour of its own.
#pragma once
#include "engine/object/Behaviour.h"

class magnet final : public eng::Behaviour {};
