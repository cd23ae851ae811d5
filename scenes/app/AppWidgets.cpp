/*
 * Makes the app's panels, labels, buttons and input fields from layout rectangles measured from
 * the parent's top left. Place turns a rectangle into the box that the shared widgets functions
 * take, and the other functions add the app's colours and text styles. Those that create a single
 * part return a reference to it, so that the caller can wire it or adjust it.
 */
#include "scenes/app/AppWidgets.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix::app_widgets {

using app_layout::UiRect;

// Layout y grows downward and canvas y upward, so y changes sign: {40, 180, 320, 48} becomes
// position (40, -180) from the top left corner, with size 320 x 48.
widgets::Box Place(UiRect rect) {
    return widgets::Box::At({0.0f, 1.0f}, {rect.x, -rect.y}, {rect.width, rect.height});
}

engine::RectTransform& Panel(const std::string& name, engine::Transform& parent, UiRect rect) {
    return widgets::Element(name, parent, Place(rect));
}

// Because the panel fills its parent, rectangles placed inside it keep the parent's coordinates;
// nested panels can use the phone column's rectangles unchanged.
engine::RectTransform& FullPanel(const std::string& name, engine::Transform& parent) {
    return widgets::Element(name, parent, widgets::Box::Fill());
}

engine::RectTransform& ColouredPanel(const std::string& name, engine::Transform& parent, UiRect rect,
                                     glm::vec4 colour) {
    return widgets::Image(name, parent, Place(rect), colour).rectTransform();
}

engine::Text& Label(const std::string& name, engine::Transform& parent, UiRect rect, const std::string& text,
                    float fontSize) {
    return widgets::Label(name, parent, Place(rect), text,
                          {.fontSize = fontSize,
                           .horizontal = engine::HorizontalAlignment::Left,
                           .vertical = engine::VerticalAlignment::Top});
}

engine::Button& Button(const std::string& name, engine::Transform& parent, UiRect rect, const std::string& label) {
    return widgets::TextButton(name, parent, Place(rect), label, app_layout::buttonColour);
}

engine::InputField& Field(const std::string& name, engine::Transform& parent, UiRect rect,
                          const std::string& placeholder, bool password) {
    // The coloured face is the field's root: it carries the InputField component and has both
    // texts as children.
    engine::UiImage& face = widgets::Image(name, parent, Place(rect), app_layout::fieldColour);
    const widgets::LabelStyle style{.fontSize = 20.0f, .horizontal = engine::HorizontalAlignment::Left};
    // Hint and typed text use the same box, size and alignment, so typing starts where the hint
    // stood. The style is filled by position, so the values must follow the order of LabelStyle's
    // members.
    engine::Text& hint = widgets::Label("Placeholder", face.transform(), widgets::Box::Fill(10.0f), placeholder,
                                        {style.fontSize, style.horizontal, style.vertical, {0.55f, 0.57f, 0.62f, 1.0f}});
    engine::Text& typed = widgets::Label("Text", face.transform(), widgets::Box::Fill(10.0f), "",
                                         {style.fontSize, style.horizontal, style.vertical, {0.08f, 0.09f, 0.12f, 1.0f}});
    // What the user types is shown literally and on one line, so typed tags do not act as
    // formatting.
    typed.richText = false;
    typed.wordWrap = false;
    auto* field = face.sceneObject().AddComponent<engine::InputField>();
    field->textComponent = &typed;
    field->placeholder = &hint;
    // Other fields keep the InputField's default content type.
    if (password) field->contentType = engine::InputField::ContentType::Password;
    return *field;
}

void Header(engine::Transform& parent, UiRect rect, glm::vec4 colour, const std::string& title) {
    engine::UiImage& header = widgets::Image("Header", parent, Place(rect), colour);
    // The title is a child that fills the strip, so it moves along when the header is moved.
    widgets::Label("Title", header.transform(), widgets::Box::Fill(), title, {.fontSize = 30.0f});
}

}  // namespace quorrix::app_widgets
