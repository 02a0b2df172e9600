// OneDrawYardstick: the frame benchmark's floor. It bakes the mesh triangles a GlRenderer's last
// frame drew into one static buffer (view space, bent, every instance's triangles in turn) and draws
// them in one call with the renderer's lit mesh program, that frame's camera and the renderer's
// light: what the mesh pass would cost if batching and state changes were free.
// Needs the renderer's GL context current from Init() to destruction.
#pragma once
#include <string>

#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MeshPrograms.h"
#include "platform/sdl/ProceduralTextures.h"

class OneDrawYardstick {
public:
    OneDrawYardstick() = default;
    ~OneDrawYardstick();
    OneDrawYardstick(const OneDrawYardstick&) = delete;
    OneDrawYardstick& operator=(const OneDrawYardstick&) = delete;

    /// Links the program; false with `error` when it does not.
    bool Init(std::string& error);
    /// Bakes what `renderer`'s last frame drew, returning the number of triangles.
    int Bake(const platform::GlRenderer& renderer);
    /// Draws the baked triangles into the bound framebuffer, viewport (0, 0, width, height).
    void Draw(const platform::GlRenderer& renderer, int width, int height);

private:
    platform::MeshProgram program_;
    platform::ProceduralTextures textures_;
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0, instance_ = 0;
    int corners_ = 0;
};
