// Where the window opens: the whole of it, title bar included, inside the display's usable area,
// in the portrait shape asked for.
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

using platform::SdlWindow;

TEST(SdlWindowFit, TheWindowAndItsTitleBarFitTheUsableArea) {
    const eng::Vec2 preferred{540, 960};
    const eng::Rect cases[] = {
        {0, 0, 1920, 1080}, // roomy: the preferred size
        {0, 0, 1024, 768},  // a 768-pixel screen
        {0, 32, 1366, 736}, // a panel along the top
        {1920, 0, 1280, 1024}, // the second of two displays
        {0, 0, 300, 2000},  // too narrow rather than too short
    };
    for (const eng::Rect& usable : cases) {
        const eng::Rect r = SdlWindow::FitWindow(preferred, usable);
        SCOPED_TRACE(testing::Message() << usable.x << "," << usable.y << " " << usable.w << "x" << usable.h);
        EXPECT_GE(r.x, usable.x);
        EXPECT_LE(r.x + r.w, usable.x + usable.w);
        EXPECT_GE(r.y - SdlWindow::kTitleBarAllowance, usable.y);
        EXPECT_LE(r.y + r.h, usable.y + usable.h);
        EXPECT_LE(r.w, preferred.x);
        EXPECT_LE(r.h, preferred.y);
        EXPECT_NEAR(r.w / r.h, preferred.x / preferred.y, 1.0f / r.h) << "portrait, as the canvas";
    }
    EXPECT_EQ(SdlWindow::FitWindow(preferred, {0, 0, 1920, 1080}).h, 960.0f) << "no shrinking where it fits";
    EXPECT_EQ(SdlWindow::FitWindow(preferred, {0, 0, 1024, 768}).h, 768.0f - SdlWindow::kTitleBarAllowance)
        << "as tall as the screen allows";
}
