#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace quorrix {

class JumpAnimation;

// The play button's look and its click: it shows Play while the video stands and Pause while it plays.
class ButtonStateHandler : public engine::Behaviour {
public:
    // True while the video is shown as stopped.
    bool isClicked = false;
    engine::Ref<engine::Button> myBtn;  // taken at start outside AR when empty
    std::shared_ptr<engine::Sprite> Play;
    std::shared_ptr<engine::Sprite> Pause;
    engine::Ref<JumpAnimation> jumpAnimation;

    void Click();
    void ShowStoppedState();
    void ShowPlayingState();

protected:
    void OnStart() override;

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite) const;
};

}  // namespace quorrix
