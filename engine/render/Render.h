// Render data: cameras, mesh renderers, shared materials and procedural meshes. The headless
// platform draws nothing; the window's renderer reads these components every frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Roster.h"

namespace eng {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};
using MeshPtr = std::shared_ptr<const Mesh>;

/// Shared between every renderer that uses it: a change shows on all of them.
class Material {
public:
    explicit Material(std::string n, Vec4 c = Vec4(1)) : name(std::move(n)), color(c) {}
    std::string name;
    Vec4 color;
    std::string texture; // name of a procedural texture, "" for none
    /// Drawn from both sides: for open, flat parts (a petal, a leaf card) whose back shows. Closed
    /// shapes leave it off, so the renderer skips the faces turned away from the camera.
    bool twoSided = false;

    /// The id of a property name, the same for every material. Code that reads a property every
    /// frame (the renderer) looks its id up once and reads by id: no string compares per draw.
    static int PropertyId(std::string_view property);
    void SetVector(int id, Vec4 v);
    /// The property's value, zero when the material has none.
    Vec4 GetVector(int id) const;
    bool HasVector(int id) const;
    void SetVector(std::string_view property, Vec4 v) { SetVector(PropertyId(property), v); }
    Vec4 GetVector(std::string_view property) const { return GetVector(PropertyId(property)); }
    bool HasVector(std::string_view property) const { return HasVector(PropertyId(property)); }

private:
    std::vector<std::pair<int, Vec4>> vectors_; // a material holds one or two properties
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() { ListIn(List()); }
    /// The enabled renderers on active objects, in scene order: what the window's renderer visits.
    static const eng::Roster& Enabled() { return List(); }

    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    bool visible = true;
    bool castShadow = true;

private:
    static eng::Roster& List();
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f, farClip = 1000.0f;
    Vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};
    Vec4 fogColor{0.75f, 0.87f, 0.95f, 1.0f};
    float fogStart = 250.0f, fogEnd = 600.0f;
    /// The first active camera tagged "MainCamera".
    static Camera* main();
};

} // namespace eng
