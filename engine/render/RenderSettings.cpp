/*
 * Keeps one settings object per runtime, made by NewSystem and looked up by Current.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return Installed<RenderSettings>::Get("engine::RenderSettings"); }

SystemState RenderSettings::NewSystem() { return SystemState::Make<RenderSettings>(); }

}  // namespace engine
