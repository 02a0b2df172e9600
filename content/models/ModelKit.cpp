/*
 * Supplies the shared pieces from which models are assembled: cached materials and meshes, child
 * nodes, drawn parts and the world's curve. A build function hangs parts under a root, and
 * WorldPrefab then runs BendWithWorld over the finished tree. Sharing is by pointer, so changing a
 * material or mesh obtained here changes every part that uses it.
 */
#include "content/models/ModelKit.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/render/BlobShadow.h"
#include "game/track/SetShaderOffsets.h"

namespace model {

// The name alone is the cache key: a later call with another colour or texture still gets the
// first material. The lock spans lookup and insertion, so two threads asking for a new name cannot
// each make one.
eng::MaterialPtr Mat(const std::string& name, eng::Vec4 color, const std::string& texture) {
    static std::mutex mutex;
    static std::map<std::string, eng::MaterialPtr> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto m = std::make_shared<eng::Material>(name, color);
    m->texture = texture;
    cache.emplace(name, m);
    return m;
}

// Changes the material in place and returns the same pointer, so parts already sharing it are
// affected too.
eng::MaterialPtr Skyline(eng::MaterialPtr material) {
    material->SetVector("_FogScale", eng::Vec4(2.0f, 0.0f, 0.0f, 0.0f));
    return material;
}

eng::GameObject& Node(eng::GameObject& parent, const std::string& name, eng::Vec3 pos, eng::Vec3 eulerDeg) {
    eng::GameObject& g = eng::GameObject::Create(name, &parent.transform());
    g.transform().SetLocalPosition(pos);
    g.transform().SetLocalEulerAngles(eulerDeg);
    return g;
}

eng::GameObject& Part(eng::GameObject& parent, const std::string& name, const eng::MeshPtr& mesh,
                      const eng::MaterialPtr& mat, eng::Vec3 pos, eng::Vec3 scale, eng::Vec3 eulerDeg, bool castShadow) {
    eng::GameObject& g = Node(parent, name, pos, eulerDeg);
    g.transform().SetLocalScale(scale);
    auto& r = g.AddComponent<eng::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = mat;
    r.castShadow = castShadow;
    return g;
}

void BendWithWorld(eng::GameObject& root) {
    std::vector<eng::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    // Materials that already have a carrier are gathered first, so a second call on the same tree
    // adds nothing for them.
    std::set<const eng::Material*> done;
    for (const auto* r : renderers)
        if (r->gameObject().GetComponent<SetShaderOffsets>()) done.insert(r->sharedMaterial.get());
    // insert().second is true only for a material not yet in the set: three renderers sharing one
    // material yield one SetShaderOffsets, on the first. Renderers without a material are skipped.
    for (auto* r : renderers)
        if (r->sharedMaterial && done.insert(r->sharedMaterial.get()).second) r->gameObject().AddComponent<SetShaderOffsets>();
}

eng::Prefab WorldPrefab(std::string name, void (*build)(eng::GameObject&)) {
    return {std::move(name), true, [build](eng::GameObject& root) {
                // The build must come first, since bending only reaches renderers that already
                // exist.
                build(root);
                BendWithWorld(root);
            }};
}

void Shadow(eng::GameObject& g, float radius) { g.AddComponent<eng::BlobShadow>().radius = radius; }

// Each shape is asked of the engine once; a template built mid-run (a pool's or a power-up's new
// member) then shares it without even a cache look-up.
eng::MeshPtr Cube() {
    static const eng::MeshPtr m = eng::meshes::Box(eng::Vec3(1));
    return m;
}
eng::MeshPtr SoftCube() {
    static const eng::MeshPtr m = eng::meshes::RoundedBox(eng::Vec3(1), 0.18f);
    return m;
}
eng::MeshPtr Ball() {
    static const eng::MeshPtr m = eng::meshes::Sphere(8, 12);
    return m;
}
eng::MeshPtr Gem() {
    static const eng::MeshPtr m = eng::meshes::Sphere(2, 6);
    return m;
}
eng::MeshPtr Tube() {
    static const eng::MeshPtr m = eng::meshes::Cylinder();
    return m;
}
eng::MeshPtr Spike() {
    static const eng::MeshPtr m = eng::meshes::Cone();
    return m;
}
eng::MeshPtr Pill() {
    static const eng::MeshPtr m = eng::meshes::Capsule(2.0f);
    return m;
}

} // namespace model
