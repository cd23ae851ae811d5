#pragma once

#include "viewer/studio/ExpandingEditableLabel.h"

namespace quorrix {

// The description's editor: filled from the record's description, saved through the description edit.
class ExpandingEditableLabel_Description : public ExpandingEditableLabel {
protected:
    void TriggerSaveEdit(const std::string& text, engine::InputField* input, engine::Text* label) override;
    void PopulateInputLabelValue() override;
};

}  // namespace quorrix
