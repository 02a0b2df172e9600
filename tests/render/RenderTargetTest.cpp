// Offscreen framebuffers: read-back orientation, PNG output and the failures a caller must see.
#include <cstdio>
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "platform/sdl/PngWriter.h"
#include "platform/sdl/RenderTarget.h"
#include "tests/render/GlFixture.h"

using platform::RenderTarget;

namespace {
// Paints a small offscreen target by scissored clears alone, then compares its pixels, read back
// and reloaded from a PNG, with the expected layout; a second test provokes bad sizes, a bad path
// and a short buffer and searches each error text for its cause.
class RenderTargetTest : public GlTest {};
} // namespace

TEST_F(RenderTargetTest, ReadPixelsIsTopRowFirstAndThePngHoldsTheSamePixels) {
    std::string error;
    auto target = RenderTarget::Create(7, 5, error); // odd sizes catch row-stride mistakes
    ASSERT_TRUE(target) << error;
    target->Bind();
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so each later clear overwrites just its own rectangle of this
    // blue background.
    glScissor(0, 0, 7, 5);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 3, 7, 2); // GL's rows 3-4 are the top two
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(6, 0, 1, 1); // bottom-right pixel
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const std::vector<uint8_t> px = target->ReadPixels();
    ASSERT_EQ(px.size(), 7u * 5u * 4u);
    // Four bytes per pixel, rows packed without padding: (6, 4) is pixel 34, byte 136.
    const auto at = [&](int x, int y) { return &px[static_cast<size_t>(y * 7 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(0, 1)[0], 255);
    EXPECT_EQ(at(0, 2)[2], 255);
    // Green was cleared at GL row 0, so finding it in row 4 at the right proves the flip and rules
    // out mirrored columns.
    EXPECT_EQ(at(6, 4)[1], 255);
    EXPECT_EQ(at(0, 4)[2], 255);

    const std::string path = ::testing::TempDir() + "render_target_test.png";
    ASSERT_TRUE(target->SavePng(path, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file stores, so the sizes match px.
    unsigned char* loaded = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + px.size()), px);
    stbi_image_free(loaded);
    std::remove(path.c_str());
}

TEST_F(RenderTargetTest, FailuresComeBackAsMessagesNamingTheCause) {
    std::string error;
    EXPECT_EQ(RenderTarget::Create(0, 10, error), nullptr);
    EXPECT_NE(error.find("0x10"), std::string::npos) << error;
    // Emptied so that the previous message cannot satisfy the next search.
    error.clear();
    EXPECT_EQ(RenderTarget::Create(1 << 20, 4, error), nullptr);
    EXPECT_NE(error.find("limit"), std::string::npos) << error;

    auto target = RenderTarget::Create(4, 4, error);
    ASSERT_TRUE(target) << error;
    const std::string bad = "/nonexistent-dir/shot.png";
    EXPECT_FALSE(target->SavePng(bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A 4x4 RGBA image needs 64 bytes, so 10 must be refused.
    const std::vector<uint8_t> tooShort(10);
    EXPECT_FALSE(platform::PngWriter::Write(::testing::TempDir() + "short.png", 4, 4, tooShort, error));
    EXPECT_NE(error.find("4x4"), std::string::npos) << error;
}
