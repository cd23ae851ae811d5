/*
 * Registers line renderers in a shared set while they are enabled, and hands out a filtered copy
 * of it.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/EnabledSet.h"

namespace engine {

// Keeps the set from holding a pointer to a destroyed renderer.
LineRenderer::~LineRenderer() { EnabledSet<LineRenderer>::Remove(this); }

void LineRenderer::OnEnable() { EnabledSet<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { EnabledSet<LineRenderer>::Remove(this); }

std::vector<LineRenderer*> LineRenderer::allLineRenderers() {
    std::vector<LineRenderer*> lines;
    for (LineRenderer* line : EnabledSet<LineRenderer>::items()) {
        if (line->isActiveAndEnabled()) lines.push_back(line);
    }
    return lines;
}

}  // namespace engine
