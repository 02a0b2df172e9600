#include "game/track/ObjectPooling.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/base/Log.h"

namespace {
// A few templates are modelled facing the other way round and are turned where they are copied.
eng::Quat TemplateRotation(const std::string& name) {
    if (name == "flower_arch" || name == "snowman") return eng::QuatFromEuler({0.0f, 180.0f, 0.0f});
    if (name == "red_flower [parent]") return eng::QuatFromEuler({0.0f, 90.0f, 0.0f});
    return eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

const eng::Prefab& ObjectPooling::NextTemplate() {
    if (objectToPool.empty())
        throw std::runtime_error("ObjectPooling on '" + gameObject().name + "' has no template to copy");
    const auto count = static_cast<int32_t>(objectToPool.size());
    if (index < 0 || index >= count) index = 0;
    const eng::Prefab* prefab = objectToPool[static_cast<size_t>(index)];
    if (!prefab)
        throw std::runtime_error("ObjectPooling on '" + gameObject().name + "': template " + std::to_string(index) +
                                 " is missing");
    index = (index + 1) % count;
    return *prefab;
}

void ObjectPooling::Reserve(size_t count) {
    if (objectArrayList.size() >= count) return;
    objectArrayList.reserve(count);
    // Made under a holder that is switched off, nothing of a member wakes while it is built; each
    // is switched off itself before it moves under the pool, so it stays asleep there too.
    eng::GameObject& holder = eng::GameObject::Create("Reserve", &transform());
    holder.SetActive(false);
    while (objectArrayList.size() < count) {
        const eng::Prefab& prefab = NextTemplate();
        eng::GameObject& made = eng::Instantiate(prefab, eng::Vec3(0.0f), TemplateRotation(prefab.name), &holder.transform());
        made.SetActive(false);
        made.transform().SetParent(&transform(), false);
        objectArrayList.emplace_back(&made);
    }
    eng::GameObject::Destroy(&holder);
}

eng::Ref<eng::GameObject> ObjectPooling::GetObject() {
    for (size_t i = 0; i < objectArrayList.size();) {
        const eng::Ref<eng::GameObject>& member = objectArrayList[i];
        if (!member) {
            // Stairs remove themselves in caves and the unicorn sweeps them; such a member is gone
            // for good. Said once and dropped, so that later scans neither stumble on it again
            // nor grow the log every time a block is laid. Formatted in place: the line costs no
            // allocation when it comes mid-run.
            char line[160];
            const auto written = fmt::format_to_n(line, sizeof line, "{}: a member destroyed elsewhere leaves the pool", gameObject().name);
            eng::Log::Warning(std::string_view(line, std::min(written.size, sizeof line)));
            objectArrayList.erase(objectArrayList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!member->activeSelf()) return member;
        ++i;
    }

    const eng::Prefab& prefab = NextTemplate();
    eng::GameObject& made = eng::Instantiate(prefab, eng::Vec3(0.0f), TemplateRotation(prefab.name), &transform());
    objectArrayList.emplace_back(&made);
    return objectArrayList.back();
}
