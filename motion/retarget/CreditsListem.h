#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// One credits row: a label and, for a row with a link, the button that opens it.
class CreditsListem : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> buttonExternalLink;
    std::string linkURL;

    // The label shows the text, underlined with the external-link icon when there is a link; the link button
    // is active exactly when there is one.
    void SetData(const std::string& labelText, const std::string& link);
    // Bound to the link button: opens the link in the system browser.
    void ButtonClickHandlerExternalLink() const;
    // The rich text the row's label shows.
    const std::string& label_Value() const { return labelValue; }

private:
    std::string labelValue;
};

}  // namespace quorrix
