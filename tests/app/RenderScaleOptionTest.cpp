// `--render-scale`: the window's 3D at a fixed scale or in the dynamic mode; anything else is a
// usage error before a window opens.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlessRunner.h"

TEST(RenderScaleOption, TakesAutoOrAScaleFromHalfToOneAndRefusesTheRest) {
    struct Case {
        std::vector<std::string_view> args;
        const char* kept; // nullptr: refused
    };
    const Case cases[] = {
        {{"--render-scale", "0.75"}, "0.75"},
        {{"--render-scale", "auto", "--headless"}, "auto"},
        {{"--headless"}, ""},
        {{"--render-scale", "0.4"}, nullptr},
        {{"--render-scale", "fast"}, nullptr},
        {{"--render-scale"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = HeadlessRunner::ParseOptions(c.args, error);
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        if (!c.kept) {
            EXPECT_FALSE(o);
            EXPECT_NE(error.find("--render-scale"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->renderScale, c.kept);
    }
    EXPECT_NE(HeadlessRunner::Usage().find("--render-scale S|auto"), std::string::npos);
}
