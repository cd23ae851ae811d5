#pragma once

#include <string>

#include "api/ErrorEventArgs.h"
#include "api/ErrorResponse.h"
#include "api/QuorrixAPIRouter.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "ui/InspectorEvents.h"

namespace engine {
class InputField;
class SceneObject;
class Text;
}  // namespace engine

namespace quorrix {

// What the login, registration and reset forms share: the router, the test-backend label, the error label
// and the two layers of events (plain ones raised by the form, inspector ones wired in the scene).
class AccountForm : public engine::Behaviour {
public:
    engine::Event<const ErrorEventArgs&> OnFail;
    engine::Event<> OnAttempt;
    engine::Event<> OnSuccess;

    engine::Ref<QuorrixAPIRouter> router;
    engine::Ref<engine::SceneObject> backendLabel;
    engine::Ref<engine::Text> errorMessage;

    engine::Event<> onAttempt;
    engine::Event<> onSuccess;
    ErrorResponseEvent onFail;

    // Passes each plain event on to its inspector event from the moment the form exists, shown or not.
    AccountForm();

    // Writes the error's line into the error label and shows it.
    void SetErrorMessage(const ErrorResponse& error);

protected:
    void OnStart() override;

    // A validation failure: only the record's text is filled.
    void Fail(const std::string& text);
    // Saves the login and makes the answer's user the logged-in one; false, with the failure raised, when
    // the answer cannot be read.
    bool TakeLogin(const std::string& email, const std::string& password, const std::string& answer);
    // The field's text, empty without a field.
    static std::string TextOf(const engine::Ref<engine::InputField>& field);
    static bool HasFocus(const engine::Ref<engine::InputField>& field);
};

}  // namespace quorrix
