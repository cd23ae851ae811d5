#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "scenes/app/AppLayout.h"
#include "scenes/parts/Widgets.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace quorrix::app_widgets {

// The app's interface elements, placed by a rectangle of the phone column (the shared widgets underneath).
widgets::Box Place(app_layout::UiRect rect);
engine::RectTransform& Panel(const std::string& name, engine::Transform& parent, app_layout::UiRect rect);
// A panel over the whole of its parent.
engine::RectTransform& FullPanel(const std::string& name, engine::Transform& parent);
engine::RectTransform& ColouredPanel(const std::string& name, engine::Transform& parent, app_layout::UiRect rect,
                                     glm::vec4 colour);
// Text from the top left of its rectangle.
engine::Text& Label(const std::string& name, engine::Transform& parent, app_layout::UiRect rect,
                    const std::string& text, float fontSize);
engine::Button& Button(const std::string& name, engine::Transform& parent, app_layout::UiRect rect,
                       const std::string& label);
engine::InputField& Field(const std::string& name, engine::Transform& parent, app_layout::UiRect rect,
                          const std::string& placeholder, bool password);
// A page's or form's coloured header with its title.
void Header(engine::Transform& parent, app_layout::UiRect rect, glm::vec4 colour, const std::string& title);

}  // namespace quorrix::app_widgets
