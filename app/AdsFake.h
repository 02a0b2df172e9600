// AdsFake: what a headless script has said about the advertising SDK.
//
// The SDK itself does not exist yet, so nothing reads this state and no ad is ever on screen; the
// scripts that drive ads already parse, and their fill setting is kept here until the SDK asks for it.
#pragma once

class AdsFake {
public:
    /// True when the next ad request should be filled (scripts say `ads fill on|off`).
    bool fill() const { return fill_; }
    void SetFill(bool on) { fill_ = on; }

private:
    bool fill_ = true;
};
