// The fonts a build without fontconfig ships (scripts/web-fonts, subset to the game's text) cover
// every phrase of every language and draw it as the desktop's full system fonts do; and a broken
// font folder is told in one clear line, never drawn as empty boxes without a word.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/scenes/LanguagesPanel.h"
#include "engine/services/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/ui/LocalizationScript.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/game/ShippedPhrases.h"
#include "tests/render/GlFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using eng::Localization;
using platform::FontSourceKind;
using platform::ShapedLine;
using platform::TextConfig;
using platform::TextRenderer;

/// Runs scripts/web-fonts into `dir`; its exit status (no shell: the path is passed as it is).
int RunWebFonts(const std::string& dir) {
    const std::string script = std::string(MR_CONTENT_DIR) + "/../scripts/web-fonts";
    std::vector<char*> argv{const_cast<char*>(script.c_str()), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempDir() {
    std::string pattern = (fs::temp_directory_path() / "meadow-fonts-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

/// The system fonts' renderer and one on the subset fonts, each with its own UI renderer.
class BundledFontRender : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (!context_) return;
        context_->MakeCurrent();
        folder_ = TempDir();
        if (folder_.empty() || RunWebFonts(folder_) != 0) {
            setupError_ = "scripts/web-fonts failed into " + folder_;
            return;
        }
        TextConfig bundled;
        bundled.fonts = FontSourceKind::Bundled;
        bundled.fontFolder = folder_;
        TextConfig system;
        system.fonts = FontSourceKind::Fontconfig;
        const bool haveSystem = platform::MakeFontSource(FontSourceKind::Fontconfig, {}) != nullptr;
        for (auto [text, ui, config] : {std::tuple{&bundled_, &bundledUi_, bundled}, std::tuple{&system_, &systemUi_, system}}) {
            if (text == &system_ && !haveSystem) break; // a build like the browser's: nothing to compare with
            *text = new TextRenderer(config);
            *ui = new platform::UiRenderer(**text);
            std::string error;
            if (!(*text)->Init(&error) || !(*ui)->Init(&error)) setupError_ = error;
        }
    }
    static void TearDownTestSuite() {
        if (context_) context_->MakeCurrent();
        for (auto [text, ui] : {std::pair{&bundled_, &bundledUi_}, std::pair{&system_, &systemUi_}}) {
            if (*ui && context_) (*ui)->Release();
            if (*text && context_) (*text)->ReleaseGl();
            delete *ui;
            delete *text;
            *ui = nullptr;
            *text = nullptr;
        }
        std::error_code ec;
        if (!folder_.empty()) {
            fs::remove_all(folder_, ec);
            fs::remove(fs::path(folder_).parent_path() / fmt::format(".{}.lock", fs::path(folder_).filename().string()), ec);
        }
        GlTest::TearDownTestSuite();
    }
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        Localization::Reset();
        std::string error;
        ASSERT_TRUE(Localization::Load(ShippedPhrasesPath(), error)) << error;
    }
    void TearDown() override {
        Localization::Reset();
        GlTest::TearDown();
    }

    /// The UI under the canvas drawn by `ui` at 540 x 960, as RGBA rows.
    static std::vector<uint8_t> Draw(platform::UiRenderer& ui) {
        std::string error;
        auto target = platform::RenderTarget::Create(540, 960, error);
        EXPECT_TRUE(target) << error;
        if (!target) return {};
        target->Bind();
        glClearColor(0.30f, 0.50f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw({0, 0, 540, 960});
        std::vector<uint8_t> pixels = target->ReadPixels();
        platform::RenderTarget::Unbind();
        return pixels;
    }

    static inline std::string folder_, setupError_;
    static inline TextRenderer *bundled_ = nullptr, *system_ = nullptr;
    static inline platform::UiRenderer *bundledUi_ = nullptr, *systemUi_ = nullptr;
};

TEST_F(BundledFontRender, EveryPhraseOfEveryLanguageShapesFromTheSubsetFontsAsFromTheSystemFonts) {
    ASSERT_EQ(bundled_->faces().size(), std::size(platform::kFontRoles)) << "a face for every role";
    // Without fontconfig in this build, the subset fonts are compared with themselves: every
    // character still needs its glyph.
    TextRenderer& system = system_ ? *system_ : *bundled_;
    // The same roles in the same order: a face index means the same script in both.
    ASSERT_EQ(bundled_->faces().size(), system.faces().size());
    for (size_t i = 0; i < bundled_->faces().size(); ++i) EXPECT_EQ(bundled_->faces()[i].role, system.faces()[i].role);
    int lines = 0;
    for (const std::string& phrase : ShippedPhraseNames()) {
        for (const std::string& language : Localization::Languages()) {
            const std::string text = Localization::Get(phrase, language);
            const ShapedLine ours = bundled_->Shape(text, 40.0f), full = system.Shape(text, 40.0f);
            // Glyph ids differ (the subset renumbers them), but every character has its glyph, from
            // the face the full fonts take it from, and the line is as wide.
            ASSERT_EQ(ours.glyphs.size(), full.glyphs.size()) << language << ": " << text;
            for (size_t i = 0; i < ours.glyphs.size(); ++i) {
                const auto &g = ours.glyphs[i], &h = full.glyphs[i];
                EXPECT_NE(g.glyph, 0u) << language << ": " << text << ": the subset lost the character at byte " << g.cluster
                                       << " (" << bundled_->faces()[static_cast<size_t>(g.face)].family << ")";
                EXPECT_EQ(g.face, h.face) << language << ": " << text << " at byte " << g.cluster;
                EXPECT_EQ(g.cluster, h.cluster) << language << ": " << text;
                EXPECT_NEAR(g.x, h.x, 0.01f) << language << ": " << text << " at byte " << g.cluster;
                EXPECT_NEAR(g.y, h.y, 0.01f) << language << ": " << text << " at byte " << g.cluster;
            }
            EXPECT_NEAR(ours.width, full.width, 0.01f) << language << ": " << text;
            ++lines;
        }
    }
    EXPECT_GT(lines, 600);
}

TEST_F(BundledFontRender, PhrasesOfEveryScriptAndTheLanguagesPanelDrawAsWithTheSystemFonts) {
    if (!system_) GTEST_SKIP() << "this build has no fontconfig to compare with";
    eng::GameObject& root = ScreenCanvas();
    float y = 1240;
    const char* phrases[] = {"Do You Really Want To Exit?", "Not Enough Coins!"};
    for (const std::string& language : Localization::Languages()) {
        for (const char* phrase : phrases) {
            auto& t = ui::Widget(root.transform(), phrase, {0, 0}, {360, y}, {660, 56}).AddComponent<eng::Text>();
            t.fontSize = 40;
            t.bestFit = true;
            t.text = Localization::Get(phrase, language);
            y -= 60;
        }
    }
    ASSERT_GT(y, 100.0f);
    const std::vector<uint8_t> ours = Draw(*bundledUi_), full = Draw(*systemUi_);
    eng::GameObject::Destroy(&root);
    eng::Engine::Frame(1.0 / 60.0);

    // The languages panel writes each language's name in its own script, from the code.
    eng::GameObject& menu = ScreenCanvas();
    auto& script = eng::GameObject::Create("Localization", &menu.transform()).AddComponent<LocalizationScript>();
    ui::BuildLanguagesPanel(menu.transform(), script).SetActive(true);
    eng::Engine::Frame(1.0 / 60.0);
    const std::vector<uint8_t> oursPanel = Draw(*bundledUi_), fullPanel = Draw(*systemUi_);

    for (auto [a, b, what] : {std::tuple{&ours, &full, "phrases"}, std::tuple{&oursPanel, &fullPanel, "languages panel"}}) {
        ASSERT_EQ(a->size(), b->size());
        // The subset keeps the outlines and the characters FreeType's light auto-hinter measures
        // each script by, so today the pictures are equal. The slack is for glyphs the hinter
        // sorts by the whole glyph set (superscripts, spacing accents) should a phrase take one
        // up: a pixel's shift in a few places, never a missing or different glyph.
        size_t inked = 0, differing = 0;
        int worst = 0;
        for (size_t i = 0; i < a->size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int((*a)[i + c]) - int((*b)[i + c])));
            worst = std::max(worst, d);
            const bool ink = (*b)[i] != (*b)[0] || (*b)[i + 1] != (*b)[1] || (*b)[i + 2] != (*b)[2];
            inked += ink;
            differing += d > 16;
        }
        EXPECT_GT(inked, 20000u) << what << ": the texts must be drawn at all";
        EXPECT_LE(differing, inked / 2000) << what << ": " << differing << " of " << inked << " pixels differ (worst by " << worst << ")";
    }
}

} // namespace

namespace {

/// A font folder made for one case, removed afterwards.
struct Folder {
    std::string path = TempDir();
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void Write(const std::string& name, const std::string& bytes) const { std::ofstream(fs::path(path) / name, std::ios::binary) << bytes; }
    void CopyFont(const std::string& name) const {
        fs::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", fs::path(path) / name);
    }
};

class FontFolder : public EngineTest {};

TEST_F(FontFolder, AMissingOrBrokenFolderManifestOrFontIsToldInOneLineNamingIt) {
    struct Case {
        const char* what;
        void (*make)(const Folder&);
        bool starts;              // Init() still succeeds (a face other than Latin is lost)
        const char* says;         // in Init's error, or in the one error line when it starts
    };
    const Case cases[] = {
        {"no folder", [](const Folder& f) { fs::remove_all(f.path); }, false, "does not exist"},
        {"no manifest", [](const Folder& f) { f.CopyFont("latin.ttf"); }, false, "fonts.json cannot be read"},
        {"manifest not JSON", [](const Folder& f) { f.Write("fonts.json", "{\"Latin\": "); }, false, "fonts.json is not a font list"},
        {"manifest a list", [](const Folder& f) { f.Write("fonts.json", "[1, 2]"); }, false, "not a JSON object"},
        {"no Latin role", [](const Folder& f) { f.Write("fonts.json", R"({"Arabic": {"file": "a.ttf"}})"); }, false,
         "names no \"Latin\" font"},
        {"role without file", [](const Folder& f) { f.Write("fonts.json", R"({"Latin": {"index": 0}})"); }, false,
         "\"Latin\" needs a \"file\""},
        {"file outside the folder", [](const Folder& f) { f.Write("fonts.json", R"({"Latin": {"file": "../latin.ttf"}})"); },
         false, "names no file of the folder"},
        {"bad face index", [](const Folder& f) { f.CopyFont("latin.ttf"); f.Write("fonts.json", R"({"Latin": {"file": "latin.ttf", "index": -1}})"); },
         false, "is no face number"},
        {"Latin file missing", [](const Folder& f) { f.Write("fonts.json", R"({"Latin": {"file": "latin.ttf"}})"); }, false,
         "latin.ttf cannot be used: it is missing"},
        {"Latin file not a font", [](const Folder& f) { f.Write("latin.ttf", "not a font"); f.Write("fonts.json", R"({"Latin": {"file": "latin.ttf"}})"); },
         false, "latin.ttf cannot be used"},
        {"Arabic file missing",
         [](const Folder& f) { f.CopyFont("latin.ttf"); f.Write("fonts.json", R"({"Latin": {"file": "latin.ttf"}, "Arabic": {"file": "arabic.ttf"}})"); },
         true, "Text: the Arabic font"},
        {"Arabic file of the wrong script",
         [](const Folder& f) { f.CopyFont("latin.ttf"); f.CopyFont("arabic.ttf"); f.Write("fonts.json", R"({"Latin": {"file": "latin.ttf"}, "Arabic": {"file": "arabic.ttf"}})"); },
         true, "arabic.ttf cannot be used: it lacks the characters of its role"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        c.make(folder);
        TextConfig config;
        config.fonts = FontSourceKind::Bundled;
        TextRenderer text(config);
        text.SetFontFolder(folder.path);
        if (c.starts) ExpectError(c.says);
        std::string error;
        EXPECT_EQ(text.Init(&error), c.starts) << error;
        if (!c.starts) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            // Named by its path, so the player's report says which file to look at.
            EXPECT_NE(error.find(fs::path(folder.path).filename().string()), std::string::npos) << error;
        }
        int lines = 0; // about Arabic (the roles the manifest leaves out have their own warnings)
        for (const eng::LogLine& line : eng::Log::Entries())
            lines += line.level >= eng::LogLevel::Warning && line.text.find("Arabic") != std::string::npos;
        EXPECT_EQ(lines, c.starts ? 1 : 0) << "one line, not a line and a warning about the same loss";
        CheckErrors();
    }
}

TEST_F(FontFolder, AManifestWithEveryRoleOpensItsFacesInFallbackOrder) {
    Folder folder;
    for (const char* name : {"l.ttf", "a.ttf", "d.ttf"}) folder.CopyFont(name);
    fs::copy_file("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", fs::path(folder.path) / "a.ttf",
                  fs::copy_options::overwrite_existing);
    fs::copy_file("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", fs::path(folder.path) / "d.ttf",
                  fs::copy_options::overwrite_existing);
    // Roles in any order in the file, an unknown key ignored, "family" and "index" optional.
    folder.Write("fonts.json", R"({"Devanagari": {"file": "d.ttf"}, "Arabic": {"file": "a.ttf", "family": "Arabic Bold"},
                                  "Latin": {"file": "l.ttf", "index": 0}, "comment": "made by hand"})");
    TextConfig config;
    config.fonts = FontSourceKind::Bundled;
    config.fontFolder = folder.path;
    TextRenderer text(config);
    std::string error;
    ASSERT_TRUE(text.Init(&error)) << error;
    int warned = 0; // the roles the manifest leaves out, as when fontconfig finds none
    for (const eng::LogLine& l : eng::Log::Entries()) warned += l.text.find("no CJK font found") != std::string::npos;
    EXPECT_EQ(warned, 1);
    ASSERT_EQ(text.faces().size(), 3u);
    EXPECT_EQ(text.faces()[0].role, platform::FontRole::Latin);
    EXPECT_EQ(text.faces()[0].family, "l.ttf");
    EXPECT_EQ(text.faces()[1].family, "Arabic Bold");
    EXPECT_EQ(text.faces()[2].role, platform::FontRole::Devanagari);
    const ShapedLine line = text.Shape("Hi مرحبا नमस्ते", 30.0f);
    for (const auto& g : line.glyphs) EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster;
}

} // namespace
