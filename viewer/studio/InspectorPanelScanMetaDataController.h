/*
 * Declares a panel of scene references, click handlers and prompt texts around one refresh call.
 * PlaybackController makes that call near the start of applying its settings, before it loads the
 * scan's content, so the panel can fill even when the content fails to load. The click handlers
 * and the label setters are separate methods, which lets one label be rewritten without rebuilding
 * the whole panel.
 */
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "overlays/ScrollViewInitializer.h"

namespace quorrix {

// The scan's metadata panel: every label is rebuilt from the current viewer-settings record, and the
// author's controls (rename, description, privacy, delete) are shown only on the author's own scan.
class InspectorPanelScanMetaDataController : public engine::Behaviour {
public:
    // References are tested like pointers elsewhere in the studio, so one that is left unassigned
    // has to be checked before use.
    engine::Ref<engine::SceneObject> editTitlePenIcon;
    engine::Ref<engine::SceneObject> editDescriptionPenIcon;
    engine::Ref<engine::SceneObject> editTitlePanel;
    engine::Ref<engine::SceneObject> privacyPanel;
    engine::Ref<engine::SceneObject> editDescriptionPanel;
    engine::Ref<engine::SceneObject> deleteButtonPanel;
    engine::Ref<engine::SceneObject> descriptionPanel;

    engine::Ref<engine::Button> buttonEditScanName;
    engine::Ref<engine::Button> buttonEditUploadPrivacy;
    engine::Ref<engine::Button> buttonEditExplorePrivacy;
    engine::Ref<engine::Button> buttonEditDescription;
    engine::Ref<engine::InputField> scanNameInputField;
    engine::Ref<engine::LayoutElement> nameDisplayLayooutElement;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<ScrollViewInitializer> scrollViewInitializer;

    engine::Ref<engine::Text> labelScanTitle_Value;
    engine::Ref<engine::Text> labelShareablePrivacy_Value;
    engine::Ref<engine::Text> labelExplorePrivacy_Value;
    engine::Ref<engine::Text> labelAppliedAI_Value;
    engine::Ref<engine::Text> labelCurrentAI_Value;
    engine::Ref<engine::Text> labelRelatedScans_Value;
    engine::Ref<engine::Text> labelDate_Value;
    engine::Ref<engine::Text> labelDevice_Value;
    engine::Ref<engine::Text> labelFile_Value;
    engine::Ref<engine::Text> labelDuration_Value;
    engine::Ref<engine::Text> labelFPSRate_Value;
    engine::Ref<engine::Text> labelFrames_Value;
    engine::Ref<engine::Text> labelResolution_Value;
    engine::Ref<engine::Text> labelDescription_Value;

    // Starts false, the restrictive value, until something sets it.
    bool userCanEditScanMetaData = false;

    // PlaybackController reaches this from its creation hook as well as its start hook, so do not
    // count on OnStart having run first.
    void ApplyScanMetaData();
    void ButtonClickHandlerToggleUploadPrivacy();
    void ButtonClickHandlerToggleExplorePrivacy();
    void ToggleUploadPrivacyByUserDoItAfterPrompt(engine::SceneObject* target);
    void ToggleEditingFeaturesBasedOnIsUsersScan();
    void SetLabelUploadPrivacyValue();
    void SetLabelExplorePrivacyValue();
    // Static, so the result depends on the two arguments alone. maxChar is signed while a string's
    // size is unsigned, so a comparison between them needs a deliberate conversion.
    static std::string AbbreviateIfTooLong(const std::string& text, int maxChar);

    // The privacy prompt's texts, as the user reads them.
    static constexpr const char* privacyPromptHeader = "Do you really want to make this scene private?";
    // Literals have static storage, so a prompt may keep these pointers for as long as it is open.
    static constexpr const char* privacyPromptYes = "MAKE PRIVATE";
    static constexpr const char* privacyPromptCancel = "KEEP PUBLIC";
    // Returned by value, so the caller owns the text, unlike the pointer constants beside it.
    static std::string PrivacyPromptBody();
    // "Public" or "Private", underlined where the user may change it.
    static std::string PrivacyLabelText(bool isPublic, bool underlined);

protected:
    void OnStart() override;
};

}  // namespace quorrix
