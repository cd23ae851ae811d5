#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {

// Progress of a scene load or unload. A load whose activation is held stops at 0.9 until released.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

    Event<AsyncOperation&> completed;

    // Lets a routine wait for it: co_await *operation.
    WaitUntil operator co_await() {
        auto self = shared_from_this();
        return WaitUntil{[self] { return self->isDone(); }};
    }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

}  // namespace engine
