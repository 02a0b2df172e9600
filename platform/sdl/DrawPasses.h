// DrawPasses: the 3D pass's drawing of one gathered frame (SceneBatches). Upload() streams the
// instances, the merged vertices and the shadow discs; Draw() then draws the opaque batches nearest
// first, the sky wherever they left the far depth, the shadows over the ground, and last the
// see-through batches farthest first, so each blends over what lies behind it. Holds the programs,
// the stream buffers and the materials' textures. Needs the GL context current from Init() to
// Release().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "platform/sdl/MeshPrograms.h"
#include "platform/sdl/ProceduralTextures.h"
#include "platform/sdl/RenderSettings.h"
#include "platform/sdl/SceneBatches.h"

namespace platform {

class DrawPasses {
public:
    /// Links the programs and makes the buffers. `softwareGl`: llvmpipe or softpipe, which the
    /// passes flush now and then (see kSoftwareFlushEvery). False with `error` on failure.
    bool Init(bool softwareGl, std::string& error);
    /// Deletes every GL object made so far.
    void Release();

    /// Streams the frame's instances (and, for batches of small meshes, their merged vertices: see
    /// DetailSettings::mergeVertices) and shadow discs into the GL buffers.
    void Upload(const SceneBatches& frame, const DetailSettings& detail);
    /// Draws the uploaded frame into the bound framebuffer, adding to `stats`.
    void Draw(const SceneBatches& frame, const FrameView& view, const Lighting& lighting, RenderStats& stats);

private:
    void Merge(Batch& b);
    void DrawBatches(const std::vector<Batch*>& list, const FrameView& view, RenderStats& stats);

    MeshProgram mesh_;      // textured materials
    MeshProgram plainMesh_; // materials without a texture: the same light, no texture fetch
    SkyProgram sky_;
    ShadowProgram shadow_;
    bool softwareGl_ = false;
    unsigned emptyVao_ = 0; // the sky draws from gl_VertexID alone
    unsigned shadowVao_ = 0, shadowVbo_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0, shadowCapacity_ = 0; // in elements
    // Merged batches: their instances' vertices in view space, drawn with the identity as instance.
    unsigned mergedVao_ = 0, mergedVbo_ = 0, mergedIbo_ = 0, identityVbo_ = 0;
    size_t mergedVertexCapacity_ = 0, mergedIndexCapacity_ = 0;
    std::vector<eng::Vertex> mergedVertices_;
    std::vector<uint32_t> mergedIndices_;
    ProceduralTextures textures_;
    std::vector<Batch*> opaque_;     // the frame's opaque batches, nearest first
    std::vector<Batch*> seeThrough_; // the frame's see-through batches, farthest first
    std::vector<glm::mat4> staging_; // every instance of the frame, batch after batch

    // What the GL state is while batches are drawn, so each batch changes only what differs.
    unsigned program_ = 0;
    unsigned frontFace_ = 0;
    bool culling_ = true;
    int sinceFlush_ = 0;
};

} // namespace platform
