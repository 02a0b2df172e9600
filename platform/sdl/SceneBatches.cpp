#include "platform/sdl/SceneBatches.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/GlShaders.h"

namespace platform {
namespace {

constexpr uint64_t kPruneEvery = 240;  // frames between sweeps for unused batches and meshes
constexpr uint64_t kKeepUnused = 240;  // frames a batch survives without being drawn
constexpr int kCoarseMinTriangles = 40; // simpler meshes gain little from a coarse copy
constexpr float kBendPixels = 0.5f;     // how far a sliced copy may stray from the true bend on screen

} // namespace

int QOffsetId() {
    static const int id = eng::Material::PropertyId("_QOffset");
    return id;
}

int FogScaleId() {
    static const int id = eng::Material::PropertyId("_FogScale");
    return id;
}

size_t SceneBatches::KeyHash::operator()(const Key& k) const {
    const auto a = reinterpret_cast<uintptr_t>(k.mesh), b = reinterpret_cast<uintptr_t>(k.material);
    return static_cast<size_t>(a * 0x9e3779b97f4a7c15ull ^ (b + 0x7f4a7c15ull + (a << 6) + (a >> 2))) ^
           static_cast<size_t>(k.mirrored);
}

void SceneBatches::Begin(const ViewVolume& volume, const DetailSettings& detail, float shadowFadeHeight) {
    active_.clear();
    discs_.clear();
    haveWorldBend_ = false;
    worldBend_ = eng::Vec4(0.0f);
    shadowFadeHeight_ = shadowFadeHeight;
    detail_ = detail;
    culled_ = 0;
    volume_ = volume;
}

namespace {
void PutBytes(std::vector<unsigned char>& out, const void* bytes, size_t n) {
    if (n == 0) return;
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, bytes, n);
}
template <class T> void Put(std::vector<unsigned char>& out, const T& value) { PutBytes(out, &value, sizeof(T)); }
} // namespace

// Everything the frame's picture is made from, gathered: two frames with the same signature draw
// the same pixels, whatever the scene's code did in between. Pointers stand for meshes (a copy is
// rebuilt under a new address) and materials; the material's values are read afresh, since game
// code may change a shared material's colour without touching any transform.
void SceneBatches::Sign(const Lighting& lighting, const FrameView& frameView, const eng::Camera& camera, int width,
                        int height) {
    std::swap(signature_, lastSignature_);
    std::vector<unsigned char>& signature = signature_;
    signature.clear();
    Put(signature, width);
    Put(signature, height);
    Put(signature, frameView.view);
    Put(signature, frameView.projection);
    Put(signature, camera.clearColor);
    Put(signature, camera.fogColor);
    Put(signature, frameView.fogRange);
    Put(signature, lighting);
    Put(signature, worldBend_);
    for (const Batch* b : active_) {
        const eng::Material& m = *b->material;
        Put(signature, b->gpu);
        Put(signature, b->material.get());
        Put(signature, b->mirrored);
        Put(signature, m.color);
        Put(signature, m.twoSided);
        Put(signature, m.GetVector(QOffsetId()));
        Put(signature, m.GetVector(FogScaleId()));
        Put(signature, m.texture.size());
        PutBytes(signature, m.texture.data(), m.texture.size());
        Put(signature, b->models.size());
        PutBytes(signature, b->models.data(), b->models.size() * sizeof(glm::mat4));
    }
    PutBytes(signature, discs_.data(), discs_.size() * sizeof(Disc));
}

void SceneBatches::AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model, const eng::Vec3& scale) {
    const eng::MaterialPtr& material = r.sharedMaterial ? r.sharedMaterial : defaultMaterial_;
    const eng::Vec4 bend = material->GetVector(QOffsetId());
    // The world's bend for what has no material (the shadows) is the first bent material's.
    if (!haveWorldBend_ && Bends(bend)) {
        worldBend_ = bend;
        haveWorldBend_ = true;
    }
    GpuMeshCache::Entry& entry = meshes_.Find(r.mesh);
    const glm::vec3 centre = glm::vec3(model * glm::vec4(entry.centre, 1.0f));
    const eng::Vec3 s = glm::abs(scale);
    const float radius = entry.radius * std::max({s.x, s.y, s.z});
    float depth = 0.0f;
    if (!volume_.Sees(centre, radius, bend, depth, FogScaleOf(material->GetVector(FogScaleId())))) {
        ++culled_;
        return;
    }
    SliceCounts slices;
    if (Bends(bend)) {
        // The bend grows with depth alone, so only the mesh's extent along the view matters, and a
        // straight cell of length L strays |q| L^2 / 4 from the curve: keep that under kBendPixels
        // on screen at the nearest depth of the object, but never cut finer than bendSegment.
        const float q = glm::length(glm::vec3(bend)) * shaders::kBendScale;
        const float nearest = std::max(depth - radius, 0.0f);
        const float segment =
            std::max(detail_.bendSegment, std::sqrt(4.0f * kBendPixels * nearest / (q * volume_.pixelsAtDepthOne)));
        const eng::Vec3 alongView(glm::dot(glm::vec3(model[0]), volume_.forward),
                                  glm::dot(glm::vec3(model[1]), volume_.forward),
                                  glm::dot(glm::vec3(model[2]), volume_.forward));
        slices = MeshSlicer::CountsFor(entry.bounds, alongView, segment);
    }
    int level = 0;
    if (slices.none() && entry.triangles >= kCoarseMinTriangles && depth > radius) {
        const float pixels = radius / depth * volume_.pixelsAtDepthOne;
        level = pixels < detail_.coarsePixels * 0.25f ? 2 : pixels < detail_.coarsePixels ? 1 : 0;
    }
    GpuMesh* gpu = meshes_.Copy(entry, slices, level, frame_);
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const Key key{gpu, material.get(), mirrored};
    auto it = batches_.find(key);
    if (it == batches_.end()) {
        it = batches_.emplace(key, Batch{}).first;
        it->second.gpu = gpu;
        it->second.mirrored = mirrored;
        it->second.material = material;
    }
    Batch& b = it->second;
    if (b.lastFrame != frame_) {
        b.lastFrame = frame_;
        b.models.clear();
        b.depth = depth;
        b.order = active_.size();
        active_.push_back(&b);
    }
    b.depth = std::min(b.depth, depth);
    b.models.push_back(volume_.view * model);
}

// The switched-on renderers and shadows come from their rosters, in scene order: the frame visits
// only what can draw, not every object of the scene.
void SceneBatches::Collect() {
    for (const eng::Behaviour* b : eng::MeshRenderer::Enabled().members()) {
        const auto& r = static_cast<const eng::MeshRenderer&>(*b);
        if (!r.visible || !r.mesh || r.mesh->vertices.empty()) continue;
        const eng::Transform& t = r.transform();
        const eng::Vec3 scale = t.lossyScale();
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                                glm::scale(glm::mat4(1.0f), scale);
        AddRenderer(r, model, scale);
    }
    for (const eng::Behaviour* b : eng::BlobShadow::Enabled().members()) {
        const auto& s = static_cast<const eng::BlobShadow&>(*b);
        AddShadow(s, s.transform().position());
    }
}

void SceneBatches::AddShadow(const eng::BlobShadow& s, const eng::Vec3& at) {
    // The disc stays on the ground and fades and shrinks as its object rises, so a jump reads as height.
    const float height = std::max(at.y, 0.0f);
    const float rise = shadowFadeHeight_ > 0.0f ? std::min(height / shadowFadeHeight_, 1.0f) : 0.0f;
    const float opacity = std::min(s.opacity, 1.0f) * (1.0f - rise);
    if (s.radius <= 0.0f || opacity <= 0.0f) return;
    discs_.push_back({at.x, at.z, s.radius * (1.0f - 0.35f * rise), opacity});
}

void SceneBatches::Prune() {
    // Batches first: a batch drawn in a frame marks its mesh copy used in that frame, so no batch
    // survives its copy.
    for (auto it = batches_.begin(); it != batches_.end();)
        it = frame_ - it->second.lastFrame > kKeepUnused ? batches_.erase(it) : std::next(it);
    meshes_.Prune(frame_, kKeepUnused);
}

void SceneBatches::PruneWhenDue() {
    if (frame_ % kPruneEvery == 0) Prune();
}

void SceneBatches::Clear() { meshes_.Clear(); }

} // namespace platform
