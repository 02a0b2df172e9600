// ModelKit: the few helpers every procedural model is built with. Materials are shared by name
// (one per colour and texture), meshes are the engine's cached unit primitives scaled by the part's
// transform, so the renderer batches every copy of a part into one instanced draw.
#pragma once
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Prefab.h"
#include "engine/render/Meshes.h"
#include "engine/render/Render.h"

namespace model {

/// The material of this name, made on first use with `color` and the procedural `texture`
/// ("" for none). Later calls with the same name return the same material.
eng::MaterialPtr Mat(const std::string& name, eng::Vec4 color, const std::string& texture = "");
/// Marks a material as part of the skyline (hills, pines, clouds): the fog reaches it only at twice
/// the camera's distances, so the far track melts into the sky while the backdrop keeps its shapes.
eng::MaterialPtr Skyline(eng::MaterialPtr material);

/// A colour from 0–255 components.
constexpr eng::Vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

/// An empty child at a local pose.
eng::GameObject& Node(eng::GameObject& parent, const std::string& name, eng::Vec3 pos = eng::Vec3(0),
                      eng::Vec3 eulerDeg = eng::Vec3(0));

/// A drawn child: `mesh` with `mat`, at a local position, scale and rotation (degrees).
eng::GameObject& Part(eng::GameObject& parent, const std::string& name, const eng::MeshPtr& mesh,
                      const eng::MaterialPtr& mat, eng::Vec3 pos, eng::Vec3 scale = eng::Vec3(1),
                      eng::Vec3 eulerDeg = eng::Vec3(0), bool castShadow = true);

/// Gives every material drawn under `root` the world's curve: one SetShaderOffsets on the first
/// renderer of each material not already carrying one. Call at the end of a template's build.
void BendWithWorld(eng::GameObject& root);

/// A prefab whose copies bend with the world (BendWithWorld after `build`).
eng::Prefab WorldPrefab(std::string name, void (*build)(eng::GameObject&));

/// Defines `const eng::Prefab& Accessor()`: the template of that name, made once on first use.
#define MODEL_TEMPLATE(Accessor, name, build)                              \
    const eng::Prefab& Accessor() {                                        \
        static const eng::Prefab p = model::WorldPrefab(name, build);      \
        return p;                                                          \
    }

/// A soft ground shadow of `radius` under `g`.
void Shadow(eng::GameObject& g, float radius);

// Unit primitives (the cached meshes every part scales).
eng::MeshPtr Cube();
eng::MeshPtr SoftCube(); ///< rounded edges
eng::MeshPtr Ball();
eng::MeshPtr Gem();      ///< a faceted ball: two rings of six facets
eng::MeshPtr Tube();
eng::MeshPtr Spike();    ///< cone, apex up
eng::MeshPtr Pill();     ///< capsule of height 2, radius 0.5

} // namespace model
