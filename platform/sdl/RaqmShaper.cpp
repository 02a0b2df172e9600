// The desktop's shaper: raqm does the bidirectional layout, script runs and HarfBuzz shaping for us.
#include <raqm.h>

#include "platform/sdl/TextShaper.h"

namespace platform {
namespace {

class RaqmShaper final : public TextShaper {
public:
    ShaperKind kind() const override { return ShaperKind::Raqm; }

    // Fills `out` with positioned glyphs and returns the pen position after the last one, in
    // pixels. Empty text, no faces or a raqm failure gives 0 and leaves `out` empty, because it is
    // cleared first.
    float Shape(std::string_view clean, std::span<const FaceRun> runs, std::span<const FT_Face> faces, int /*px*/,
                std::vector<ShapedGlyph>& out) override {
        out.clear();
        if (clean.empty() || faces.empty()) return 0.0f;
        raqm_t* rq = raqm_create();
        if (!rq) return 0.0f;
        bool ok = raqm_set_text_utf8(rq, clean.data(), clean.size()) &&
                  raqm_set_par_direction(rq, RAQM_DIRECTION_DEFAULT) && raqm_set_freetype_load_flags(rq, FT_LOAD_TARGET_LIGHT);
        // Ranges are in UTF-8 bytes because the text was set as UTF-8.
        for (const FaceRun& r : runs)
            ok = ok && raqm_set_freetype_face_range(rq, faces[static_cast<size_t>(r.face)], r.start, r.length);
        size_t count = 0;
        // raqm owns this array, so it is read before raqm_destroy. A failed setup or layout leaves
        // it null and the loop is skipped.
        const raqm_glyph_t* glyphs = ok && raqm_layout(rq) ? raqm_get_glyphs(rq, &count) : nullptr;
        float pen = 0.0f;
        for (size_t i = 0; glyphs && i < count; ++i) {
            const raqm_glyph_t& g = glyphs[i];
            // raqm reports the FT_Face itself, which is searched for to get its index in `faces`;
            // no match counts as face 0.
            int face = 0;
            for (size_t k = 0; k < faces.size(); ++k)
                if (faces[k] == g.ftface) face = static_cast<int>(k);
            // raqm's positions are in 64ths of a pixel: an x_advance of 640 moves the pen by 10.
            const float advance = static_cast<float>(g.x_advance) / 64.0f;
            out.push_back({g.index, face, pen + static_cast<float>(g.x_offset) / 64.0f,
                           static_cast<float>(g.y_offset) / 64.0f, advance, g.cluster});
            pen += advance;
        }
        raqm_destroy(rq);
        return pen;
    }
};

} // namespace

std::unique_ptr<TextShaper> MakeRaqmShaper() { return std::make_unique<RaqmShaper>(); }

} // namespace platform
