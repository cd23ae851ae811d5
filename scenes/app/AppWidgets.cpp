#include "scenes/app/AppWidgets.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"

namespace quorrix::app_widgets {

using app_layout::UiRect;

engine::RectTransform& Panel(const std::string& name, engine::Transform& parent, UiRect rect) {
    engine::RectTransform& r = engine::NewUiObject(name, &parent);
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 1.0f};
    r.anchoredPosition = {rect.x, -rect.y};
    r.sizeDelta = {rect.width, rect.height};
    return r;
}

engine::RectTransform& FullPanel(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& r = engine::NewUiObject(name, &parent);
    r.Stretch();
    return r;
}

engine::RectTransform& ColouredPanel(const std::string& name, engine::Transform& parent, UiRect rect,
                                     glm::vec4 colour) {
    engine::RectTransform& r = Panel(name, parent, rect);
    r.sceneObject().AddComponent<engine::UiImage>()->color = colour;
    return r;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, UiRect rect, const std::string& text,
                    float fontSize) {
    auto* label = Panel(name, parent, rect).sceneObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->raycastTarget = false;
    return *label;
}

namespace {

// A label over the whole of its control, centred or from the left.
engine::Text& Caption(engine::Transform& parent, const std::string& text, glm::vec4 colour, bool centred) {
    engine::RectTransform& area = FullPanel("Text", parent);
    if (!centred) area.SetOffsetMin({12.0f, 0.0f});
    auto* caption = area.sceneObject().AddComponent<engine::Text>();
    caption->text = text;
    caption->fontSize = 20.0f;
    caption->color = colour;
    caption->richText = false;
    caption->raycastTarget = false;
    caption->wordWrap = false;
    caption->horizontalAlignment = centred ? engine::HorizontalAlignment::Center : engine::HorizontalAlignment::Left;
    caption->verticalAlignment = engine::VerticalAlignment::Middle;
    return *caption;
}

}  // namespace

engine::Button& Button(const std::string& name, engine::Transform& parent, UiRect rect, const std::string& label) {
    engine::SceneObject& object = ColouredPanel(name, parent, rect, app_layout::buttonColour).sceneObject();
    Caption(object.transform(), label, glm::vec4(1.0f), true);
    return *object.AddComponent<engine::Button>();
}

engine::InputField& Field(const std::string& name, engine::Transform& parent, UiRect rect,
                          const std::string& placeholder, bool password) {
    engine::SceneObject& object = ColouredPanel(name, parent, rect, app_layout::fieldColour).sceneObject();
    engine::Text& hint = Caption(object.transform(), placeholder, {0.55f, 0.57f, 0.62f, 1.0f}, false);
    hint.sceneObject().SetName("Placeholder");
    engine::Text& typed = Caption(object.transform(), "", {0.08f, 0.09f, 0.12f, 1.0f}, false);
    auto* field = object.AddComponent<engine::InputField>();
    field->textComponent = &typed;
    field->placeholder = &hint;
    if (password) field->contentType = engine::InputField::ContentType::Password;
    return *field;
}

void Header(engine::Transform& parent, UiRect rect, glm::vec4 colour, const std::string& title) {
    engine::SceneObject& header = ColouredPanel("Header", parent, rect, colour).sceneObject();
    Caption(header.transform(), title, glm::vec4(1.0f), true).fontSize = 30.0f;
}

}  // namespace quorrix::app_widgets
