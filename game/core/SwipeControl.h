// SwipeControl: turns presses and releases of the primary pointer into runner commands. The first
// touch starts the run; a gesture is classified only when the finger is lifted.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

enum class SwipeDirection : int32_t { Up = 0, Left = 1, Right = 2, Down = 3 };

class SwipeControl : public eng::Behaviour {
public:
    float maxTimeToConsiderSwipe = 1.0f;     // declared; the classification does not use it
    float minDistanceToConsiderSwipe = 0.5f; // declared; the working threshold is kTapRadius
    float touchStartingTime = 0.0f;
    float touchEndingTime = 0.0f;
    eng::Vec2 touchStartingPos{0.0f};
    eng::Vec2 touchEndingPos{0.0f};

    /// A drag shorter than this many pixels is a tap.
    static constexpr float kTapRadius = 20.0f;

    void Start() override;
    void Update() override;
    void OnMouseDown1();
    void OnMouseUp1();
    void Swiped(SwipeDirection direction);

    /// The swipe a stroke from `start` to `end` makes, or none (tap, or the down-left dead band,
    /// whose angle is logged as an error).
    static std::optional<SwipeDirection> Classify(eng::Vec2 start, eng::Vec2 end);
};
