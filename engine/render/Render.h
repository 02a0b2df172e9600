// Render data: cameras, mesh renderers, shared materials and procedural meshes. The headless
// platform draws nothing; the window's renderer reads these components every frame.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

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
    void SetVector(const std::string& property, Vec4 v) { vectors_[property] = v; }
    Vec4 GetVector(const std::string& property) const {
        auto it = vectors_.find(property);
        return it == vectors_.end() ? Vec4(0) : it->second;
    }
    bool HasVector(const std::string& property) const { return vectors_.count(property) > 0; }

private:
    std::map<std::string, Vec4> vectors_;
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer : public Behaviour {
public:
    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    bool visible = true;
    bool castShadow = true;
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
