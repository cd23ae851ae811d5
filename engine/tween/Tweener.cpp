/*
 * Creates the tweens and drives them all from a shared list, in the order they were added. The
 * factory methods wrap a property's reading and writing into a start function and hand it to Add,
 * whose result can be configured further by chaining. Advance has to be called once per frame; it
 * moves each tween on, drops those whose target is gone and completes those that finish. Kill and
 * Clear remove tweens without a last step or completion.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct TweenerState {
    std::vector<std::shared_ptr<Tween>> tweens;
    int nextId = 1;
};

TweenerState& State() { return Installed<TweenerState>::Get("engine::Tweener"); }

}  // namespace

// The list holds shared pointers, so the returned reference survives later additions; it is valid
// only while the tween is kept. Ids count up from 1 and are not reused within one state.
Tween& Tweener::Add(const Object* target, float duration, Tween::Start start) {
    TweenerState& state = State();
    state.tweens.push_back(std::make_shared<Tween>(state.nextId++, target, duration, std::move(start)));
    return *state.tweens.back();
}

Tween& Tweener::Move(Transform& target, glm::vec3 to, float duration) {
    // The outer function runs when the delay is over and captures the position of that moment; the
    // inner one runs on each step. From x = 2 to x = 6, a progress of 0.25 sets x = 3. Both hold
    // the target by reference, which is why Advance checks TargetGone before running a tween.
    return Add(&target, duration, [&target, to] {
        const glm::vec3 from = target.position();
        return [&target, from, to](float k) { target.SetPosition(glm::mix(from, to, k)); };
    });
}

Tween& Tweener::MoveLocal(Transform& target, glm::vec3 to, float duration) {
    return Add(&target, duration, [&target, to] {
        const glm::vec3 from = target.localPosition();
        return [&target, from, to](float k) { target.SetLocalPosition(glm::mix(from, to, k)); };
    });
}

Tween& Tweener::RotateLocal(Transform& target, glm::vec3 to, float duration) {
    return Add(&target, duration, [&target, to] {
        const glm::vec3 from = target.localEulerAngles();
        // The three angles are blended as plain numbers, not along the shortest turn: from 350 to
        // 10 the halfway point is 180.
        return [&target, from, to](float k) { target.SetLocalEulerAngles(glm::mix(from, to, k)); };
    });
}

Tween& Tweener::Scale(Transform& target, glm::vec3 to, float duration) {
    return Add(&target, duration, [&target, to] {
        const glm::vec3 from = target.localScale();
        return [&target, from, to](float k) { target.SetLocalScale(glm::mix(from, to, k)); };
    });
}

Tween& Tweener::AnchoredMove(RectTransform& target, glm::vec2 to, float duration) {
    return Add(&target, duration, [&target, to] {
        const glm::vec2 from = target.anchoredPosition;
        return [&target, from, to](float k) { target.anchoredPosition = glm::mix(from, to, k); };
    });
}

Tween& Tweener::Alpha(CanvasGroup& target, float to, float duration) {
    return Add(&target, duration, [&target, to] {
        const float from = target.alpha;
        return [&target, from, to](float k) { target.alpha = glm::mix(from, to, k); };
    });
}

Tween& Tweener::Alpha(Graphic& target, float to, float duration) {
    return Add(&target, duration, [&target, to] {
        const float from = target.color.a;
        // Writes only the alpha channel, while a Color tween writes all four. If both run on one
        // graphic, the later in the list decides the alpha of each frame.
        return [&target, from, to](float k) { target.color.a = glm::mix(from, to, k); };
    });
}

Tween& Tweener::Color(Graphic& target, glm::vec4 to, float duration) {
    return Add(&target, duration, [&target, to] {
        const glm::vec4 from = target.color;
        return [&target, from, to](float k) { target.color = glm::mix(from, to, k); };
    });
}

// The start value is given here rather than read after the delay. The target serves only to end
// the tween with its object and to find it by target.
Tween& Tweener::Value(const Object* target, float from, float to, float duration, std::function<void(float)> step) {
    return Add(target, duration, [from, to, step = std::move(step)] {
        return [from, to, step](float k) { step(glm::mix(from, to, k)); };
    });
}

Tween& Tweener::Delay(float seconds, std::function<void()> call) {
    // The wait is the tween's duration, not its delay, and there is no step, so the call runs as
    // the completion. Having no target, it can be killed singly only by its id.
    return Add(nullptr, seconds, nullptr).SetOnComplete(std::move(call));
}

void Tweener::Kill(int id) {
    // The animated property stays at the value of its last step.
    std::erase_if(State().tweens, [id](const auto& tween) { return tween->id() == id; });
}

void Tweener::Kill(const Object& target) {
    std::erase_if(State().tweens, [&target](const auto& tween) { return tween->Targets(target); });
}

bool Tweener::IsTweening(int id) {
    const auto& tweens = State().tweens;
    // A tween whose target is gone stays in the list until the next Advance, so it is excluded
    // here. Count still includes it.
    return std::any_of(tweens.begin(), tweens.end(), [id](const auto& t) { return t->id() == id && !t->TargetGone(); });
}

bool Tweener::IsTweening(const Object& target) {
    const auto& tweens = State().tweens;
    return std::any_of(tweens.begin(), tweens.end(), [&target](const auto& t) { return t->Targets(target); });
}

int Tweener::Count() { return static_cast<int>(State().tweens.size()); }

void Tweener::Advance() {
    TweenerState& state = State();
    if (state.tweens.empty()) return;
    const double scaledDelta = Time::deltaTime();
    const double unscaledDelta = Time::unscaledDeltaTime();
    // Steps and completions may start or kill tweens: work through ids, not positions.
    std::vector<int> ids;
    // Tweens started during this pass are not among these ids and first advance on the next call.
    for (const auto& tween : state.tweens) ids.push_back(tween->id());
    for (int id : ids) {
        auto it = std::find_if(state.tweens.begin(), state.tweens.end(), [id](const auto& t) { return t->id() == id; });
        // An earlier tween's step or completion in this same pass has removed this one.
        if (it == state.tweens.end()) continue;
        if ((*it)->TargetGone()) {
            state.tweens.erase(it);
            continue;
        }
        // Held while it runs: its step may kill it, or start tweens that move the list.
        const std::shared_ptr<Tween> tween = *it;
        bool finished = false;
        Guard("tween step", [&] { finished = tween->Advance(scaledDelta, unscaledDelta); });
        if (!finished) continue;
        // Removed before its completion runs, so the callback no longer sees this tween as active
        // and can start another on the same target or kill that target's tweens without cutting
        // its own completion short.
        std::erase(state.tweens, tween);
        Guard("tween completion", [&] { tween->Complete(); });
    }
}

void Tweener::Clear() { State().tweens.clear(); }

SystemState Tweener::NewSystem() { return SystemState::Make<TweenerState>(); }

}  // namespace engine
