// SceneBatches: the 3D pass's gathering of one frame. From the switched-on mesh renderers and blob
// shadows (their rosters, in scene order) it makes batches by (mesh copy, material, winding), each
// with its instances' view * model matrices, leaving out what the camera cannot see and choosing
// sliced and coarse copies (see GlRenderer.h); and the shadow discs. It signs what it gathered, so
// an unchanged frame can be shown again, and lets go of batches and copies nobody drew for a while.
// Needs the GL context current: mesh copies are uploaded as they are first chosen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/BlobShadow.h"
#include "engine/render/Render.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/RenderSettings.h"
#include "platform/sdl/ViewVolume.h"

namespace platform {

/// The ids of the material properties the pass reads for every renderer every frame.
int QOffsetId();  ///< "_QOffset": the curved world's bend
int FogScaleId(); ///< "_FogScale": see FogScaleOf

/// The instances of one mesh copy under one material, drawn in one call.
struct Batch {
    GpuMesh* gpu = nullptr;
    bool mirrored = false;         // the model matrices reflect (negative scale): triangles face the other way
    eng::MaterialPtr material;     // held so the key's address stays unique while the batch exists
    std::vector<glm::mat4> models; // this frame's view * model per instance; capacity kept
    float depth = 0.0f;            // this frame's nearest instance centre ahead of the camera
    size_t order = 0;              // its place in this frame's scene order
    uint64_t lastFrame = 0;
    // Kept for the draw passes across frames.
    size_t first = 0;              // offset of this frame's instances in the shared instance buffer
    bool merged = false;           // this frame drawn as one instance of merged vertices (see mergeVertices)
    size_t mergedFirst = 0;        // its first merged index, and how many
    int mergedCount = 0;
    std::string textureName;       // last seen material texture, to notice a change
    unsigned texture = 0;
};

/// One blob shadow on the ground: centre x and z, radius, opacity.
struct Disc {
    float x, z, radius, opacity;
};

class SceneBatches {
public:
    /// Counts a new frame, drawn or not.
    uint64_t NextFrame() { return ++frame_; }
    /// Starts gathering this frame for a camera seen through `volume`.
    void Begin(const ViewVolume& volume, const DetailSettings& detail, float shadowFadeHeight);
    /// Gathers the switched-on renderers and shadows.
    void Collect();
    /// Signs everything the frame's picture is made from; SameAsLast() compares it with the last
    /// signed frame's.
    void Sign(const Lighting& lighting, const FrameView& view, const eng::Camera& camera, int width, int height);
    bool SameAsLast() const { return signature_ == lastSignature_; }
    /// Every few seconds of frames: frees batches and mesh copies no frame drew for a while.
    void PruneWhenDue();
    /// Frees the mesh copies (the GL context must be current).
    void Clear();

    /// This frame's batches in scene order.
    const std::vector<Batch*>& active() const { return active_; }
    const std::vector<Disc>& discs() const { return discs_; }
    /// The bend of the first bent material: the one the shadows, which have none, follow.
    const eng::Vec4& worldBend() const { return worldBend_; }
    uint64_t frame() const { return frame_; }
    int culled() const { return culled_; }
    /// Forgets this frame's batches (a frame without a camera drew none).
    void Forget() { active_.clear(); }

private:
    struct Key {
        const GpuMesh* mesh; // a mesh as built, or its sliced or coarse copy
        const eng::Material* material;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model, const eng::Vec3& scale);
    void AddShadow(const eng::BlobShadow& s, const eng::Vec3& at);
    void Prune();

    GpuMeshCache meshes_;
    eng::MaterialPtr defaultMaterial_ = std::make_shared<eng::Material>("Default", eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    std::unordered_map<Key, Batch, KeyHash> batches_;
    std::vector<Batch*> active_;
    std::vector<Disc> discs_;
    eng::Vec4 worldBend_{0.0f};
    bool haveWorldBend_ = false;
    float shadowFadeHeight_ = 30.0f;
    ViewVolume volume_;
    DetailSettings detail_;
    int culled_ = 0;
    uint64_t frame_ = 0;
    std::vector<unsigned char> signature_, lastSignature_;
};

} // namespace platform
