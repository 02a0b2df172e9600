// Shaped text and the UI pass: scripts shaped the way their readers expect (Arabic joined and right
// to left, Devanagari conjuncts, CJK from a CJK face), hostile bytes survive, and widgets drawn into
// a framebuffer land where their rectangles say, in their colours and in canvas order.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/EngineFixture.h"

namespace {
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using platform::FontRole;
using platform::ShapedLine;
using platform::GlyphAtlas;
using platform::TextRenderer;

// Full-size picture written by EveryScriptDrawsLegibleText; its 0.75 pass writes to a path of its
// own, so neither overwrites the other.
constexpr const char* kPicturePath = "/tmp/meadow_ui_text.png";

/// Fonts are opened once for the whole program; shaping needs no GL.
TextRenderer& Text() {
    // The statics initialise in order on the first call, so Init runs once. A failed Init is
    // reported again on each later call, in whichever test makes it. The object lives until
    // program exit, longer than the GL context, so its GL objects are released separately in
    // TearDownTestSuite.
    static TextRenderer text;
    static std::string error;
    static const bool ok = text.Init(&error);
    EXPECT_TRUE(ok) << error;
    return text;
}

// A glyph's `face` is an index into faces(). `i` is a position in line.glyphs, not a byte offset
// in the text.
FontRole RoleOf(const ShapedLine& line, size_t i) { return Text().faces()[static_cast<size_t>(line.glyphs[i].face)].role; }

size_t CodePoints(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A cluster is the byte offset of the character a glyph came from, so letters can be found
// whatever order the glyphs are stored in. The first match wins. The fallback needs at least one
// glyph, which callers assert beforehand, and the returned reference points into `line`.
const platform::ShapedGlyph& GlyphOfCluster(const ShapedLine& line, uint32_t cluster) {
    for (const auto& g : line.glyphs)
        if (g.cluster == cluster) return g;
    ADD_FAILURE() << "no glyph for byte " << cluster;
    return line.glyphs.front();
}

TEST(UiTextShaping, FindsAFaceForEveryScript) {
    const auto& faces = Text().faces();
    // Gives the first face's family for a role, or an empty string when no face has it, so a
    // missing font shows up as a failed comparison below.
    auto family = [&](FontRole role) -> std::string {
        for (const auto& f : faces)
            if (f.role == role) return f.family;
        return "";
    };
    // Results depend on the fonts installed on the machine, so the log names the files in use.
    for (const auto& f : faces) std::printf("[ font ] %s: %s\n", f.family.c_str(), f.file.c_str());
    const std::string latin = family(FontRole::Latin);
    EXPECT_TRUE(latin == "Noto Sans" || latin == "DejaVu Sans") << latin;
    // Fontconfig's own pick for Arabic is DejaVu, whose joining forms are poorer: the family is asked for by name.
    EXPECT_EQ(family(FontRole::Arabic), "Noto Sans Arabic");
    EXPECT_EQ(family(FontRole::Devanagari), "Noto Sans Devanagari");
    // Any family will do for CJK, as long as there is one.
    EXPECT_FALSE(family(FontRole::Cjk).empty());
}

TEST(UiTextShaping, EnglishRunsLeftToRightAndScalesWithSize) {
    const ShapedLine line = Text().Shape("Meadow Run", 48.0f);
    // One glyph per character, the space included: 6 + 1 + 3.
    ASSERT_EQ(line.glyphs.size(), 10u);
    EXPECT_GT(line.width, 100.0f);
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        // Glyph 0 is .notdef, the box a font shows for a character it lacks.
        EXPECT_NE(line.glyphs[i].glyph, 0u) << i;
        EXPECT_EQ(RoleOf(line, i), FontRole::Latin) << i;
        if (i > 0) {
            EXPECT_GT(line.glyphs[i].x, line.glyphs[i - 1].x) << i;
        }
    }
    // Measuring has to agree with shaping to half a pixel. Doubling the size should double the
    // width; the ratio may lie between 1.9 and 2.1, because advances need not scale exactly.
    const float w48 = Text().MeasureWidth("Meadow Run", 48.0f), w96 = Text().MeasureWidth("Meadow Run", 96.0f);
    EXPECT_NEAR(w48, line.width, 0.5f);
    EXPECT_NEAR(w96 / w48, 2.0f, 0.1f);
    // The widest line sets the measure of a multi-line text.
    EXPECT_NEAR(Text().MeasureWidth("ab\nMeadow Run\nc", 48.0f), w48, 0.5f);
}

TEST(UiTextShaping, ArabicIsJoinedAndRightToLeft) {
    const std::string word = "مرحبا"; // five letters of two bytes each
    const ShapedLine line = Text().Shape(word, 48.0f);
    // Guards the literal itself: the byte offsets used below (0, 2, 4, 6, 8) are right only for
    // five two-byte letters.
    ASSERT_EQ(CodePoints(word), 5u);
    ASSERT_FALSE(line.glyphs.empty());
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        EXPECT_NE(line.glyphs[i].glyph, 0u) << i;
        EXPECT_EQ(RoleOf(line, i), FontRole::Arabic) << i;
    }
    // Right to left: the first letter read sits to the right of the last.
    EXPECT_GT(GlyphOfCluster(line, 0).x, GlyphOfCluster(line, 8).x);
    // Joined: letters take their initial, medial and final forms, not the forms they have alone.
    int changed = 0;
    // Shapes each letter by itself and compares that glyph with the one at the same byte in the
    // word. Each letter here joins a neighbour on at least one side, so up to five can differ;
    // requiring four leaves room for one whose joined glyph equals its lone one.
    for (uint32_t byte = 0; byte < word.size(); byte += 2) {
        const ShapedLine alone = Text().Shape(word.substr(byte, 2), 48.0f);
        // Exactly one glyph is needed for the comparison, and glyphs[0] must exist.
        ASSERT_EQ(alone.glyphs.size(), 1u);
        changed += GlyphOfCluster(line, byte).glyph != alone.glyphs[0].glyph ? 1 : 0;
    }
    EXPECT_GE(changed, 4) << "letters shaped as if alone";
}

// Byte offsets: R 0, u 1, n 2, space 3, then the Arabic letters at 4, 6, 8, 10 and 12. From left
// to right the checks expect R, n, the last Arabic letter, then the first one: the Arabic run
// follows the Latin but is reversed within itself.
TEST(UiTextShaping, ArabicInsideLatinKeepsBothDirections) {
    const ShapedLine line = Text().Shape("Run مرحبا", 48.0f); // the paragraph starts left to right
    // There are nine characters; a minimum of eight leaves room for one ligature.
    ASSERT_GE(line.glyphs.size(), 8u);
    const float runRight = GlyphOfCluster(line, 2).x;            // 'n'
    const float arabicFirst = GlyphOfCluster(line, 4).x, arabicLast = GlyphOfCluster(line, 12).x;
    EXPECT_LT(GlyphOfCluster(line, 0).x, runRight);
    EXPECT_GT(arabicLast, runRight);
    EXPECT_GT(arabicFirst, arabicLast);
    EXPECT_EQ(RoleOf(line, 0), FontRole::Latin);
    // RoleOf takes a glyph index, and where the Arabic glyphs sit in the array is not known here,
    // so this one is looked up by its byte.
    EXPECT_EQ(Text().faces()[static_cast<size_t>(GlyphOfCluster(line, 4).face)].role, FontRole::Arabic);
}

TEST(UiTextShaping, HindiFormsConjuncts) {
    const std::string word = "नमस्ते"; // न म स ् त े: स्त is one conjunct
    const ShapedLine line = Text().Shape(word, 48.0f);
    ASSERT_EQ(CodePoints(word), 6u);
    ASSERT_FALSE(line.glyphs.empty());
    // The text has six code points. When स, the virama and त fuse, the glyph count changes, so
    // exactly six is read as no conjunct.
    EXPECT_NE(line.glyphs.size(), 6u) << "no conjunct formed";
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        EXPECT_NE(line.glyphs[i].glyph, 0u) << i;
        EXPECT_EQ(RoleOf(line, i), FontRole::Devanagari) << i;
    }
    EXPECT_GT(line.width, 0.0f);
}

TEST(UiTextShaping, ChineseAndJapaneseComeFromTheCjkFace) {
    struct Case {
        const char* text;
        size_t glyphs;
    };
    // In the mixed case, "Hi " gives three glyphs and the ideographs two, hence 5.
    for (const Case& c : {Case{"你好", 2}, Case{"こんにちは", 5}, Case{"Hi 你好", 5}}) {
        const ShapedLine line = Text().Shape(c.text, 40.0f);
        ASSERT_EQ(line.glyphs.size(), c.glyphs) << c.text;
        for (size_t i = 0; i < line.glyphs.size(); ++i) {
            EXPECT_NE(line.glyphs[i].glyph, 0u) << c.text << " glyph " << i << " is .notdef";
            // A lead byte of 0xE0 or more starts a sequence of three or four bytes, which in these
            // strings means kana or an ideograph; the Latin letters and the space fall below it
            // and may come from another face. Indexing c.text by cluster works because this input
            // is valid UTF-8 that cleaning leaves unchanged.
            const bool ideograph = static_cast<unsigned char>(c.text[line.glyphs[i].cluster]) >= 0xE0;
            if (ideograph) {
                EXPECT_EQ(RoleOf(line, i), FontRole::Cjk) << c.text << " glyph " << i;
            }
        }
    }
}

// Compares the cleaned text that Shape keeps in line.text with the expected one, then asks for one
// glyph per code point of it. Whether a glyph is .notdef is not checked, since the fonts may lack
// U+FFFD or the emoji.
TEST(UiTextShaping, BadBytesBecomeReplacementsOrVanish) {
    struct Case {
        const char* name;
        std::string in, clean;
    };
    // E4 BD is the valid start of a longer sequence and becomes one U+FFFD. C0, ED A0 and F4 90
    // can never start a character, so there each byte gets its own: two, three and four. Among the
    // controls, the tab turns into a space while NUL, CR and DEL vanish; the explicit length 6
    // keeps the NUL from ending the string. Shape turns a newline into a space, so text must be
    // split into lines before it gets there.
    const Case cases[] = {
        {"stray byte", "a\xff" "b", "a\uFFFD" "b"},
        {"truncated sequence", "\xe4\xbd", "\uFFFD"},
        {"overlong slash", "\xc0\xaf", "\uFFFD\uFFFD"},
        {"surrogate", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"controls", std::string("x\0y\r\t\x7f", 6), "xy "},
        {"newline as space", "a\nb", "a b"},
        {"empty", "", ""},
        {"four-byte character kept", "a\xf0\x9f\x98\x80", "a\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        const ShapedLine line = Text().Shape(c.in, 32.0f);
        EXPECT_EQ(line.text, c.clean) << c.name;
        EXPECT_EQ(line.glyphs.size(), CodePoints(c.clean)) << c.name;
        EXPECT_TRUE(std::isfinite(line.width)) << c.name;
    }
    // Marks with nothing to sit on, direction overrides and huge inputs shape without trouble.
    for (const std::string& s : {std::string("\u0301"), std::string("\u202Eabc"), std::string("\u200D\u0652"),
                                 std::string(100000, 'a')}) {
        const ShapedLine line = Text().Shape(s, 32.0f);
        EXPECT_TRUE(std::isfinite(line.width));
        // Each cluster must index a byte of the cleaned text. The maximum with 1 still allows
        // cluster 0 when cleaning leaves nothing.
        for (const auto& g : line.glyphs) EXPECT_LT(g.cluster, std::max<size_t>(line.text.size(), 1));
    }
}

// ---- Drawing -------------------------------------------------------------------------------------

/// One hidden window with a GL 3.3 core context; SDL's offscreen driver when there is no display.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Empty means success. SetUpTestSuite also stores a failed UiRenderer::Init here, so SetUp has
    // one place to look.
    std::string error;

    GlContext() { Open(); }
    // Stops at the first step that fails, leaving the later handles null and SDL's reason in
    // `error`.
    void Open() {
        // Has to come before SDL's video start-up, which reads the variable. The final 0 keeps a
        // driver already chosen in the environment.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto fail = [&](const char* what) { error = std::string(what) + ": " + SDL_GetError(); };
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
        // SDL applies these attributes when the window and context are created, so they must be
        // set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("UiTextTest", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return fail("hidden window");
        // SDL also makes the new context current, which the renderer's Init in SetUpTestSuite
        // relies on.
        context = SDL_GL_CreateContext(window);
        if (!context) fail("GL 3.3 core context");
    }
    // Tears down in reverse order: the context belongs to the window, and the window to the video
    // subsystem. The null checks cover an Open that stopped half way.
    ~GlContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

/// A framebuffer of our own with an RGBA8 colour texture; pixels read bottom row first.
struct Fbo {
    GLuint fbo = 0, color = 0;
    int w, h;
    // Leaves the framebuffer bound, cleared and with a full-size viewport, so whatever is drawn
    // next lands in it. A current GL context is needed from here until the destructor has run.
    Fbo(int width, int height, Vec3 clear) : w(width), h(height) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, w, h);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~Fbo() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
    }
    std::vector<uint8_t> Read() const {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Rows are packed without padding, the layout that Pixels::At indexes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
};

// A copy of the framebuffer that outlives it. Row 0 is the bottom one, and the canvas has y up as
// well, so at canvas size a widget's coordinates are pixel coordinates without a flip.
struct Pixels {
    std::vector<uint8_t> rgba;
    int w, h;
    // Four bytes per pixel, row by row: in a 720-wide image, (170, 300) starts at byte (300 * 720
    // + 170) * 4 = 864680. Alpha is left out and bounds are not checked, so x and y must lie
    // inside the image.
    Vec3 At(int x, int y) const { return Vec3(rgba[static_cast<size_t>((y * w + x) * 4)], rgba[static_cast<size_t>((y * w + x) * 4 + 1)],
                                              rgba[static_cast<size_t>((y * w + x) * 4 + 2)]) / 255.0f; }
    /// Pixels in [x0, x1) x [y0, y1) for which `pred` holds.
    template <class P> int Count(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0;
        // Clipping to the image lets callers pass ranges that run past its edges; an empty or
        // inverted range counts 0.
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

// Straight-line distance in RGB. The default 0.06 allows about 15 of 255 steps in one channel,
// enough for 8-bit rounding but far less than the gap between the test colours.
bool Near(Vec3 a, Vec3 b, float tol = 0.06f) { return glm::length(a - b) < tol; }
// Each channel needs at least 230 of 255, so letter edges blended with the dark outline or the sky
// do not count.
bool IsWhite(Vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

// The low red keeps the sky from passing as white, and the high blue keeps it apart from the dark
// outline.
const Vec3 kSky{0.45f, 0.7f, 0.95f};

// The window and the renderer are shared by the suite, while each test builds its own scene from
// Root, Img and Label, calls Draw and inspects the returned pixels.
class UiTextRender : public EngineTest {
protected:
    static void SetUpTestSuite() {
        gl_ = new GlContext();
        // Without a context ui_ stays null; SetUp then fails each test before its body can use it.
        if (!gl_->context) return;
        Text();
        ui_ = new platform::UiRenderer(Text());
        std::string error;
        if (!ui_->Init(&error)) gl_->error = error;
    }
    static void TearDownTestSuite() {
        if (gl_ && gl_->context) {
            // GL objects can be freed only while their context is current. The renderer and the
            // text atlas therefore let go first, and gl_, which destroys the context, is deleted
            // last.
            SDL_GL_MakeCurrent(gl_->window, gl_->context);
            ui_->Release();
            Text().ReleaseGl();
        }
        delete ui_;
        delete gl_;
        ui_ = nullptr;
        gl_ = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use ui_
        // without checking it.
        ASSERT_TRUE(gl_ && gl_->context && gl_->error.empty()) << "no GL context: " << (gl_ ? gl_->error : "");
        SDL_GL_MakeCurrent(gl_->window, gl_->context);
    }

    /// A full-canvas root with a Canvas on it.
    static eng::GameObject& Root(const char* name, int order = 0) {
        eng::GameObject& g = eng::GameObject::Create(name);
        g.AddComponent<eng::Canvas>().sortingOrder = order;
        auto& rt = g.AddComponent<eng::RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta make the rectangle equal to the whole
        // canvas, 720 x 1280.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        return g;
    }
    /// A widget centred on `centre` (canvas pixels of the parent's rectangle, which is the canvas here).
    static eng::GameObject& Widget(eng::GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
        eng::GameObject& g = eng::GameObject::Create(name, &parent.transform());
        auto& rt = g.AddComponent<eng::RectTransform>();
        // With both anchors on the parent's bottom-left corner, anchoredPosition is measured from
        // that corner and sizeDelta is the plain size; the parent's own size does not matter.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        return g;
    }
    static eng::Image& Img(eng::GameObject& parent, const char* name, Vec2 centre, Vec2 size, Vec4 color) {
        auto& img = Widget(parent, name, centre, size).AddComponent<eng::Image>();
        img.color = color;
        return img;
    }
    static eng::Text& Label(eng::GameObject& parent, const char* name, Vec2 centre, Vec2 size, std::string text,
                            float fontSize, eng::TextAlign align = eng::TextAlign::Center) {
        auto& t = Widget(parent, name, centre, size).AddComponent<eng::Text>();
        t.text = std::move(text);
        t.fontSize = fontSize;
        t.alignment = align;
        return t;
    }
    /// Draws the UI over a sky-blue framebuffer the size of `size` through `viewport`.
    static Pixels Draw(Vec2 size = {720, 1280}, eng::Rect viewport = {0, 0, 720, 1280}, Vec3 clear = kSky) {
        // The framebuffer comes first because its constructor binds and clears it. Where
        // `viewport` is smaller than `size`, the rest should keep the clear colour, which the
        // letterbox test looks at. The pixels are copied out before the framebuffer is destroyed.
        Fbo fbo(static_cast<int>(size.x), static_cast<int>(size.y), clear);
        ui_->Draw(viewport);
        return {fbo.Read(), fbo.w, fbo.h};
    }

    static inline GlContext* gl_ = nullptr;
    static inline platform::UiRenderer* ui_ = nullptr;
};

TEST_F(UiTextRender, HalfFilledImagesCoverOnlyTheirFilledPart) {
    eng::GameObject& root = Root("Canvas");
    // fillMethod is left at its default, which the checks expect to be horizontal from the left.
    Img(root, "Horizontal", {360, 300}, {400, 100}, {1, 0, 0, 1}).fillAmount = 0.5f; // x 160..560, y 250..350
    auto& vertical = Img(root, "Vertical", {360, 800}, {200, 400}, {0, 1, 0, 1});     // x 260..460, y 600..1000
    vertical.fillAmount = 0.5f;
    vertical.fillMethod = eng::FillMethod::Vertical;
    Img(root, "Empty", {360, 1150}, {200, 100}, {1, 1, 0, 1}).fillAmount = 0.0f;
    const Pixels p = Draw();

    // The bar's half ends at x = 160 + 400 / 2 = 360 and the vertical one at y = 600 + 400 / 2 =
    // 800. The samples sit 5 pixels to either side, clear of any blending at the edge.
    EXPECT_TRUE(Near(p.At(170, 300), {1, 0, 0})) << "left end of the bar";
    EXPECT_TRUE(Near(p.At(355, 260), {1, 0, 0})) << "just left of the middle";
    EXPECT_TRUE(Near(p.At(365, 300), kSky)) << "just right of the middle";
    EXPECT_TRUE(Near(p.At(550, 340), kSky)) << "right end of the bar";
    EXPECT_TRUE(Near(p.At(150, 300), kSky)) << "left of the bar";
    EXPECT_TRUE(Near(p.At(360, 610), {0, 1, 0})) << "bottom of the vertical fill";
    EXPECT_TRUE(Near(p.At(360, 795), {0, 1, 0}));
    EXPECT_TRUE(Near(p.At(360, 805), kSky)) << "vertical fill reaches past its half";
    EXPECT_TRUE(Near(p.At(360, 1150), kSky)) << "an empty fill draws nothing";
}

TEST(UiTextHalo, TheAtlasHaloIsTheCoverageSpreadOverTwoRingsAndNoFurther) {
    // One inked texel in the middle of a 13 x 13 box, spread with a radius of 2 texels.
    constexpr int kW = 13, kMid = 6;
    std::vector<uint8_t> coverage(kW * kW, 0), out;
    coverage[kMid * kW + kMid] = 255;
    GlyphAtlas::BakeHalo(coverage, kW, kW, 2.0f, out);
    ASSERT_EQ(out.size(), coverage.size() * 2);
    auto halo = [&](int x, int y) { return static_cast<int>(out[static_cast<size_t>((y * kW + x) * 2 + 1)]); };
    for (size_t i = 0; i < coverage.size(); ++i) ASSERT_EQ(out[i * 2], coverage[i]) << "red keeps the coverage, texel " << i;
    struct Case {
        int dx, dy, halo;
        const char* what;
    };
    for (const Case& c : {Case{0, 0, 255, "the ink itself"}, Case{2, 0, 255, "the outer ring, right"},
                          Case{0, -2, 255, "the outer ring, below"}, Case{1, 0, 204, "the inner ring, softer"},
                          Case{0, 1, 204, "the inner ring, above"}, Case{3, 0, 0, "past the outer ring"},
                          Case{4, 4, 0, "far off the diagonal"}}) {
        EXPECT_EQ(halo(kMid + c.dx, kMid + c.dy), c.halo) << c.what;
    }
    // The diagonal points of the outer ring fall between texels: some, but not all, of the ink.
    EXPECT_GT(halo(kMid + 1, kMid + 1), 0);
    EXPECT_LT(halo(kMid + 1, kMid + 1), 255);
    // The radius follows the raster size, within the padding the halo spreads into.
    EXPECT_FLOAT_EQ(GlyphAtlas::HaloRadius(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(GlyphAtlas::HaloRadius(40.0f), 2.4f);
    EXPECT_FLOAT_EQ(GlyphAtlas::HaloRadius(200.0f), TextRenderer::kPadding - 1.0f);
}

TEST_F(UiTextRender, ATranslucentRoundedPanelBlendsOnceEverywhere) {
    // A large rounded panel is drawn in pieces: a seam or an overlap between them would show as a
    // line lighter or darker than the rest of it.
    eng::GameObject& root = Root("Canvas");
    auto& panel = Img(root, "Panel", {360, 640}, {400, 300}, {1, 0, 0, 0.5f}); // x 160..560, y 490..790
    panel.sprite = "round";                                                 // corner radius 75
    const Pixels p = Draw();
    const Vec3 middle = p.At(360, 640);
    EXPECT_TRUE(Near(middle, (Vec3(1, 0, 0) + kSky) * 0.5f)) << "half red over the sky";
    int off = 0;
    for (int y = 492; y < 788; ++y)
        for (int x = 162; x < 558; ++x) {
            const bool inCorner = (x < 235 || x >= 485) && (y < 565 || y >= 715);
            if (!inCorner && p.At(x, y) != middle) ++off;
        }
    EXPECT_EQ(off, 0) << "pixels of the panel's full middle that differ from its centre";
    EXPECT_TRUE(Near(p.At(161, 491), kSky)) << "the corner is rounded off";
    EXPECT_FALSE(Near(p.At(200, 530), kSky)) << "inside the corner's arc";
}

TEST_F(UiTextRender, DarkTextInksTheWholeOfItsGlyphsBitmaps) {
    // Glyph quads are drawn cut down to their ink: the cut must never reach into it. "HIH" has hard
    // edges all round (stems snapped to rows by the hinter), so its ink reaches its bitmaps' edges.
    eng::GameObject& root = Root("Canvas");
    const eng::Rect rect{160, 640, 400, 160};
    Label(root, "Dark", {360, 720}, {400, 160}, "HIH", 120).color = {0, 0, 0.1f, 1};
    const Pixels p = Draw();
    std::vector<platform::GlyphQuad> quads;
    Text().Layout("HIH", 120, rect, eng::TextAlign::Center, 1.0f, quads);
    ASSERT_EQ(quads.size(), 3u);
    float ex0 = 1e9f, ex1 = -1e9f, ey0 = 1e9f, ey1 = -1e9f; // the bitmaps' box: padding taken off
    for (const auto& q : quads) {
        const float pad = TextRenderer::kPadding;
        ex0 = std::min(ex0, q.x0 + pad), ex1 = std::max(ex1, q.x1 - pad);
        ey0 = std::min(ey0, q.y0 + pad), ey1 = std::max(ey1, q.y1 - pad);
    }
    int x0 = p.w, x1 = -1, y0 = p.h, y1 = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (!Near(p.At(x, y), kSky, 0.05f)) x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    ASSERT_LT(x0, x1) << "no ink";
    EXPECT_NEAR(static_cast<float>(y0), ey0, 1.0f) << "the ink's bottom edge";
    EXPECT_NEAR(static_cast<float>(y1), ey1, 1.0f) << "the ink's top edge";
    EXPECT_NEAR(static_cast<float>(x0), ex0, 1.5f) << "the ink's left edge";
    EXPECT_NEAR(static_cast<float>(x1), ex1, 1.5f) << "the ink's right edge";
}

TEST_F(UiTextRender, WhiteTextLandsInItsRectAlignedAndOutlined) {
    struct Case {
        eng::TextAlign align;
        const char* name;
    };
    for (const Case& c : {Case{eng::TextAlign::Left, "left"}, Case{eng::TextAlign::Center, "centre"},
                          Case{eng::TextAlign::Right, "right"}}) {
        // Each pass needs an empty scene, or the previous title would widen the box of white
        // pixels measured below.
        Clean();
        eng::GameObject& root = Root("Canvas");
        Label(root, "Title", {360, 700}, {600, 140}, "HELLO", 96, c.align); // x 60..660, y 630..770
        const Pixels p = Draw();
        // The box starts inside out, so the first white pixel sets all four sides. With no white
        // pixel it would stay that way, hence the assert before it is used.
        int x0 = p.w, x1 = -1, y0 = p.h, y1 = -1, white = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (IsWhite(p.At(x, y))) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    ++white;
                }
        ASSERT_GT(white, 2000) << c.name << ": hardly any text pixels";
        EXPECT_GE(x0, 60) << c.name;
        EXPECT_LE(x1, 660) << c.name;
        EXPECT_GE(y0, 630) << c.name;
        EXPECT_LE(y1, 770) << c.name;
        EXPECT_NEAR((y0 + y1) * 0.5f, 700.0f, 12.0f) << c.name << ": capitals centred vertically";
        // The expected middle follows from the measured ink width, so no font metrics are needed.
        // Left-aligned ink from 64 to 364 is 300 wide: the middle should be 60 + 150 = 210, it is
        // 214, and 12 pixels of slack accept that.
        const float expectedMid = c.align == eng::TextAlign::Left ? 60 + (x1 - x0) * 0.5f
                                : c.align == eng::TextAlign::Right ? 660 - (x1 - x0) * 0.5f
                                                                   : 360.0f;
        EXPECT_NEAR((x0 + x1) * 0.5f, expectedMid, 12.0f) << c.name;
        // The halo: dark pixels right around the letters, none far from them.
        const int dark = p.Count(x0 - 4, y0 - 6, x1 + 5, y1 + 5, [](Vec3 v) { return v.b < 0.45f; });
        EXPECT_GT(dark, white / 10) << c.name << ": no outline";
        const auto notSky = [](Vec3 v) { return !Near(v, kSky); };
        // Checks the full-width bands above and below the text, starting about 12 pixels from the
        // letters, where nothing but sky may remain.
        EXPECT_EQ(p.Count(0, 0, p.w, y0 - 12, notSky) + p.Count(0, y1 + 12, p.w, p.h, notSky), 0) << c.name << ": ink far from the text";
    }
}

TEST_F(UiTextRender, CanvasOrderThenParentsBeforeChildren) {
    eng::GameObject& front = Root("Front", 1); // made first, drawn last
    Img(front, "FrontSquare", {200, 200}, {100, 100}, {0, 1, 0, 1});
    eng::GameObject& back = Root("Back", 0);
    Img(back, "BackSquare", {200, 200}, {300, 300}, {0, 0, 1, 1});
    // Covers x 350..650 and y 550..850. The child's centre comes to (350 + 150, 550 + 150) = (500,
    // 700) and it spans 100 pixels, so (500, 700) shows the child and (380, 580) the parent alone.
    auto& parent = Img(back, "Parent", {500, 700}, {300, 300}, {1, 0, 0, 1});
    Img(parent.gameObject(), "Child", {150, 150}, {100, 100}, {1, 1, 0, 1}); // from the parent's corner (350, 550)
    // This one spans x 200..400 and the next 300..500, so the sample at x = 360 lies in both and
    // shows which was drawn later.
    Img(back, "Earlier", {300, 1100}, {200, 100}, {1, 0, 0, 1});
    Img(back, "Later", {400, 1100}, {200, 100}, {0, 0, 1, 1});
    auto& hidden = Img(back, "Hidden", {600, 200}, {100, 100}, {1, 0, 1, 1});
    hidden.gameObject().SetActive(false);
    // Order 5 would put this canvas on top of the others, so its absence can come only from being
    // disabled.
    eng::GameObject& offCanvas = Root("Off", 5);
    Img(offCanvas, "OffSquare", {600, 1100}, {100, 100}, {1, 0, 1, 1});
    offCanvas.GetComponent<eng::Canvas>()->SetEnabled(false);
    const Pixels p = Draw();

    EXPECT_TRUE(Near(p.At(200, 200), {0, 1, 0})) << "higher sorting order on top";
    EXPECT_TRUE(Near(p.At(100, 100), {0, 0, 1}));
    EXPECT_TRUE(Near(p.At(500, 700), {1, 1, 0})) << "child over its parent";
    EXPECT_TRUE(Near(p.At(380, 580), {1, 0, 0})) << "parent around its child";
    EXPECT_TRUE(Near(p.At(360, 1100), {0, 0, 1})) << "later sibling on top";
    EXPECT_TRUE(Near(p.At(600, 200), kSky)) << "inactive object drawn";
    EXPECT_TRUE(Near(p.At(600, 1100), kSky)) << "disabled canvas drawn";
    // Images from both visible canvases share a single draw call, so their stacking has to come
    // from the order of the quads within that batch.
    EXPECT_EQ(ui_->lastDrawCalls(), 1);
}

TEST_F(UiTextRender, LetterboxKeepsTheCanvasShapeAndMapsPointersBack) {
    struct Case {
        Vec2 drawable;
        eng::Rect view;
    };
    // The canvas is 720 x 1280. In a 1000 x 1000 window the height limits: 1000 * 720 / 1280 =
    // 562.5 becomes 563, and the bar (1000 - 563) / 2 = 218.5 becomes 218. In 500 x 1200 the width
    // limits: 888.9 becomes 889 and the bar 155.5 becomes 155.
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},      // the default window: no bars
        {{1000, 1000}, {218, 0, 563, 1000}}, // square: bars left and right
        {{500, 1200}, {0, 155, 500, 889}},    // tall: bars top and bottom
    };
    for (const Case& c : cases) {
        const eng::Rect r = platform::SdlWindow::LetterboxRect(c.drawable);
        EXPECT_FLOAT_EQ(r.x, c.view.x);
        EXPECT_FLOAT_EQ(r.y, c.view.y);
        EXPECT_FLOAT_EQ(r.w, c.view.w);
        EXPECT_FLOAT_EQ(r.h, c.view.h);
        // SDL reports y downwards from the top; the canvas has y up from the bottom.
        const Vec2 topLeft = platform::SdlWindow::DrawableToCanvas({r.x, c.drawable.y - r.y - r.h}, c.drawable);
        EXPECT_NEAR(topLeft.x, 0.0f, 0.01f);
        EXPECT_NEAR(topLeft.y, 1280.0f, 0.01f);
        // Rounding puts the window's middle half a pixel off the view's in the tall case, which is
        // 0.5 * 1280 / 889 = 0.72 canvas units; hence the wider tolerance for y. For x the view's
        // own middle is used, so that check can be tight.
        const Vec2 mid = platform::SdlWindow::DrawableToCanvas({r.x + r.w / 2, c.drawable.y / 2}, c.drawable);
        EXPECT_NEAR(mid.x, 360.0f, 0.01f);
        EXPECT_NEAR(mid.y, 640.0f, 1.5f);
    }
    // Positions outside the view are not clamped: (10 - 218) * 720 / 563 is about -266.
    EXPECT_LT(platform::SdlWindow::DrawableToCanvas({10, 500}, {1000, 1000}).x, 0.0f) << "a bar is off the canvas";

    Clean();
    eng::GameObject& root = Root("Canvas");
    Img(root, "Everything", {360, 640}, {720, 1280}, {1, 1, 1, 1});
    Img(root, "Corner", {50, 50}, {100, 100}, {1, 0, 0, 1});
    const eng::Rect view = platform::SdlWindow::LetterboxRect({1000, 1000});
    // Cleared to black so that the bars stand out from the white image filling the canvas.
    const Pixels p = Draw({1000, 1000}, view, {0, 0, 0});
    EXPECT_TRUE(Near(p.At(100, 500), {0, 0, 0})) << "left bar";
    EXPECT_TRUE(Near(p.At(900, 500), {0, 0, 0})) << "right bar";
    EXPECT_TRUE(Near(p.At(500, 500), {1, 1, 1}));
    // Canvas (50, 50) is 50/720 of the view's width in from its left edge.
    EXPECT_TRUE(Near(p.At(218 + 39, 39), {1, 0, 0})) << "bottom-left corner widget";
}

TEST_F(UiTextRender, EveryScriptDrawsLegibleText) {
    eng::GameObject& root = Root("Canvas");
    // Must have the same colour as kSky, which the corner checks below compare against.
    Img(root, "Sky", {360, 640}, {720, 1280}, {0.45f, 0.7f, 0.95f, 1});
    struct Line {
        const char* text;
        float size;
    };
    const Line lines[] = {{"Meadow Run", 64},     {"Привет, мир", 64}, {"مرحبا بالعالم", 64}, {"नमस्ते दुनिया", 64},
                          {"你好，世界", 64},      {"こんにちは", 64},   {"Score 12345", 64},
                          {"Coins 42 · 金币 · نقاط · सिक्के", 30}};
    // Eight lines, 115 apart, run from y = 1200 down to 395. Each rectangle is 110 high, so the
    // rectangles never overlap and one line's white pixels cannot count for another. The lowest
    // ends at 340, above the bar.
    float y = 1200;
    std::vector<eng::Rect> rects;
    for (const Line& line : lines) {
        Label(root, line.text, {360, y}, {680, 110}, line.text, line.size);
        rects.push_back({20, y - 55, 680, 110});
        y -= 115;
    }
    auto& bar = Img(root, "Bar", {360, 220}, {500, 40}, {1.0f, 0.85f, 0.2f, 1});
    bar.fillAmount = 0.5f;
    bar.sprite = "round";
    Img(root, "Button", {200, 100}, {240, 90}, {0.3f, 0.75f, 0.35f, 1}).sprite = "round";
    Label(root, "Caption", {200, 100}, {240, 90}, "PLAY", 40);
    Img(root, "Dot", {560, 100}, {90, 90}, {0.95f, 0.45f, 0.7f, 1}).sprite = "circle";

    // The canvas at its own size, then in the default 540 x 960 window, where glyphs are rasterised smaller.
    for (const float scale : {1.0f, 0.75f}) {
        const Vec2 size{720 * scale, 1280 * scale};
        const Pixels p = Draw(size, {0, 0, size.x, size.y});
        // Lets the checks use canvas coordinates at both scales.
        const auto at = [&](float x, float y) { return p.At(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
        for (size_t i = 0; i < rects.size(); ++i) {
            const eng::Rect& r = rects[i];
            const int white = p.Count(static_cast<int>(r.x * scale), static_cast<int>(r.y * scale),
                                      static_cast<int>((r.x + r.w) * scale), static_cast<int>((r.y + r.h) * scale), IsWhite);
            // The threshold follows the area of the letters, so it shrinks with the square of
            // scale and font size: 600 for size 64 at full scale, 337 at 0.75, and about 132 for
            // the size 30 line at full scale.
            EXPECT_GT(static_cast<float>(white), 600.0f * scale * scale * (lines[i].size / 64) * (lines[i].size / 64))
                << lines[i].text << " drew no text at scale " << scale;
        }
        EXPECT_TRUE(Near(at(560, 100), {0.95f, 0.45f, 0.7f}, 0.02f)) << "circle centre";
        // Inside the dot's 90 x 90 square but outside its circle: 40 pixels off on both axes is a
        // distance of 56.6, against a radius of 45.
        EXPECT_TRUE(Near(at(600, 140), kSky)) << "circle corner stays clear";
        EXPECT_TRUE(Near(at(82, 57), kSky)) << "rounded corner stays clear";
        const char* path = scale == 1.0f ? kPicturePath : "/tmp/meadow_ui_text_540x960.png";
        // PNG stores the top row first while these pixels start at the bottom.
        stbi_flip_vertically_on_write(1);
        EXPECT_NE(stbi_write_png(path, p.w, p.h, 4, p.rgba.data(), p.w * 4), 0) << path;
    }
}

/// The first `n` kana and ideographs the CJK face has, each as UTF-8 (a font cut down to the game's
/// text has a few hundred, the full one thousands).
std::vector<std::string> CjkCharacters(size_t n) {
    std::vector<std::string> out;
    for (const auto& f : Text().faces()) {
        if (f.role != FontRole::Cjk) continue;
        // The range from U+3041 up to U+A000 always takes three UTF-8 bytes, so one pattern
        // encodes it: U+4F60 becomes E4 BD A0. Characters the face lacks have glyph index 0 and
        // are passed over.
        for (char32_t cp = 0x3041; cp < 0xA000 && out.size() < n; ++cp)
            if (FT_Get_Char_Index(f.face, cp) != 0)
                out.push_back({static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                               static_cast<char>(0x80 | (cp & 0x3F))});
    }
    EXPECT_EQ(out.size(), n) << "the CJK face has too few characters for this test";
    return out;
}

TEST_F(UiTextRender, AFullAtlasStartsOverAndTextStillDraws) {
    // Big distinct ideographs fill the atlas several times over.
    const uint32_t generation = Text().atlasGeneration();
    // The first 200 fill the atlas below; the remaining 150 are kept for the wall, so its
    // characters are not among those already laid out.
    const std::vector<std::string> ideographs = CjkCharacters(350);
    std::vector<platform::GlyphQuad> quads;
    for (const float size : {200.0f, 184.0f}) { // two raster sizes: twice the glyphs
        for (size_t i = 0; i < 200; ++i) {
            quads.clear();
            // What matters here is that the glyphs go into the atlas; the quads are thrown away.
            Text().Layout(ideographs[i], size, {0, 0, 720, 300}, eng::TextAlign::Center, 1.0f, quads);
        }
    }
    // The generation must have gone up by at least two, so the atlas started over more than once.
    EXPECT_GT(Text().atlasGeneration(), generation + 1);

    eng::GameObject& root = Root("Canvas");
    Label(root, "Title", {360, 700}, {600, 140}, "HELLO", 96);
    // One text too big for the atlas in one frame must not take the others with it.
    std::string wall;
    for (size_t i = 200; i < 350; ++i) wall += ideographs[i];
    eng::Text& huge = Label(root, "Wall", {360, 200}, {700, 300}, wall, 250);
    // The pixels of this overfull frame are not examined. The next frame, with the wall switched
    // off, must show the title in full, which fails if glyph positions from before a restart are
    // still in use.
    Draw();
    huge.gameObject().SetActive(false);
    const Pixels p = Draw();
    EXPECT_GT(p.Count(60, 630, 660, 770, IsWhite), 2000) << "text after the atlas started over";
}

TEST_F(UiTextRender, RandomBytesLayOutWithoutHarm) {
    // A fixed seed gives the same byte strings on each run, so the iteration number in a failure
    // is enough to reproduce it.
    std::mt19937 rng(7);
    std::vector<platform::GlyphQuad> quads;
    for (int i = 0; i < 1500; ++i) {
        std::string s(rng() % 48, '\0');
        // A quarter of the bytes are forced to ASCII and half of the others land there by chance,
        // so valid characters and broken sequences mix. Lengths run from 0 to 47, which includes
        // the empty string.
        for (char& ch : s) ch = static_cast<char>(rng() % 4 == 0 ? rng() % 128 : rng() % 256);
        quads.clear();
        const float size = 8.0f + static_cast<float>(rng() % 120);
        const float w = Text().Layout(s, size, {0, 0, 720, 100}, eng::TextAlign::Right, 0.75f, quads);
        ASSERT_TRUE(std::isfinite(w) && w >= 0.0f) << i;
        // One sum tests four corners at once, since a NaN or an infinity in any of them makes the
        // total non-finite.
        for (const auto& q : quads)
            ASSERT_TRUE(std::isfinite(q.x0 + q.y0 + q.x1 + q.y1) && q.u0 >= 0 && q.u1 <= 1 && q.v0 <= 1 && q.v1 >= 0) << i;
    }
    // Sizes no one should ask for give nothing rather than trouble.
    for (float bad : {0.0f, -5.0f, NAN, INFINITY, 1e30f}) {
        quads.clear();
        const float w = Text().Layout("abc", bad, {0, 0, 100, 100}, eng::TextAlign::Left, 1.0f, quads);
        EXPECT_TRUE(std::isfinite(w)) << bad;
    }
}

} // namespace

TEST_F(UiTextRender, TextInTheWorldStandsWhereTheCameraSeesItUnderTheCanvases) {
    eng::GameObject& cam = eng::GameObject::Create("Camera");
    cam.tag = "MainCamera";
    // At depth 20 half the view is 20 * tan(45°) = 20 units high, so 40 units span the canvas's
    // 1280 pixels. Height 5 therefore lands at 640 + 5 * 32 = 800.
    cam.AddComponent<eng::Camera>().fieldOfView = 90.0f; // 20 deep, one unit is 32 canvas pixels
    auto word = [](const char* name, Vec3 at) -> eng::TextMesh& {
        eng::GameObject& g = eng::GameObject::Create(name);
        g.transform().SetLocalPosition(at);
        auto& m = g.AddComponent<eng::TextMesh>();
        m.text = "HELLO";
        m.characterSize = 2.0f;
        return m;
    };
    word("Ahead", {0, 5, 20});   // centred on (360, 800), 64 pixels high
    word("Behind", {0, -5, -20}); // would land on (360, 480) if it were not behind the eye
    eng::GameObject& root = Root("Canvas");
    Img(root, "Cover", {400, 800}, {80, 200}, {1, 0, 0, 1}); // x 360..440: part of the word's right half
    const Pixels p = Draw();
    EXPECT_GT(p.Count(0, 740, 360, 860, IsWhite), 300) << "the word ahead is drawn left of its point";
    // The cover spans x 360..440 and y 700..900; a single white pixel there would mean the world's
    // text was drawn after the canvas.
    EXPECT_EQ(p.Count(360, 700, 440, 900, IsWhite), 0) << "a canvas image covers the world's text";
    EXPECT_GT(p.Count(440, 740, 720, 860, IsWhite), 50) << "and the word goes on right of the cover";
    EXPECT_EQ(p.Count(0, 0, p.w, 700, IsWhite), 0) << "nothing of the word behind the camera";
    int x0 = p.w;
    for (int y = 740; y < 860; ++y)
        for (int x = 0; x < 360; ++x)
            if (IsWhite(p.At(x, y))) x0 = std::min(x0, x);
    // Ink was found on both sides of x = 360, and a left edge beyond 200 means less than 160
    // pixels of the word hang to the left of its point.
    EXPECT_GT(x0, 200) << "the word is centred on its point, not left-aligned to it";
}
