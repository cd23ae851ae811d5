#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "overlays/ScrollViewInitializer.h"

namespace quorrix {

// An in-place editor of one of the scan's texts (the title here; the description in its subclass): the
// edit button opens the input, save hands the text to the playback controller, which sends it to the host.
// The shown value changes only when the host confirms.
class ExpandingEditableLabel : public engine::Behaviour {
public:
    using ScrollTo = ScrollViewInitializer::ScrollTo;

    engine::Ref<engine::SceneObject> editLabelPanel;
    engine::Ref<engine::Button> buttonEditLabel;
    engine::Ref<engine::Button> buttonSaveInput;
    engine::Ref<engine::Button> buttonClearInput;
    engine::Ref<engine::InputField> labelInputField;
    engine::Ref<engine::Text> labelDisplayValue;
    engine::Ref<engine::Text> secondLabelDisplayValue;  // optional
    engine::Ref<engine::LayoutElement> labelDisplayLayoutElement;
    engine::Ref<ScrollViewInitializer> scrollViewInitializer;
    float labelDisplayLayoutElementMinHeightWhileNotEditing = 57.33f;
    float labelDisplayLayoutElementMinHeightWhileEditing = 36.9f;
    ScrollTo scrollToForEditing = ScrollTo::Top;

    void ButtonClickHandlerEditLabel();
    void ButtonClickHandlerCancelEditLabel();
    void ButtonClickHandlerSaveEditedLabel(const std::string& text);
    void ButtonClickHandlerClearInput();
    void InputOnValueChanged();
    void EnableLabelInputField();
    void SetTitleToNonEditState();
    void ClearInput();
    void ToggleClearInputButtonAsNeeded();
    void ToggleSaveButtonAsNeeded();
    static std::string AbbreviateIfTooLong(const std::string& text, int maxChar);

protected:
    void OnEnable() override;
    // Hands the saved text on; the title goes to the rename.
    virtual void TriggerSaveEdit(const std::string& text, engine::InputField* input, engine::Text* label);
    // Fills the input from the current record.
    virtual void PopulateInputLabelValue();

private:
    bool InputIsEmpty() const;
};

}  // namespace quorrix
