// MyButtonScript: makes a 3D object with a collider a button. A press on it (a ray from the main
// camera through the pointer that meets its collider first) plays the click and, 0.2 s later, calls
// `methodToInvoke` by name on `scriptToCall`.
#pragma once
#include <string>

#include "engine/audio/Audio.h"
#include "engine/object/Behaviour.h"

class MyButtonScript : public eng::Behaviour {
public:
    eng::Ref<eng::Behaviour> scriptToCall;
    eng::CallName<> methodToInvoke;
    eng::Ref<eng::AudioSource> soundOnClick;

    /// Casts the pointer's press, when no widget took it, into the scene.
    void Update() override;
    /// The pointer went down on this object's collider.
    void OnMouseDown();
};
