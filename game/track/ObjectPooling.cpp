#include "game/track/ObjectPooling.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace {
// A few templates are modelled facing the other way round and are turned where they are copied.
eng::Quat TemplateRotation(const std::string& name) {
    if (name == "flower_arch" || name == "snowman") return eng::QuatFromEuler({0.0f, 180.0f, 0.0f});
    if (name == "red_flower [parent]") return eng::QuatFromEuler({0.0f, 90.0f, 0.0f});
    return eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

eng::Ref<eng::GameObject> ObjectPooling::GetObject() {
    for (size_t i = 0; i < objectArrayList.size();) {
        const eng::Ref<eng::GameObject>& member = objectArrayList[i];
        if (!member) {
            // Stairs remove themselves in caves and the unicorn sweeps them; such a member is gone
            // for good. Said once and dropped, so that later scans neither stumble on it again
            // nor grow the log every time a block is laid.
            eng::Log::Warningf("{}: a member destroyed elsewhere leaves the pool", gameObject().name);
            objectArrayList.erase(objectArrayList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!member->activeSelf()) return member;
        ++i;
    }

    if (objectToPool.empty())
        throw std::runtime_error("ObjectPooling on '" + gameObject().name + "' has no template to copy");
    const auto count = static_cast<int32_t>(objectToPool.size());
    if (index < 0 || index >= count) index = 0;
    const eng::Prefab* prefab = objectToPool[static_cast<size_t>(index)];
    if (!prefab)
        throw std::runtime_error("ObjectPooling on '" + gameObject().name + "': template " + std::to_string(index) +
                                 " is missing");
    eng::GameObject& made = eng::Instantiate(*prefab, eng::Vec3(0.0f), TemplateRotation(prefab->name), &transform());
    index = (index + 1) % count;
    objectArrayList.emplace_back(&made);
    return objectArrayList.back();
}
