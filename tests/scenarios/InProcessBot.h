// The track bot playing inside the process: it reads the runner and the track as a dump gives
// them and presses the key it chooses for the next frame (the long-run tests and the soak bench).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/core/PlayerScript.h"
#include "tests/scenarios/TrackBot.h"

namespace bot {

inline void SteerInProcess(TrackBot& bot) {
    const PlayerScript& p = *PlayerScript::instance;
    nlohmann::ordered_json view;
    view["runner"] = {{"x", StateDump::Round3(p.transform().position().x)},
                      {"z", StateDump::Round3(p.TrackZ())},
                      {"lane", p.currentLane},
                      {"grounded", p.controller->isGrounded}};
    view["track"] = StateDump::Track();
    const std::string command = bot.Decide(view);
    if (command == "key left") eng::Input::QueueKeyDown(eng::Key::Left);
    if (command == "key right") eng::Input::QueueKeyDown(eng::Key::Right);
    if (command == "key up") eng::Input::QueueKeyDown(eng::Key::Up);
    if (command == "key down") eng::Input::QueueKeyDown(eng::Key::Down);
}

} // namespace bot
