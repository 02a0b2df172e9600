// TextRenderer: the faces and their shaping, and the layout of the UI's text: paragraphs broken
// into lines (LineBreaker), each line's glyphs from the atlas (GlyphAtlas) placed in its rectangle,
// and the largest size at which a text fits its box.
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Gl.h"

#include "engine/base/Log.h"
#include "platform/sdl/Utf8Text.h"

namespace platform {
namespace {

using utf8::Decode;
using utf8::IsMarkOrJoiner;
using utf8::IsSpace;
using utf8::Sanitize;

/// Raster sizes are bucketed so a handful of sizes share atlas entries; big sizes more coarsely.
int RasterPx(float px) {
    if (!std::isfinite(px) || px <= 0.0f) return 0;
    int p = static_cast<int>(std::lround(std::min(px, 256.0f)));
    p = std::max(p, 4);
    if (p > 128) return (p + 4) / 8 * 8;
    if (p > 48) return (p + 2) / 4 * 4;
    return p;
}

const char* RoleName(FontRole r) {
    static const char* const kNames[] = {"Latin", "Arabic", "Devanagari", "CJK", "fallback"};
    return kNames[static_cast<int>(r)];
}

} // namespace

TextRenderer::TextRenderer(TextConfig config) : config_(std::move(config)) {}

TextRenderer::~TextRenderer() {
    // The atlas belongs to a GL context that may be gone by now; ReleaseGl() is the owner's job.
    shaper_.reset(); // it may hold references to the faces
    for (FontFace& f : faces_) FT_Done_Face(f.face);
    if (ft_) FT_Done_FreeType(ft_);
}

bool TextRenderer::Init(std::string* error) {
    if (ft_) return !faces_.empty();
    shaper_ = MakeTextShaper(config_.shaper);
    if (!shaper_) {
        if (error) *error = fmt::format("this build has no {} text shaper", ShaperName(config_.shaper));
        return false;
    }
    std::unique_ptr<FontSource> source = MakeFontSource(config_.fonts, config_.fontFolder);
    if (!source) {
        if (error) *error = fmt::format("this build has no {} font source", FontSourceName(config_.fonts));
        return false;
    }
    if (!source->Open(error)) return false;
    if (FT_Init_FreeType(&ft_) != 0) {
        ft_ = nullptr;
        if (error) *error = "FreeType could not start";
        return false;
    }
    // The character a role's face must have to be taken for it.
    auto probe = [](FontRole role) -> char32_t {
        switch (role) {
        case FontRole::Latin: return U'A';
        case FontRole::Arabic: return 0x0645;
        case FontRole::Devanagari: return 0x0928;
        case FontRole::Cjk: return 0x4F60;
        case FontRole::Fallback: return 0xFFFD;
        }
        return U'A';
    };
    std::string summary, latinFault;
    for (const FontRole role : kFontRoles) {
        const char32_t want = probe(role);
        bool placed = false, faulted = false;
        for (const FontCandidate& m : source->Candidates(role)) {
            const bool known = std::any_of(faces_.begin(), faces_.end(),
                                           [&](const FontFace& f) { return f.file == m.file && f.index == m.index; });
            if (known) {
                // An earlier face already covers this script when it has the probe character.
                placed = std::any_of(faces_.begin(), faces_.end(), [&](const FontFace& f) {
                    return f.file == m.file && FT_Get_Char_Index(f.face, want) != 0;
                });
                if (placed) break;
                continue;
            }
            FT_Face face = nullptr;
            const char* fault = nullptr;
            if (FT_New_Face(ft_, m.file.c_str(), m.index, &face) != 0) {
                face = nullptr;
                fault = "it is missing or not a font FreeType can open";
            } else if (!FT_IS_SCALABLE(face)) {
                fault = "it is not a scalable font";
            } else if (FT_Get_Char_Index(face, want) == 0) {
                fault = "it lacks the characters of its role";
            }
            if (fault) {
                if (face) FT_Done_Face(face);
                // A face the manifest names is part of the game: its loss is a fault, not a search miss.
                if (m.listed) {
                    const std::string what = fmt::format("the {} font {} cannot be used: {}", RoleName(role), m.file, fault);
                    if (role == FontRole::Latin) latinFault = what; // Init fails with it
                    else eng::Log::Error("Text: " + what);
                    faulted = true;
                }
                continue;
            }
            faces_.push_back({role, m.family, m.file, m.index, face});
            summary += fmt::format("{}{} ({})", summary.empty() ? "" : ", ", m.family, RoleName(role));
            placed = true;
            break;
        }
        if (!placed && !faulted && role != FontRole::Fallback)
            eng::Log::Warningf("Text: no {} font found; such text shows empty boxes", RoleName(role));
        if (faces_.empty()) {
            if (error)
                *error = !latinFault.empty() ? latinFault : fmt::format("no Latin font found with {}", FontSourceName(config_.fonts));
            source->Close();
            return false;
        }
    }
    source->Close();
    for (const FontFace& f : faces_) ftFaces_.push_back(f.face);
    eng::Log::Infof("Text fonts: {}", summary);
    return true;
}

void TextRenderer::SetPixelSize(int px) {
    if (px == currentPx_) return;
    for (FontFace& f : faces_) FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
    currentPx_ = px;
}

int TextRenderer::FaceFor(char32_t cp, int previous) const {
    const bool mark = IsMarkOrJoiner(cp);
    if (previous >= 0 && (mark || IsSpace(cp))) {
        if (mark || FT_Get_Char_Index(faces_[static_cast<size_t>(previous)].face, cp) != 0) return previous;
    }
    for (size_t i = 0; i < faces_.size(); ++i)
        if (FT_Get_Char_Index(faces_[i].face, cp) != 0) return static_cast<int>(i);
    return previous >= 0 ? previous : 0;
}

float TextRenderer::ShapeClean(std::string_view clean, int px, std::vector<ShapedGlyph>& out) {
    out.clear();
    if (clean.empty() || faces_.empty() || px <= 0) return 0.0f;
    SetPixelSize(px);
    // Runs of characters that share a face, in UTF-8 bytes; both shapers take the same runs.
    faceRuns_.clear();
    int previous = -1;
    for (size_t i = 0; i < clean.size();) {
        char32_t cp;
        const size_t len = Decode(clean, i, cp);
        const int f = FaceFor(cp, previous);
        if (faceRuns_.empty() || f != faceRuns_.back().face)
            faceRuns_.push_back({static_cast<uint32_t>(i), 0, f});
        faceRuns_.back().length += static_cast<uint32_t>(len);
        previous = f;
        i += len;
    }
    return shaper_->Shape(clean, faceRuns_, ftFaces_, px, out);
}

ShapedLine TextRenderer::Shape(std::string_view utf8, float pixelSize) {
    ShapedLine line;
    const int px = RasterPx(pixelSize);
    Sanitize(utf8, line.text, false);
    if (px == 0) return line;
    const float scale = pixelSize / static_cast<float>(px);
    line.width = ShapeClean(line.text, px, line.glyphs) * scale;
    for (ShapedGlyph& g : line.glyphs) {
        g.x *= scale;
        g.y *= scale;
        g.advance *= scale;
    }
    return line;
}

float TextRenderer::MeasureWidth(std::string_view utf8, float pixelSize) {
    const int px = RasterPx(pixelSize);
    if (px == 0) return 0.0f;
    Sanitize(utf8, clean_, true);
    float widest = 0.0f;
    for (size_t start = 0; start <= clean_.size();) {
        const size_t end = std::min(clean_.find('\n', start), clean_.size());
        widest = std::max(widest, ShapeClean(std::string_view(clean_).substr(start, end - start), px, shaped_));
        start = end + 1;
    }
    return widest * pixelSize / static_cast<float>(px);
}

const GlyphAtlas::Glyph& TextRenderer::GlyphFor(int face, uint32_t glyph, int px) {
    if (const GlyphAtlas::Glyph* g = atlas_.Find(face, glyph, px)) return *g;
    SetPixelSize(px);
    return atlas_.Add(face, faces_[static_cast<size_t>(face)].face, glyph, px);
}

struct TextRenderer::ShapedWidth final : LineBreaker::Measure {
    ShapedWidth(TextRenderer& text, int px) : text(text), px(px) {}
    float Width(std::string_view piece) override { return text.ShapeClean(piece, px, text.shaped_); }
    TextRenderer& text;
    int px;
};

void TextRenderer::BreakParagraph(std::string_view para, int px, int wrapPx, std::vector<std::string_view>& lines) {
    ShapedWidth measure(*this, px);
    breaker_.Break(para, wrapPx, measure, lines);
}

void TextRenderer::BuildBlock(std::string_view utf8, int px, int wrapPx, Block& block) {
    Sanitize(utf8, clean_, true);
    const std::string_view all(clean_);
    auto addLine = [&](std::string_view line) {
        const auto first = static_cast<uint32_t>(block.quads.size());
        const float width = ShapeClean(line, px, shaped_);
        for (const ShapedGlyph& sg : shaped_) {
            const GlyphAtlas::Glyph& g = GlyphFor(sg.face, sg.glyph, px);
            if (g.empty) continue;
            block.quads.push_back({sg.x + g.x0, sg.y + g.y0, sg.x + g.x1, sg.y + g.y1, g.u0, g.v0, g.u1, g.v1});
        }
        block.lines.push_back({first, static_cast<uint32_t>(block.quads.size()) - first, width});
    };
    auto addParagraph = [&](std::string_view para) {
        lineViews_.clear();
        BreakParagraph(para, px, wrapPx, lineViews_);
        for (std::string_view line : lineViews_) addLine(line);
    };
    // At most twice: the second pass starts on an emptied atlas when the first filled it up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t gen = atlas_.generation();
        block.quads.clear();
        block.lines.clear();
        for (size_t start = 0; start <= all.size();) {
            const size_t end = std::min(all.find('\n', start), all.size());
            addParagraph(all.substr(start, end - start));
            start = end + 1;
        }
        block.atlasGen = atlas_.generation();
        block.wrapPx = wrapPx;
        if (gen == atlas_.generation()) return;
    }
    // Even an empty atlas cannot hold this text's glyphs at this size: its first glyphs were
    // overwritten by its last. Drawing nothing beats drawing garbage.
    eng::Log::Warningf("Text: {} bytes of text at {} px need more than the glyph atlas; not drawn", utf8.size(), px);
    block.quads.clear();
    for (Line& line : block.lines) line.first = line.count = 0;
}

TextRenderer::Block* TextRenderer::PrepareBlock(std::string_view utf8, float size, const eng::Rect& rect,
                                               float pixelsPerUnit, bool wrap, LineBox& box) {
    if (!std::isfinite(size) || size <= 0.0f || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) return nullptr;
    const int px = RasterPx(size * pixelsPerUnit);
    if (px == 0 || faces_.empty() || utf8.empty() || !atlas_.Ensure()) return nullptr;
    BlockMap& map = blocks_[px];
    auto it = map.find(utf8);
    if (it == map.end()) {
        it = map.emplace(std::string(utf8), Block{}).first;
        ++blockCount_;
    }
    Block& b = it->second;
    const float s = size / static_cast<float>(px);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(rect.w / s)) : 0;
    if (b.atlasGen != atlas_.generation() || b.wrapPx != wrapPx) BuildBlock(utf8, px, wrapPx, b);
    b.lastUsed = frame_;

    // The first face's metrics set the line box, whatever faces the glyphs came from.
    SetPixelSize(px);
    const FT_Size_Metrics& m = faces_[0].face->size->metrics;
    box.scale = s;
    box.ascender = static_cast<float>(m.ascender) / 64.0f * s;
    box.descender = static_cast<float>(m.descender) / 64.0f * s;
    box.height = static_cast<float>(m.height) / 64.0f * s;
    return &b;
}

void TextRenderer::PlaceLine(const Block& b, const Line& line, const LineBox& box, float lineCentre,
                             const eng::Rect& rect, eng::TextAlign align, std::vector<GlyphQuad>& out) const {
    const float s = box.scale, width = line.width * s;
    const float baseline = lineCentre - (box.ascender + box.descender) * 0.5f;
    float x = rect.x;
    if (align == eng::TextAlign::Center) x = rect.x + (rect.w - width) * 0.5f;
    else if (align == eng::TextAlign::Right) x = rect.x + rect.w - width;
    for (uint32_t q = line.first; q < line.first + line.count; ++q) {
        const GlyphQuad& g = b.quads[q];
        out.push_back({x + g.x0 * s, baseline + g.y0 * s, x + g.x1 * s, baseline + g.y1 * s, g.u0, g.v0, g.u1, g.v1});
    }
}

float TextRenderer::LayoutScrolled(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align,
                                   float pixelsPerUnit, float offset, std::vector<GlyphQuad>& out) {
    LineBox box;
    const Block* b = PrepareBlock(utf8, size, rect, pixelsPerUnit, true, box);
    if (!b) return 0.0f;
    const float top = rect.y + rect.h + offset;
    for (size_t i = 0; i < b->lines.size(); ++i) {
        const float lineCentre = top - (static_cast<float>(i) + 0.5f) * box.height;
        if (lineCentre - box.height * 0.5f > rect.y + rect.h) continue; // scrolled past, above the top
        if (lineCentre + box.height * 0.5f < rect.y) break;            // not reached yet, below the bottom
        PlaceLine(*b, b->lines[i], box, lineCentre, rect, align, out);
    }
    return static_cast<float>(b->lines.size()) * box.height;
}

float TextRenderer::Layout(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align,
                           float pixelsPerUnit, std::vector<GlyphQuad>& out, bool wrap) {
    LineBox box;
    const Block* block = PrepareBlock(utf8, size, rect, pixelsPerUnit, wrap, box);
    if (!block) return 0.0f;
    const Block& b = *block;
    const float lineH = box.height;
    const float n = static_cast<float>(b.lines.size());
    float centreY = rect.y + rect.h * 0.5f;
    // A wrapped text taller than its box is read from its top; what does not fit is left out.
    const bool overflows = wrap && n * lineH > rect.h;
    if (overflows) centreY = rect.y + rect.h - n * lineH * 0.5f;
    float widest = 0.0f;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const Line& line = b.lines[i];
        const float width = line.width * box.scale;
        const float lineCentre = centreY + ((n - 1.0f) * 0.5f - static_cast<float>(i)) * lineH;
        if (overflows && lineCentre - lineH * 0.5f < rect.y - 0.01f) break;
        widest = std::max(widest, width);
        PlaceLine(b, line, box, lineCentre, rect, align, out);
    }
    return widest;
}

void TextRenderer::ReleaseGl() { atlas_.Release(); }

float TextRenderer::InkWidth(std::string_view line, int px) {
    const float pen = ShapeClean(line, px, shaped_);
    // Marks and matras reach past their advances (Hindi "ें" at the end of a word): the line is as
    // wide as its pen travel plus the larger overhang on both sides, so it fits whatever its alignment.
    float over = 0.0f;
    for (const ShapedGlyph& g : shaped_) {
        FT_Face f = faces_[static_cast<size_t>(g.face)].face;
        if (FT_Load_Glyph(f, g.glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) continue;
        const float left = g.x + static_cast<float>(f->glyph->metrics.horiBearingX) / 64.0f;
        const float right = left + static_cast<float>(f->glyph->metrics.width) / 64.0f;
        over = std::max({over, -left, right - pen});
    }
    return pen + 2.0f * over;
}

bool TextRenderer::Fits(std::string_view clean, float size, const eng::Rect& rect, bool wrap, float pixelsPerUnit) {
    // The same raster size, scale and line breaks as Layout() uses, so what fits here fits there.
    const int px = RasterPx(size * pixelsPerUnit);
    if (px == 0) return true;
    const float s = size / static_cast<float>(px);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(rect.w / s)) : 0;
    size_t lines = 0;
    for (size_t start = 0; start <= clean.size();) {
        const size_t end = std::min(clean.find('\n', start), clean.size());
        fitLines_.clear();
        BreakParagraph(clean.substr(start, end - start), px, wrapPx, fitLines_);
        for (std::string_view line : fitLines_)
            if (InkWidth(line, px) * s > rect.w + 0.5f) return false;
        lines += fitLines_.size();
        start = end + 1;
    }
    if (!wrap) return true;
    SetPixelSize(px);
    const float lineH = static_cast<float>(faces_[0].face->size->metrics.height) / 64.0f * s;
    return static_cast<float>(lines) * lineH <= rect.h + 0.5f;
}

float TextRenderer::FitSize(std::string_view utf8, float size, float minSize, const eng::Rect& rect, bool wrap,
                            float pixelsPerUnit) {
    if (faces_.empty() || !std::isfinite(size) || size <= 0.0f || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f)
        return size;
    minSize = std::isfinite(minSize) ? std::min(std::max(minSize, 1.0f), size) : size;
    const FitKey key{size, minSize, rect.w, rect.h, pixelsPerUnit, wrap};
    // One text may sit in boxes of several sizes at once ("YES" on two popups): each has its entry.
    auto it = fits_.find(utf8);
    if (it != fits_.end())
        for (const Fit& f : it->second)
            if (f.key == key) return f.result;
    if (fits_.size() > 512) { // counters make new strings; fitted texts are few
        fits_.clear();
        it = fits_.end();
    }
    Sanitize(utf8, fitText_, true);
    float result = size;
    if (!Fits(fitText_, size, rect, wrap, pixelsPerUnit)) {
        // Fitting is not linear in the size (rasters are bucketed, wrapped lines jump): search.
        float lo = minSize, hi = size;
        result = minSize;
        for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (Fits(fitText_, mid, rect, wrap, pixelsPerUnit)) {
                result = mid;
                lo = mid;
            } else {
                hi = mid;
            }
        }
    }
    if (it == fits_.end()) it = fits_.emplace(std::string(utf8), std::vector<Fit>{}).first;
    if (it->second.size() >= 8) it->second.clear(); // a box that keeps changing size (an animation)
    it->second.push_back({key, result});
    return result;
}

void TextRenderer::EndFrame() {
    ++frame_;
    if (blockCount_ <= 256) return;
    // Counters and timers make a new string most frames; drop what has not been drawn for a while.
    for (auto& [px, map] : blocks_) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUsed + 300 < frame_) {
                it = map.erase(it);
                --blockCount_;
            } else {
                ++it;
            }
        }
    }
}

} // namespace platform