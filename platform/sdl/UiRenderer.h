// UiRenderer: draws every active Canvas tree over the 3D view, into the framebuffer bound at the
// time of Draw().
//
// Canvases go in sortingOrder (ties in scene order); inside a canvas parents draw before their
// children and later siblings over earlier ones. Images are coloured rectangles or procedural
// sprite shapes by name ("round" corners, "circle", "diamond"), texts come from the TextRenderer with a soft dark outline so light text
// reads over the sky. The whole UI comes from one dynamic vertex buffer, drawn in paint order with
// one draw per run of quads of kinds drawn by the same program (plain; glyph and halo; rounded;
// diamond); the buffers are kept from frame to frame, so a warm frame allocates nothing
// unless a text changed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/TextRenderer.h"

namespace eng {
class Camera;
class GameObject;
class TextMesh;
}

namespace platform {

class UiRenderer {
public:
    /// Quad kinds (plain, glyph, halo, rounded, diamond), and the programs that draw them: a glyph
    /// and its halo share one.
    static constexpr int kKinds = 5, kPrograms = 4;

    /// `text` must outlive the renderer.
    explicit UiRenderer(TextRenderer& text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Compiles the shader and makes the buffers; the GL context must be current. False with `error`.
    bool Init(std::string* error);
    /// Deletes the GL objects; call with the context current before it goes away.
    void Release();

    /// Draws the UI of every loaded scene into the bound framebuffer, the 720 x 1280 canvas mapped
    /// onto `viewport` (framebuffer pixels, origin bottom left). Run once per frame after the 3D view.
    void Draw(const eng::Rect& viewport);
    /// Builds this frame's quads for `viewport` without drawing them, so the caller can ask
    /// coversView() before the 3D pass; the next Draw() of the same viewport draws them. False when
    /// there is nothing to draw with (no programs, an empty viewport).
    bool Prepare(const eng::Rect& viewport);
    /// Whether the quads built last hold an opaque rectangle over the whole canvas (a full-screen
    /// ad, an opaque screen): nothing drawn under the UI can be seen.
    bool coversView() const { return coversView_; }

    /// Quads (rectangles and glyph layers) and draw calls of the last Draw().
    int lastQuadCount() const { return lastQuads_; }
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Vertex {
        float x, y;       // canvas pixels
        float u, v;       // atlas coordinates, or position from the shape's centre for shapes
        uint8_t rgba[4];
        float kind, p0, p1, p2; // what the fragment shader does with it (see UiRenderer.cpp)
    };

    void Build(float pixelsPerUnit);
    void Visit(eng::GameObject& g, float pixelsPerUnit, float alpha = 1.0f);
    void DrawImage(const eng::Image& image, const eng::Rect& r, float alpha = 1.0f);
    void DrawText(const eng::Text& text, const eng::Rect& r, float pixelsPerUnit, float scale = 1.0f,
                  float alpha = 1.0f);
    void DrawLines(std::string_view utf8, float fontSize, const eng::Vec4& color, eng::TextAlign align, const eng::Rect& r,
                   float pixelsPerUnit, bool wrap = false);
    /// A text in a scroll view: at its font size, moved by the view's offset, cut at the rectangle;
    /// tells the view how tall the text is.
    void DrawScrolledText(const eng::Text& text, eng::ScrollView& view, const eng::Rect& r, float pixelsPerUnit,
                          float scale, float alpha);
    /// The laid-out glyphs_ as quads, with a halo under light text, cut at `bottom` and `top`.
    void EmitGlyphs(float fontSize, const eng::Vec4& color, float pixelsPerUnit, float bottom = -1e30f,
                    float top = 1e30f);
    void DrawTextMesh(const eng::TextMesh& mesh, const eng::Camera& camera, float pixelsPerUnit);
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const eng::Vec4& color,
                  float kind, float p0, float p1, float p2);
    void EnsureIndices(size_t quads);
    /// A rounded rectangle as its corners and edges (rounded) around a plain middle; false when it is
    /// too small for that to pay.
    bool PushRoundedSplit(float x0, float y0, float x1, float y1, float cx, float cy, float hx, float hy, float radius,
                          const eng::Vec4& color);

    struct Program {
        unsigned id = 0;
        int uCanvas = -1, uAtlas = -1, uPixel = -1;
        bool set = false; // uniforms given this frame
    };

    TextRenderer& text_;
    Program programs_[kPrograms];
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, indexQuads_ = 0;

    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<const eng::Canvas*> canvases_;
    std::vector<uint32_t> indexScratch_;
    int lastQuads_ = 0, lastDrawCalls_ = 0;
    bool coversView_ = false, prepared_ = false;
    float pixel_ = 1.0f; // one framebuffer pixel in canvas units, for the quads being built
    eng::Rect preparedFor_{};
};

} // namespace platform
