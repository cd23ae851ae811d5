#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class ScrollRect;
}

namespace quorrix {

// Keeps a scroll view pinned to its top (or bottom) for one second after it is enabled or asked, while its
// content may still be growing.
class ScrollViewInitializer : public engine::Behaviour {
public:
    enum class ScrollTo { None = 0, Top = 1, Bottom = 2 };

    engine::Ref<engine::ScrollRect> scrollView;
    double enabledTime = 0.0;
    ScrollTo scrollDir = ScrollTo::Top;

    void TriggerScrollToTop();
    void TriggerScrollToBottom();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Restart();
    void Scroll() const;
};

}  // namespace quorrix
