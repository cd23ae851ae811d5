/*
 * Builds the scan's settings panel, its opening button and the share view, and wires their clicks
 * to the controllers. A column cursor walks down the panel and gives the rows their boxes, so the
 * order of the calls is the layout from top to bottom. The pieces are published by filling public
 * fields: an editor holds its own widgets, while the panel's controller and the playback
 * controller get pointers to some of the same ones. Positions are fixed when built, and a hidden
 * row keeps its space.
 */
#include "scenes/viewer/ScanMetaDataPanel.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/Widgets.h"
#include "ui/HideWhenInput.h"
#include "ui/UISelectableEvents.h"
#include "viewer/studio/ExpandingEditableLabel.h"
#include "viewer/studio/ExpandingEditableLabel_Description.h"
#include "viewer/studio/InspectorPanelScanMetaDataController.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using engine::Transform;
using widgets::Box;

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr float kPanelWidth = 460.0f;
constexpr float kInset = 16.0f;
constexpr float kRowHeight = 22.0f;
// Has to cover the sum of the rows: the column ends at -494, the bottom buttons take the stretch
// from -498 to -538, and 10 units are left below them. A new row needs this raised by its height.
constexpr float kPanelHeight = 548.0f;
constexpr glm::vec4 kFieldColor{0.92f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 kDangerColor{0.80f, 0.22f, 0.22f, 1.0f};
constexpr glm::vec4 kNameColor{0.62f, 0.65f, 0.72f, 1.0f};
constexpr glm::vec4 kHintColor{0.50f, 0.56f, 0.70f, 1.0f};

// Lays rows out from the panel's top down.
class Column {
public:
    explicit Column(Transform& parent) : parent_(&parent) {}
    Transform& parent() const { return *parent_; }
    // The rows that follow go below `parent`, which shares the column's rectangle.
    void SetParent(Transform& parent) { parent_ = &parent; }
    // Does not move the cursor, so several boxes can share a row: the title at x 16 and its Edit
    // button at x 370 both start at y -12 before Advance is called.
    Box Next(float x, float width, float height) const { return Box::At(kTopLeft, {x, y_}, {width, height}); }
    void Advance(float height) { y_ -= height; }

private:
    Transform* parent_;
    // Measured from the parent's top edge and negative downwards; the first row starts 12 units
    // below that edge.
    float y_ = -12.0f;
};

engine::Text& LeftLabel(const char* name, Transform& parent, const Box& box, const std::string& text, float size,
                        glm::vec4 color = widgets::kTextColor) {
    return widgets::Label(name, parent, box, text, {.fontSize = size, .horizontal = engine::HorizontalAlignment::Left,
                                                    .color = color});
}

engine::InputField& Field(const char* name, Transform& parent, const Box& box) {
    engine::UiImage& face = widgets::Image(name, parent, box, kFieldColor);
    engine::Text& typed = LeftLabel("Text", face.transform(), Box::Fill(6.0f), "", 18.0f, {0.08f, 0.09f, 0.12f, 1.0f});
    typed.richText = false;
    typed.wordWrap = false;
    auto* field = face.sceneObject().AddComponent<engine::InputField>();
    field->textComponent = &typed;
    return *field;
}

// A value label with its pen button, and below it the hidden editing row: input, save, clear and cancel.
template <class Editor>
Editor& EditableValue(const char* name, const char* hintText, Column& column, engine::Text& value, SceneObject& host) {
    // The component goes on host, so the title's editor lives on the panel itself and the
    // description's on its own sub-object.
    auto& editor = *host.AddComponent<Editor>();
    Transform& parent = column.parent();
    editor.labelDisplayValue = &value;
    engine::Button& edit = widgets::TextButton(std::string(name) + "EditButton", parent,
                                               column.Next(kPanelWidth - kInset - 74.0f, 74.0f, 34.0f), "Edit",
                                               widgets::kQuietColor);
    editor.buttonEditLabel = &edit;
    // Together with the 48 below, this uses 92 units whether or not the editing row is shown, so
    // opening it pushes nothing down. For the title the cursor goes from -12 to -56 and then to
    // -104.
    column.Advance(44.0f);

    // The width of 428 is the panel's 460 less an inset of 16 on both sides. Four widgets with
    // gaps of 6 fill it: input 0 to 220, Save 226 to 296, X 302 to 342, Cancel 348 to 428.
    SceneObject& row = widgets::Element(std::string(name) + "EditPanel", parent, column.Next(kInset, 428.0f, 40.0f)).sceneObject();
    editor.editLabelPanel = &row;
    engine::InputField& input = Field("InputField", row.transform(), Box::At(kTopLeft, {0.0f, 0.0f}, {220.0f, 40.0f}));
    editor.labelInputField = &input;
    editor.buttonSaveInput = &widgets::TextButton("ButtonSave", row.transform(), Box::At(kTopLeft, {226.0f, 0.0f}, {70.0f, 40.0f}), "Save");
    editor.buttonClearInput = &widgets::TextButton("ButtonClear", row.transform(), Box::At(kTopLeft, {302.0f, 0.0f}, {40.0f, 40.0f}), "X",
                                                   widgets::kQuietColor);
    engine::Button& cancel = widgets::TextButton("ButtonCancel", row.transform(), Box::At(kTopLeft, {348.0f, 0.0f}, {80.0f, 40.0f}),
                                                 "Cancel", widgets::kQuietColor);
    row.SetActive(false);
    column.Advance(48.0f);

    Editor* target = &editor;
    edit.onClick.Subscribe(editor, [target] { target->ButtonClickHandlerEditLabel(); });
    editor.buttonSaveInput->onClick.Subscribe(editor, [target, field = &input] {
        target->ButtonClickHandlerSaveEditedLabel(field->text());
    });
    // Return saves as the button does, which an empty input cannot.
    auto* keys = input.sceneObject().AddComponent<UISelectableEvents>();
    keys->onSubmit.Subscribe(editor, [target, field = &input] {
        if (!field->text().empty()) target->ButtonClickHandlerSaveEditedLabel(field->text());
    });
    input.onValueChanged.Subscribe(editor, [target](const std::string&) { target->InputOnValueChanged(); });
    // The hint in the empty input, refreshed once the editor has filled it.
    auto* hint = LeftLabel("Placeholder", input.transform(), Box::Fill(6.0f), hintText, 18.0f, kHintColor)
                     .sceneObject()
                     .AddComponent<HideWhenInput>();
    input.onValueChanged.Subscribe(*hint, [hint](const std::string& text) { hint->SetVisibility(text); });
    // Has to be subscribed after the editor's own click handler above: the hint goes by the
    // field's text, which is right only once the editor has filled it.
    edit.onClick.Subscribe(*hint, [hint, field = &input] { hint->SetVisibility(field->text()); });
    editor.buttonClearInput->onClick.Subscribe(editor, [target] { target->ButtonClickHandlerClearInput(); });
    cancel.onClick.Subscribe(editor, [target] { target->ButtonClickHandlerCancelEditLabel(); });
    return editor;
}

// "Name" and its value on one row, the value being a button when `button` is given.
engine::Text& InfoRow(const char* name, const char* caption, Column& column, engine::Button** button = nullptr) {
    // With button given, the value sits on a 120 by 30 face that becomes the button, and the new
    // component is written through the pointer. Without it the value is plain text reaching from x
    // 170 to 444. The cursor moves 32 or 22 units accordingly.
    Transform& parent = column.parent();
    LeftLabel((std::string(name) + "Name").c_str(), parent, column.Next(kInset, 150.0f, kRowHeight), caption, 17.0f, kNameColor);
    engine::Text* value = nullptr;
    if (button) {
        engine::UiImage& face = widgets::Image(name, parent, column.Next(170.0f, 120.0f, 30.0f), widgets::kQuietColor);
        value = &widgets::Label("Value", face.transform(), Box::Fill(2.0f), "", {.fontSize = 18.0f});
        *button = face.sceneObject().AddComponent<engine::Button>();
        column.Advance(32.0f);
    } else {
        value = &LeftLabel(name, parent, column.Next(170.0f, kPanelWidth - 170.0f - kInset, kRowHeight), "", 17.0f);
        column.Advance(kRowHeight);
    }
    return *value;
}

// The share view under its button at the top, left of the settings panel's button: the scan's link to copy
// and the share buttons; drawn over the settings panel, as a menu is.
void BuildShareView(PlaybackController& controller, Transform& ui) {
    engine::Button& open = widgets::TextButton("ButtonShareLinks", ui, Box::At({1.0f, 1.0f}, {-268.0f, -20.0f}, {112.0f, 52.0f}),
                                               "Share", widgets::kQuietColor);
    engine::UiImage& view = widgets::Image("ShareView", ui, Box::At({1.0f, 1.0f}, {-268.0f, -80.0f}, {300.0f, 330.0f}),
                                           widgets::kPanelColor);
    view.sceneObject().SetActive(false);
    controller.sharePanel = &view.sceneObject();
    controller.shareInputLabel = &Field("ShareLinkInput", view.transform(), Box::At(kTopLeft, {6.0f, -6.0f}, {288.0f, 40.0f}));
    open.onClick.Subscribe(controller, [target = &controller] {
        if (target->shareViewIsOpen) {
            target->HideShareView();
            return;
        }
        // Looked up at the click, so the link is the one the bridge holds at that moment. Without
        // a bridge the view is opened with an empty link.
        const auto* bridge = engine::FindObjectOfType<CommunicationWithNative>();
        target->ShowShareView(bridge ? bridge->viewerSettings().scanurl : std::string());
    });

    using Handler = void (PlaybackController::*)();
    const std::pair<const char*, Handler> links[] = {
        {"Video", &PlaybackController::ButtonClickHandlerShare},
        {"Twitter", &PlaybackController::ButtonClickHandlerShareTwitter},
        {"Facebook", &PlaybackController::ButtonClickHandlerShareFB},
        {"LinkedIn", &PlaybackController::ButtonClickHandlerShareLinkedIn},
        {"E-mail", &PlaybackController::ButtonClickHandlerShareEmail},
        {"Embed", &PlaybackController::ButtonClickHandlerCopyEmbedCode},
    };
    // The link input ends at -46, so the first button starts 6 below it. Six buttons at a step of
    // 46 start at -52 to -282, and the last ends at -322, inside the view's height of 330. A
    // seventh would need a taller view.
    float y = -52.0f;
    for (const auto& [caption, handler] : links) {
        engine::Button& link = widgets::TextButton(std::string("ButtonShare") + caption, view.transform(),
                                                   Box::At(kTopLeft, {6.0f, y}, {288.0f, 40.0f}), caption, widgets::kQuietColor);
        // The handler is copied into the lambda, since the table is local and gone by the time of
        // a click. It is captured under a fresh name because a structured binding cannot be
        // captured directly before C++20.
        link.onClick.Subscribe(controller, [target = &controller, handler = handler] { (target->*handler)(); });
        y -= 46.0f;
    }
}

}  // namespace

void BuildScanMetaDataPanel(PlaybackController& controller, Transform& ui) {
    engine::Button& toggle = widgets::TextButton("ButtonScanSettings", ui, Box::At({1.0f, 1.0f}, {-144.0f, -20.0f}, {112.0f, 52.0f}),
                                                 "Info", widgets::kQuietColor);
    controller.ScanSettingsPanelButtonImage = toggle.GetComponent<engine::UiImage>();
    toggle.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerToggleScanSettingsPanel(); });

    engine::UiImage& panelFace =
        widgets::Image("ScanSettingsPanel", ui, Box::At({1.0f, 1.0f}, {-20.0f, -84.0f}, {kPanelWidth, kPanelHeight}), widgets::kPanelColor);
    SceneObject& panelObject = panelFace.sceneObject();
    controller.ScanSettingsPanel = &panelObject;
    auto& panel = *panelObject.AddComponent<InspectorPanelScanMetaDataController>();
    controller.inspectorPanel = &panel;
    // The cursor starts at -12 and stands at -104 after the title, -174 after the privacy rows,
    // -402 after the ten plain rows and -494 after the description. The blocks share this one
    // cursor, so a change in an upper block moves what follows.
    Column column(panelObject.transform());

    // The title and its editor.
    engine::Text& title = LeftLabel("LabelScanTitleValue", panelObject.transform(),
                                    column.Next(kInset, kPanelWidth - 3 * kInset - 74.0f, 34.0f), "", 24.0f);
    // The title is 460 - 48 - 74 = 338 wide and ends at x 354, which leaves 16 units before the
    // Edit button at 370.
    panel.labelScanTitle_Value = &title;
    panel.nameDisplayLayooutElement = title.sceneObject().AddComponent<engine::LayoutElement>();
    auto& titleEditor = EditableValue<ExpandingEditableLabel>("Title", "New title", column, title, panelObject);
    titleEditor.labelDisplayLayoutElement = panel.nameDisplayLayooutElement;
    panel.buttonEditScanName = titleEditor.buttonEditLabel;
    panel.editTitlePenIcon = &titleEditor.buttonEditLabel->sceneObject();
    panel.editTitlePanel = titleEditor.editLabelPanel;
    panel.scanNameInputField = titleEditor.labelInputField;
    controller.buttonEditScanName = &titleEditor.buttonEditLabel->sceneObject();
    controller.scanNameInputField = &titleEditor.labelInputField->sceneObject();

    // Who may see the scan.
    SceneObject& privacy = widgets::Element("PrivacyPanel", panelObject.transform(), Box::Fill()).sceneObject();
    panel.privacyPanel = &privacy;
    // The privacy element fills the panel, so the column's coordinates stay valid under it, and
    // both switches hang on one object that can be hidden as a whole. The rows below have fixed
    // places and would not move up.
    column.SetParent(privacy.transform());
    engine::Button* sharing = nullptr;
    engine::Button* explore = nullptr;
    panel.labelShareablePrivacy_Value = &InfoRow("ShareablePrivacy", "Sharing link", column, &sharing);
    panel.labelExplorePrivacy_Value = &InfoRow("ExplorePrivacy", "Listed in explore", column, &explore);
    panel.buttonEditUploadPrivacy = sharing;
    panel.buttonEditExplorePrivacy = explore;
    sharing->onClick.Subscribe(panel, [target = &panel] { target->ButtonClickHandlerToggleUploadPrivacy(); });
    explore->onClick.Subscribe(panel, [target = &panel] { target->ButtonClickHandlerToggleExplorePrivacy(); });
    column.Advance(6.0f);
    // Back to the panel itself, or the rows that follow would become children of the privacy
    // element and vanish when it is hidden.
    column.SetParent(panelObject.transform());

    panel.labelAppliedAI_Value = &InfoRow("AppliedAI", "Applied AI", column);
    panel.labelCurrentAI_Value = &InfoRow("CurrentAI", "Current AI", column);
    panel.labelRelatedScans_Value = &InfoRow("RelatedScans", "Related scans", column);
    panel.labelDate_Value = &InfoRow("Date", "Date", column);
    panel.labelDevice_Value = &InfoRow("Device", "Device", column);
    panel.labelFile_Value = &InfoRow("File", "File", column);
    panel.labelDuration_Value = &InfoRow("Duration", "Duration", column);
    panel.labelFPSRate_Value = &InfoRow("FPSRate", "Frame rate", column);
    panel.labelFrames_Value = &InfoRow("Frames", "Frames", column);
    panel.labelResolution_Value = &InfoRow("Resolution", "Resolution", column);
    column.Advance(8.0f);

    // The description and its editor.
    SceneObject& description = widgets::Element("DescriptionPanel", panelObject.transform(), Box::Fill()).sceneObject();
    panel.descriptionPanel = &description;
    // Set before the editor is built, because EditableValue takes the parent of its widgets from
    // the column. The value, its Edit button and the editing row thus go under one object, as the
    // privacy rows do.
    column.SetParent(description.transform());
    engine::Text& descriptionValue = LeftLabel("LabelDescriptionValue", description.transform(),
                                               column.Next(kInset, kPanelWidth - 3 * kInset - 74.0f, 34.0f), "", 18.0f);
    panel.labelDescription_Value = &descriptionValue;
    auto& descriptionEditor = EditableValue<ExpandingEditableLabel_Description>("Description", "New description", column, descriptionValue, description);
    panel.buttonEditDescription = descriptionEditor.buttonEditLabel;
    panel.editDescriptionPenIcon = &descriptionEditor.buttonEditLabel->sceneObject();
    panel.editDescriptionPanel = descriptionEditor.editLabelPanel;

    // Anyone's and the owner's buttons.
    const float buttonY = -kPanelHeight + 10.0f + 40.0f;
    // buttonY is -548 + 50 = -498, so the buttons end at -538, 10 above the lower edge. It is
    // counted from the panel's bottom and not from the column, which has reached -494 by here; the
    // two have to be kept from overlapping by hand.
    engine::Button& download = widgets::TextButton("ButtonDownloadFBX", panelObject.transform(),
                                                   Box::At(kTopLeft, {kInset, buttonY}, {170.0f, 40.0f}), "Download FBX");
    download.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerDownloadScanFBX(); });
    engine::UiImage& deleteFace = widgets::Image("DeleteButtonPanel", panelObject.transform(),
                                                 Box::At(kTopLeft, {kInset + 290.0f, buttonY}, {138.0f, 40.0f}), kDangerColor);
    // The delete face runs from x 306 to 444, the right edge that the Edit buttons keep to. Its
    // object goes to the panel's controller, which gets nothing of the download button.
    panel.deleteButtonPanel = &deleteFace.sceneObject();
    widgets::Label("Label", deleteFace.transform(), Box::Fill(4.0f), "Delete", {.fontSize = 18.0f});
    engine::Button& remove = *deleteFace.sceneObject().AddComponent<engine::Button>();
    remove.onClick.Subscribe(controller, [target = &controller] { target->ShowDeleteScanPrompt(nullptr); });
    // Comes last, since the share view overlaps the settings panel and has to lie on top of it.
    BuildShareView(controller, ui);
}

}  // namespace quorrix
