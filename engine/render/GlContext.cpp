/*
 * Numbers contexts without reuse: after context 1 is destroyed the next one is 2, so objects made
 * in 1 fail IsAlive.
 */
#include "engine/render/GlContext.h"

namespace engine {
namespace {
unsigned currentGeneration = 0;
unsigned lastGeneration = 0;
}  // namespace

void GlContext::MarkCreated() { currentGeneration = ++lastGeneration; }
void GlContext::MarkDestroyed() { currentGeneration = 0; }
bool GlContext::IsAlive(unsigned generation) { return generation != 0 && generation == currentGeneration; }
unsigned GlContext::generation() { return currentGeneration; }

}  // namespace engine
