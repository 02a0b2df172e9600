// unicorn: marks an object by kind; no behaviour of its own.
#pragma once
#include "engine/object/Behaviour.h"

class unicorn final : public eng::Behaviour {};
