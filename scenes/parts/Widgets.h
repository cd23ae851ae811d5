#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Slider;
struct Sprite;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace quorrix::widgets {

// Where an element sits in its parent: anchors and pivot as fractions, position and size in canvas units.
struct Box {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    static Box Centered(glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
    // Over the whole parent, inset by `inset` units on every side.
    static Box Fill(float inset = 0.0f);
    // Anchored at one point of the parent (fractions), with the pivot at the same point.
    static Box At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
};

inline constexpr glm::vec4 kPanelColor{0.11f, 0.12f, 0.15f, 0.96f};
inline constexpr glm::vec4 kAccentColor{0.18f, 0.56f, 0.95f, 1.0f};
inline constexpr glm::vec4 kQuietColor{0.30f, 0.32f, 0.37f, 1.0f};
inline constexpr glm::vec4 kTextColor{0.95f, 0.96f, 0.98f, 1.0f};

// Makes `root` a canvas over the screen that keeps a 1280 x 720 layout's proportions on any window.
void ScreenCanvas(engine::SceneObject& root, int sortingOrder);

engine::RectTransform& Element(const std::string& name, engine::Transform& parent, const Box& box);
engine::UiImage& Image(const std::string& name, engine::Transform& parent, const Box& box, glm::vec4 color);

struct LabelStyle {
    float fontSize = 22.0f;
    engine::HorizontalAlignment horizontal = engine::HorizontalAlignment::Center;
    engine::VerticalAlignment vertical = engine::VerticalAlignment::Middle;
    glm::vec4 color = kTextColor;
};
// A label that lets the pointer through to what lies under it.
engine::Text& Label(const std::string& name, engine::Transform& parent, const Box& box, const std::string& text,
                    const LabelStyle& style = {});

// A coloured button with its label as its only child.
engine::Button& TextButton(const std::string& name, engine::Transform& parent, const Box& box,
                           const std::string& label, glm::vec4 color = kAccentColor);

// A button drawn as its icon alone.
engine::Button& IconButton(const std::string& name, engine::Transform& parent, const Box& box,
                           std::shared_ptr<engine::Sprite> icon);

// A horizontal bar: a track, a fill from the left and, when `handleSize` is above 0, a round-ish handle.
engine::Slider& BarSlider(const std::string& name, engine::Transform& parent, const Box& box, glm::vec4 fillColor,
                          float handleSize = 0.0f);

}  // namespace quorrix::widgets
