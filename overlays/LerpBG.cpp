/*
 * Steps an image's alpha along a curve once per frame, with a new call replacing the run in
 * progress.
 */
#include "overlays/LerpBG.h"

#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace quorrix {

void LerpBG::LerpOpacity() {
    StopRoutine(routine_);
    routine_ = StartRoutine(Lerp());
}

engine::Routine LerpBG::Lerp() {
    float elapsed = 0.0f;
    // A duration of zero skips the loop, so nothing divides by zero and the alpha stays as it was.
    while (elapsed < duration) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        if (engine::UiImage* image = targetImg.get())
            image->color.a = std::clamp(curve.Evaluate(elapsed / duration), 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
}

}  // namespace quorrix
