// The game's process-wide statics (run state, reward mode, process best) back to process start,
// as a restart of the process would leave them. Tests call it between cases.
#pragma once

void ResetGameStatics();
