// The run scene's powers: power-up placement on the track, the flight coin trail, the runner's
// power looks and coin collector, and the HUD's power bars with their icons and the 2x badge.
#pragma once

class PlayerScript;
class GamePlayGUI;

/// Call at the end of the "Game Play" build, once the track, the runner and the HUD exist.
void BuildRunPowers(PlayerScript& runner, GamePlayGUI& gui);
