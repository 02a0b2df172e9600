#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/Gl.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Render.h"
#include "engine/ui/TextMesh.h"
#include "platform/sdl/ShaderProgram.h"

namespace platform {
namespace {

// What the fragment shader does with a quad (Vertex::kind).
constexpr float kSolid = 0.0f;   // plain colour
constexpr float kGlyph = 1.0f;   // coverage from the atlas
constexpr float kOutline = 2.0f; // the atlas's halo (green): the dark halo behind text
constexpr float kShape = 3.0f;   // rounded rectangle: uv is the position from the centre, p0/p1 half size, p2 radius
constexpr float kDiamond = 4.0f; // rhombus touching the rectangle's edge midpoints: uv from the centre, p0/p1 half size

// Written without a #version line (ShaderProgram::VersionLine goes in front) and kept to what
// GLSL 3.30 core and GLSL ES 3.00 both take: explicit precision, no implicit conversions.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uCanvas;
// A quad's colour and parameters are the same at its four corners: flat, a software rasteriser
// does not interpolate them for every pixel.
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A program per group of kinds, from this source with UI_KINDS (a bit per kind) defined: a software
// rasteriser runs every branch of a shader for every pixel, so a plain panel must not pay for a
// rounded shape's distance. A glyph and its halo share one: both read the same texel of the atlas
// (coverage in red, halo in green), so a text's halos and glyphs are one draw, not two.
const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D uAtlas;
uniform float uPixel;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = 1.0;
#if UI_KINDS == 16
    // Distance to the rhombus edge of this quadrant, smoothed over one screen pixel.
    vec2 p = abs(vUv);
    vec2 b = vParams.yz;
    float d = (p.x * b.y + p.y * b.x - b.x * b.y) / length(b);
    a = clamp(0.5 - d / uPixel, 0.0, 1.0);
#elif UI_KINDS == 8
    // Signed distance to a rounded rectangle, smoothed over one screen pixel (uPixel canvas units).
    vec2 q = abs(vUv) - vParams.yz + vParams.w;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
    a = clamp(0.5 - d / uPixel, 0.0, 1.0);
#elif UI_KINDS == 6
    // A glyph's coverage (kind 1) or its halo (kind 2), spread when it was put into the atlas.
    vec4 t = texture(uAtlas, vUv);
    a = vParams.x > 1.5 ? t.g : t.r;
#endif
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Which program draws each kind, and the kinds each program holds.
constexpr int kProgramOfKind[UiRenderer::kKinds] = {0, 1, 1, 2, 3};
const char* const kProgramDefines[UiRenderer::kPrograms] = {"#define UI_KINDS 1\n", "#define UI_KINDS 6\n",
                                                             "#define UI_KINDS 8\n", "#define UI_KINDS 16\n"};

// The middle, in framebuffer pixels, that a rounded rectangle must have to be drawn in pieces.
constexpr float kSplitArea = 128.0f * 128.0f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

UiRenderer::UiRenderer(TextRenderer& text) : text_(text) {}

UiRenderer::~UiRenderer() = default; // GL objects need the context: Release() is the owner's job

bool UiRenderer::Init(std::string* error) {
    if (programs_[0].id) return true;
    const char* version = ShaderProgram::VersionLine();
    for (int k = 0; k < kPrograms; ++k) {
        std::string linkError;
        Program& p = programs_[k];
        p.id = ShaderProgram::Link("UI", {version, kVertexShader}, {version, kProgramDefines[k], kFragmentShader}, linkError);
        if (!p.id) {
            if (error) *error = linkError;
            Release();
            return false;
        }
        p.uCanvas = glGetUniformLocation(p.id, "uCanvas");
        p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
        p.uPixel = glGetUniformLocation(p.id, "uPixel");
    }

    GLint previousVao = 0, previousBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, kind)));
    glBindVertexArray(static_cast<GLuint>(previousVao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    return true;
}

void UiRenderer::Release() {
    for (Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p = Program{};
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    vboBytes_ = indexQuads_ = 0;
}

void UiRenderer::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          const eng::Vec4& c, float kind, float p0, float p1, float p2) {
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    vertices_.push_back({x0, y0, u0, v0, {r, g, b, a}, kind, p0, p1, p2});
    vertices_.push_back({x1, y0, u1, v0, {r, g, b, a}, kind, p0, p1, p2});
    vertices_.push_back({x1, y1, u1, v1, {r, g, b, a}, kind, p0, p1, p2});
    vertices_.push_back({x0, y1, u0, v1, {r, g, b, a}, kind, p0, p1, p2});
}

void UiRenderer::DrawImage(const eng::Image& image, const eng::Rect& r, float alpha) {
    const float fill = eng::Clamp01(image.fillAmount);
    const eng::Vec4 color(image.color.r, image.color.g, image.color.b, image.color.a * alpha);
    if (color.a <= 0.0f || fill <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    // Fill cuts the rectangle from the left (horizontal) or from the bottom (vertical). A radial fill
    // is drawn as a horizontal one until some screen needs a real pie.
    if (image.fillMethod == eng::FillMethod::Vertical) y1 = y0 + r.h * fill;
    else x1 = x0 + r.w * fill;

    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    float hx = r.w * 0.5f, hy = r.h * 0.5f, radius = -1.0f;
    if (image.sprite == "round") {
        radius = std::min(r.w, r.h) * 0.25f;
    } else if (image.sprite == "circle") {
        hx = hy = radius = std::min(r.w, r.h) * 0.5f;
    } else if (image.sprite == "diamond") {
        PushQuad(x0, y0, x1, y1, x0 - cx, y0 - cy, x1 - cx, y1 - cy, color, kDiamond, hx, hy, 0);
        return;
    }
    if (radius < 0.0f) {
        PushQuad(x0, y0, x1, y1, 0, 0, 0, 0, color, kSolid, 0, 0, 0);
        if (color.a >= 1.0f && x0 <= 0.0f && y0 <= 0.0f && x1 >= eng::Canvas::kWidth && y1 >= eng::Canvas::kHeight)
            coversView_ = true;
        return;
    }
    if (fill < 1.0f || !PushRoundedSplit(x0, y0, x1, y1, cx, cy, hx, hy, radius, color))
        PushQuad(x0, y0, x1, y1, x0 - cx, y0 - cy, x1 - cx, y1 - cy, color, kShape, hx, hy, radius);
}

bool UiRenderer::PushRoundedSplit(float x0, float y0, float x1, float y1, float cx, float cy, float hx, float hy,
                                  float radius, const eng::Vec4& color) {
    // Inside its corners and a pixel's band along its edges a rounded rectangle is fully covered:
    // that middle is drawn as plain rectangles, which cost a software rasteriser less a pixel than
    // the distance. The pieces tile the rectangle without overlapping, so a translucent panel
    // blends once everywhere, as the one quad did.
    // A small one (a button's badge) is left whole: its middle saves less than its extra draws cost.
    const float e = pixel_, X = hx - radius, Y = hy - radius;
    if (!(e > 0.0f) || radius < 2.0f * e || X < e || Y < e || 4.0f * X * Y < kSplitArea * e * e) return false;
    // Edges from left to right and from bottom to top, each computed once so neighbours share them.
    const float xs[6] = {x0, cx - hx + e, cx - X, cx + X, cx + hx - e, x1};
    const float ys[6] = {y0, cy - hy + e, cy - Y, cy + Y, cy + hy - e, y1};
    auto piece = [&](int i0, int j0, int i1, int j1, float kind) {
        PushQuad(xs[i0], ys[j0], xs[i1], ys[j1], xs[i0] - cx, ys[j0] - cy, xs[i1] - cx, ys[j1] - cy, color, kind, hx, hy,
                 radius);
    };
    piece(0, 0, 2, 2, kShape), piece(3, 0, 5, 2, kShape), piece(0, 3, 2, 5, kShape), piece(3, 3, 5, 5, kShape); // corners
    piece(2, 0, 3, 1, kShape), piece(2, 4, 3, 5, kShape), piece(0, 2, 1, 3, kShape), piece(4, 2, 5, 3, kShape); // edges
    piece(2, 1, 3, 4, kSolid), piece(1, 2, 2, 3, kSolid), piece(3, 2, 4, 3, kSolid);                           // middle
    return true;
}

void UiRenderer::DrawText(const eng::Text& text, const eng::Rect& r, float pixelsPerUnit, float scale, float alpha) {
    const eng::Vec4 c(text.color.r, text.color.g, text.color.b, text.color.a * alpha);
    float size = text.fontSize * scale;
    if (text.bestFit) size = text_.FitSize(text.text, size, text.minFontSize * scale, r, text.wrap, pixelsPerUnit);
    DrawLines(text.text, size, c, text.alignment, r, pixelsPerUnit, text.wrap);
}

void UiRenderer::DrawScrolledText(const eng::Text& text, eng::ScrollView& view, const eng::Rect& r, float pixelsPerUnit,
                                  float scale, float alpha) {
    const eng::Vec4 c(text.color.r, text.color.g, text.color.b, text.color.a * alpha);
    const float size = text.fontSize * scale;
    glyphs_.clear();
    if (text.text.empty() || !(size > 0.0f)) {
        view.SetContentHeight(0.0f);
        return;
    }
    // Its whole height is what the view scrolls over, also while the text is faded out.
    view.SetContentHeight(text_.LayoutScrolled(text.text, size, r, text.alignment, pixelsPerUnit, view.offset(), glyphs_));
    if (c.a <= 0.0f) return;
    // The lines at the edges are cut where the view ends.
    const float top = r.y + r.h;
    EmitGlyphs(size, c, pixelsPerUnit, r.y, top);
    // A thin bar beside the text says there is more of it, and where the reader is.
    const float content = view.contentHeight();
    if (content <= r.h + 0.5f) return;
    const float barW = 6.0f, thumbH = std::max(40.0f, r.h * r.h / content);
    const float along = view.maxOffset() > 0.0f ? view.offset() / view.maxOffset() : 0.0f;
    const float x0 = r.x + r.w + 10.0f, y1 = top - (r.h - thumbH) * along, y0 = y1 - thumbH;
    const eng::Vec4 thumb(c.r, c.g, c.b, c.a * 0.45f);
    PushQuad(x0, y0, x0 + barW, y1, -barW * 0.5f, -thumbH * 0.5f, barW * 0.5f, thumbH * 0.5f, thumb, kShape,
             barW * 0.5f, thumbH * 0.5f, barW * 0.5f);
}

void UiRenderer::DrawLines(std::string_view utf8, float fontSize, const eng::Vec4& c, eng::TextAlign align,
                           const eng::Rect& r, float pixelsPerUnit, bool wrap) {
    if (utf8.empty() || c.a <= 0.0f || !(fontSize > 0.0f)) return;
    glyphs_.clear();
    text_.Layout(utf8, fontSize, r, align, pixelsPerUnit, glyphs_, wrap);
    EmitGlyphs(fontSize, c, pixelsPerUnit);
}

namespace {

/// Cuts a glyph quad at `bottom` and `top`, texture and all; false when nothing of it is left.
bool ClipY(GlyphQuad& g, float bottom, float top) {
    if (g.y1 <= bottom || g.y0 >= top) return false;
    if (g.y0 < bottom) {
        g.v0 += (g.v1 - g.v0) * (bottom - g.y0) / (g.y1 - g.y0);
        g.y0 = bottom;
    }
    if (g.y1 > top) {
        g.v1 -= (g.v1 - g.v0) * (g.y1 - top) / (g.y1 - g.y0);
        g.y1 = top;
    }
    return true;
}

/// The part of a padded glyph quad whose coverage can be other than zero: its ink and the one texel
/// around it that the filter blends in. The rest of the padding is there for the halo; a glyph's
/// own draw would only blend nothing over it, a pixel at a time.
GlyphQuad InkOnly(const GlyphQuad& g, float texel) {
    const float t = static_cast<float>(TextRenderer::kPadding - 1) * texel;
    const float fx = t / std::abs(g.u1 - g.u0), fy = t / std::abs(g.v1 - g.v0);
    const float dx = (g.x1 - g.x0) * fx, du = (g.u1 - g.u0) * fx, dy = (g.y1 - g.y0) * fy, dv = (g.v1 - g.v0) * fy;
    return {g.x0 + dx, g.y0 + dy, g.x1 - dx, g.y1 - dy, g.u0 + du, g.v0 + dv, g.u1 - du, g.v1 - dv};
}

} // namespace

void UiRenderer::EmitGlyphs(float fontSize, const eng::Vec4& c, float pixelsPerUnit, float bottom, float top) {
    // Light text gets a dark halo, slightly dropped like a shadow; dark text reads without one.
    // The halos of all glyphs go first, so a halo never darkens a neighbouring (joined) glyph.
    if (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b >= 0.35f) {
        const float drop = GlyphAtlas::HaloRadius(fontSize * pixelsPerUnit) * 0.5f / pixelsPerUnit;
        const eng::Vec4 halo{0.04f, 0.04f, 0.1f, 0.7f * c.a};
        for (GlyphQuad g : glyphs_)
            if (ClipY(g, bottom, top))
                PushQuad(g.x0, g.y0 - drop, g.x1, g.y1 - drop, g.u0, g.v0, g.u1, g.v1, halo, kOutline, 0, 0, 0);
    }
    const float texel = 1.0f / static_cast<float>(std::max(text_.atlasSize(), 1));
    for (const GlyphQuad& padded : glyphs_)
        if (GlyphQuad g = InkOnly(padded, texel); ClipY(g, bottom, top))
            PushQuad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, kGlyph, 0, 0, 0);
}

void UiRenderer::Visit(eng::GameObject& g, float pixelsPerUnit, float alpha) {
    if (!g.activeInHierarchy()) return;
    if (const auto* group = g.GetComponent<eng::CanvasGroup>(); group && group->enabled()) alpha *= eng::Clamp01(group->alpha);
    if (const auto* rt = g.GetComponent<eng::RectTransform>()) {
        eng::Vec2 scale;
        const eng::Rect r = rt->CanvasRect(scale);
        if (const auto* image = g.GetComponent<eng::Image>(); image && image->enabled()) DrawImage(*image, r, alpha);
        if (const auto* text = g.GetComponent<eng::Text>(); text && text->enabled()) {
            auto* view = g.GetComponent<eng::ScrollView>();
            if (view && view->enabled()) DrawScrolledText(*text, *view, r, pixelsPerUnit, std::min(scale.x, scale.y), alpha);
            else DrawText(*text, r, pixelsPerUnit, std::min(scale.x, scale.y), alpha);
        }
    }
    for (eng::Transform* child : g.transform().children()) {
        if (!child->IsAlive()) continue;
        eng::GameObject& cg = child->gameObject();
        if (cg.GetComponent<eng::Canvas>()) continue; // a nested canvas is drawn in its own sorting order
        Visit(cg, pixelsPerUnit, alpha);
    }
}

void UiRenderer::DrawTextMesh(const eng::TextMesh& mesh, const eng::Camera& camera, float pixelsPerUnit) {
    eng::CanvasProjection at;
    if (!ProjectToCanvas(camera, mesh.transform().position(), at)) return;
    const float size = mesh.characterSize * at.pixelsPerWorldUnit;
    // Centred on its point; the box is wide enough for any line, as a canvas label's is.
    const auto lines = static_cast<float>(1 + std::count(mesh.text.begin(), mesh.text.end(), '\n'));
    const float w = size * 24.0f, h = size * 1.4f * lines;
    DrawLines(mesh.text, size, mesh.color, mesh.alignment, {at.point.x - w * 0.5f, at.point.y - h * 0.5f, w, h},
              pixelsPerUnit);
}

void UiRenderer::Build(float pixelsPerUnit) {
    pixel_ = 1.0f / pixelsPerUnit;
    vertices_.clear();
    coversView_ = false;
    canvases_.clear();
    // Text in the world lies under every canvas.
    if (const eng::Camera* camera = eng::Camera::main())
        for (const auto& m : eng::TextMesh::Enabled())
            if (m->isActiveAndEnabled()) DrawTextMesh(*m, *camera, pixelsPerUnit);
    // The switched-on canvases in scene order, from their roster: no walk of every object.
    for (const eng::Behaviour* c : eng::Canvas::Enabled().members())
        canvases_.push_back(static_cast<const eng::Canvas*>(c));
    // Insertion sort: stable, and unlike std::stable_sort it needs no scratch memory.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t k = i; k > 0 && canvases_[k - 1]->sortingOrder > canvases_[k]->sortingOrder; --k)
            std::swap(canvases_[k - 1], canvases_[k]);
    for (const eng::Canvas* c : canvases_) Visit(c->gameObject(), pixelsPerUnit);
}

void UiRenderer::EnsureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    indexQuads_ = std::max({quads, indexQuads_ * 2, size_t{256}});
    indexScratch_.resize(indexQuads_ * 6);
    for (size_t q = 0; q < indexQuads_; ++q) {
        const auto v = static_cast<uint32_t>(q * 4);
        uint32_t* i = &indexScratch_[q * 6];
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v + 2, i[4] = v + 3, i[5] = v;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
}

bool UiRenderer::Prepare(const eng::Rect& viewport) {
    prepared_ = false;
    coversView_ = false;
    const float ppu = viewport.w / eng::Canvas::kWidth;
    if (!programs_[0].id || !(ppu > 0.0f) || !(viewport.h > 0.0f)) return false;
    // A glyph atlas that filled up mid-build was emptied: quads built before that point are stale.
    const uint32_t gen = text_.atlasGeneration();
    Build(ppu);
    if (text_.atlasGeneration() != gen) Build(ppu);
    text_.EndFrame();
    prepared_ = true;
    preparedFor_ = viewport;
    return true;
}

void UiRenderer::Draw(const eng::Rect& viewport) {
    lastQuads_ = lastDrawCalls_ = 0;
    const bool ready = prepared_ && preparedFor_.x == viewport.x && preparedFor_.y == viewport.y &&
                       preparedFor_.w == viewport.w && preparedFor_.h == viewport.h;
    if (!ready && !Prepare(viewport)) return;
    prepared_ = false;
    const float ppu = viewport.w / eng::Canvas::kWidth;
    const size_t quads = vertices_.size() / 4;
    lastQuads_ = static_cast<int>(quads);
    if (quads == 0) return;

    // Leave the state as the 3D renderer set it, except for the buffers this renderer owns.
    GLint oldViewport[4], oldProgram = 0, oldVao = 0, oldBuffer = 0, oldTexture = 0, oldActive = 0;
    GLint oldSrcRgb = 0, oldDstRgb = 0, oldSrcA = 0, oldDstA = 0;
    GLboolean oldDepthMask = GL_TRUE;
#ifdef __EMSCRIPTEN__
    // A browser answers some state queries (the depth mask above all) only once its GPU process has
    // drawn everything sent before them: a full stall, most of a frame with software WebGL. Those
    // states are put back to what the window and the 3D renderer leave: the view the caller gave,
    // the depth mask on, and GL's own blend function (the 3D renderer sets its own before it blends).
    oldViewport[0] = static_cast<GLint>(std::lround(viewport.x));
    oldViewport[1] = static_cast<GLint>(std::lround(viewport.y));
    oldViewport[2] = static_cast<GLint>(std::lround(viewport.w));
    oldViewport[3] = static_cast<GLint>(std::lround(viewport.h));
    oldSrcRgb = oldSrcA = GL_ONE;
    oldDstRgb = oldDstA = GL_ZERO;
    oldDepthMask = GL_TRUE;
#else
    glGetIntegerv(GL_VIEWPORT, oldViewport);
#endif
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &oldActive);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
#ifndef __EMSCRIPTEN__
    glGetIntegerv(GL_BLEND_SRC_RGB, &oldSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &oldDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &oldSrcA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &oldDstA);
#endif
#ifndef __EMSCRIPTEN__
    glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);
#endif
    const GLboolean oldBlend = glIsEnabled(GL_BLEND), oldDepth = glIsEnabled(GL_DEPTH_TEST),
                    oldCull = glIsEnabled(GL_CULL_FACE), oldScissor = glIsEnabled(GL_SCISSOR_TEST);

    glViewport(static_cast<GLint>(std::lround(viewport.x)), static_cast<GLint>(std::lround(viewport.y)),
               static_cast<GLsizei>(std::lround(viewport.w)), static_cast<GLsizei>(std::lround(viewport.h)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program& p : programs_) p.set = false;
    glBindTexture(GL_TEXTURE_2D, text_.atlasTexture());
    glBindVertexArray(vao_);
    EnsureIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboBytes_) vboBytes_ = std::max(bytes, vboBytes_ * 2);
    // Orphan last frame's storage so the driver never waits for the GPU to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Paint order is kept: each run of quads drawn by one program is one draw.
    const auto programOf = [this](size_t quad) {
        return kProgramOfKind[std::clamp(static_cast<int>(vertices_[quad * 4].kind), 0, kKinds - 1)];
    };
    for (size_t first = 0; first < quads;) {
        const int program = programOf(first);
        size_t end = first + 1;
        while (end < quads && programOf(end) == program) ++end;
        Program& p = programs_[program];
        glUseProgram(p.id);
        if (!p.set) {
            glUniform2f(p.uCanvas, eng::Canvas::kWidth, eng::Canvas::kHeight);
            glUniform1i(p.uAtlas, 0);
            glUniform1f(p.uPixel, 1.0f / ppu);
            p.set = true;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++lastDrawCalls_;
        first = end;
    }

    glBindVertexArray(static_cast<GLuint>(oldVao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
    glActiveTexture(static_cast<GLenum>(oldActive));
    glUseProgram(static_cast<GLuint>(oldProgram));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glBlendFuncSeparate(static_cast<GLenum>(oldSrcRgb), static_cast<GLenum>(oldDstRgb), static_cast<GLenum>(oldSrcA),
                        static_cast<GLenum>(oldDstA));
    glDepthMask(oldDepthMask);
    if (!oldBlend) glDisable(GL_BLEND);
    if (oldDepth) glEnable(GL_DEPTH_TEST);
    if (oldCull) glEnable(GL_CULL_FACE);
    if (oldScissor) glEnable(GL_SCISSOR_TEST);
}

} // namespace platform
