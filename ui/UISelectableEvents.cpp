/*
 * Polls the keyboard once a frame in a routine that is started on selection and stopped on
 * deselection.
 */
#include "ui/UISelectableEvents.h"

#include "engine/input/Input.h"

namespace quorrix {

void UISelectableEvents::OnSelect() {
    // Without this stop, a second select in a row would leave two loops running and raise each
    // event twice.
    StopRoutine(polling_);
    polling_ = StartRoutine(PollKeys());
}

void UISelectableEvents::OnDeselect() { StopRoutine(polling_); }

engine::Routine UISelectableEvents::PollKeys() {
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) onTab.Invoke();
        if (engine::Input::GetKeyDown(engine::KeyCode::Return))
            onSubmit.Invoke();
        co_await engine::NextFrame{};
    }
}

}  // namespace quorrix
