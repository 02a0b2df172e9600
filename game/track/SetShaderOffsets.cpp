/*
 * Writes the curve into the shared material once; GameManager's instance must be set before this
 * start step, and a missing renderer or material throws.
 */
#include "game/track/SetShaderOffsets.h"

#include <stdexcept>

#include "engine/render/Render.h"
#include "game/core/GameManager.h"

void SetShaderOffsets::Start() {
    const auto* r = GetComponent<eng::MeshRenderer>();
    if (!r || !r->sharedMaterial) throw std::runtime_error("no mesh renderer with a material on '" + gameObject().name + "'");
    r->sharedMaterial->SetVector("_QOffset", GameManager::instance->platformCurveAmount);
}
