// The named textures materials can ask for: generated patterns that tile, and white for the rest.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/sdl/ProceduralTextures.h"
#include "tests/render/GlFixture.h"

using platform::ProceduralTextures;

namespace {

// Mean absolute difference between two columns of an image.
float ColumnDifference(const platform::TextureImage& img, int a, int b) {
    // Alpha is left out, and the result is a mean step per channel on the 0 to 255 scale. With 64
    // rows and every channel 6 apart, the sum is 1152, and dividing by 192 gives 6.
    long sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(img.rgba[static_cast<size_t>(y * img.width + a) * 4 + c] -
                            img.rgba[static_cast<size_t>(y * img.width + b) * 4 + c]);
    return static_cast<float>(sum) / static_cast<float>(img.height * 3);
}

// Get creates GL textures and needs the fixture's context; Generate only fills memory, so the
// pixel test is a plain TEST.
class RenderTexturesTest : public GlTest {};

} // namespace

TEST(RenderTexturesPixels, EveryNamedTextureIsAPatternThatTiles) {
    const std::vector<std::string> expected = {"grass", "path", "wood", "checker", "dots", "stripes"};
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        // The iterators come from separate calls, so Names() must return the same container each
        // time.
        EXPECT_NE(std::find(ProceduralTextures::Names().begin(), ProceduralTextures::Names().end(), name),
                  ProceduralTextures::Names().end());
    }
    for (const std::string& name : ProceduralTextures::Names()) {
        SCOPED_TRACE(name);
        const platform::TextureImage img = ProceduralTextures::Generate(name);
        ASSERT_GT(img.width, 1);
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width * img.height * 4));
        int lo = 255, hi = 0;
        // Four bytes make a pixel, and green alone stands for brightness in the contrast and
        // darkness checks.
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            lo = std::min<int>(lo, img.rgba[i + 1]);
            hi = std::max<int>(hi, img.rgba[i + 1]);
            EXPECT_EQ(img.rgba[i + 3], 255);
        }
        EXPECT_GT(hi - lo, 30) << "no visible pattern";
        EXPECT_GT(lo, 80) << "too dark to be tinted by a material colour";
        // The wrap-around seam is no harsher than the harshest step inside the picture.
        float inside = 0;
        // Patterns may have hard edges, so the seam is measured against the picture itself: if the
        // harshest inner step is 40, the seam may reach 41. Only the wrap from right to left is
        // compared.
        for (int x = 0; x + 1 < img.width; ++x) inside = std::max(inside, ColumnDifference(img, x, x + 1));
        EXPECT_LE(ColumnDifference(img, img.width - 1, 0), inside + 1.0f);
        EXPECT_EQ(ProceduralTextures::Generate(name).rgba, img.rgba) << "not deterministic";
    }
    // An unknown name yields no pixels at all; the white replacement is made by Get, as the next
    // test checks.
    EXPECT_TRUE(ProceduralTextures::Generate("no such texture").rgba.empty());
}

TEST_F(RenderTexturesTest, TexturesAreMadeOnceAndUnknownNamesAreWhite) {
    ProceduralTextures textures;
    const unsigned grass = textures.Get("grass");
    // Zero is GL's name for no texture, so it can never be a created one.
    EXPECT_NE(grass, 0u);
    EXPECT_NE(grass, textures.White());
    EXPECT_EQ(textures.Get("grass"), grass);
    EXPECT_NE(textures.Get("wood"), grass);
    EXPECT_EQ(textures.Get(""), textures.White());
    EXPECT_EQ(textures.Get("no such texture"), textures.White());
    textures.Clear();
    // After Clear the texture must be made again, but GL may reuse the old number, so only a
    // nonzero name is asked for.
    EXPECT_NE(textures.Get("grass"), 0u);
}
