/*
 * Creates the basic interface widgets in code, so that no screen has to set up components by hand.
 * Every visible piece starts as an Element placed by a Box; Image and Label add a component to it,
 * and the buttons and the slider are put together from those. The returned references point at
 * components owned by their scene objects.
 */
#include "scenes/parts/Widgets.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"

namespace quorrix::widgets {

Box Box::Centered(glm::vec2 size, glm::vec2 position) { return Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

// Size is relative to the parent when the anchors are its corners, so an inset counts twice: 12
// gives -24, and a parent 280 wide holds an element of 256. The centred pivot splits the
// difference evenly.
Box Box::Fill(float inset) { return Box{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(-2.0f * inset)}; }

// Sharing one point keeps positions simple: with {0.5, 1} and a y of -32, the element's top edge
// lies 32 units below the parent's top edge.
Box Box::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return Box{anchor, anchor, anchor, position, size}; }

void ScreenCanvas(engine::SceneObject& root, int sortingOrder) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, 720.0f};
    // Weighs width and height equally, so a window wider or taller than 16:9 does not scale by one
    // side alone.
    scaler->matchWidthOrHeight = 0.5f;
}

engine::RectTransform& Element(const std::string& name, engine::Transform& parent, const Box& box) {
    engine::RectTransform& rt = engine::NewUiObject(name, &parent);
    rt.anchorMin = box.anchorMin;
    rt.anchorMax = box.anchorMax;
    rt.pivot = box.pivot;
    rt.anchoredPosition = box.position;
    // This is a difference from the anchored span and equals the real size only where both anchors
    // coincide.
    rt.sizeDelta = box.size;
    return rt;
}

engine::UiImage& Image(const std::string& name, engine::Transform& parent, const Box& box, glm::vec4 color) {
    auto* image = Element(name, parent, box).sceneObject().AddComponent<engine::UiImage>();
    image->color = color;
    return *image;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, const Box& box, const std::string& text,
                    const LabelStyle& style) {
    auto* label = Element(name, parent, box).sceneObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = style.fontSize;
    label->horizontalAlignment = style.horizontal;
    label->verticalAlignment = style.vertical;
    label->color = style.color;
    label->raycastTarget = false;
    return *label;
}

engine::Button& TextButton(const std::string& name, engine::Transform& parent, const Box& box,
                           const std::string& label, glm::vec4 color) {
    engine::UiImage& face = Image(name, parent, box, color);
    // The text follows the button's height: 52 units give a font size of 23.4. This needs a box
    // with a real height, as from At or Centered; a Fill box carries zero or a negative number
    // there.
    Label("Label", face.transform(), Box::Fill(4.0f), label, {.fontSize = box.size.y * 0.45f});
    // The button sits on the face, and the label ignores the pointer, so the whole area reacts,
    // text included.
    return *face.sceneObject().AddComponent<engine::Button>();
}

engine::Button& IconButton(const std::string& name, engine::Transform& parent, const Box& box,
                           std::shared_ptr<engine::Sprite> icon) {
    engine::UiImage& face = Image(name, parent, box, kTextColor);
    face.sprite = std::move(icon);
    face.preserveAspect = true;
    return *face.sceneObject().AddComponent<engine::Button>();
}

engine::Slider& BarSlider(const std::string& name, engine::Transform& parent, const Box& box, glm::vec4 fillColor,
                          float handleSize) {
    engine::UiImage& track = Image(name, parent, box, kQuietColor);
    auto* slider = track.sceneObject().AddComponent<engine::Slider>();
    slider->fillRect = &Image("Fill", track.transform(), Box::Fill(), fillColor).rectTransform();
    // Without a handle the handleRect stays unset, which suits bars that only show progress.
    if (handleSize > 0.0f)
        slider->handleRect = &Image("Handle", track.transform(), Box::Centered(glm::vec2(handleSize)), kTextColor).rectTransform();
    // Starts the bar empty without calling anyone who listens for value changes.
    slider->SetValueWithoutNotify(0.0f);
    return *slider;
}

}  // namespace quorrix::widgets
