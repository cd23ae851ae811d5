/*
 * Keeps a chosen index into the options, mirrors it in a caption and an image, and builds the list
 * rows afresh each time the list opens. Row clicks and both setters pass through Set, which clamps
 * the index and decides whether listeners are told. The reference to the list object is the whole
 * open state: Show fills it and Hide empties it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

#include <algorithm>

namespace engine {

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // With no options last is -1, and the inner max keeps the upper bound at 0, because std::clamp
    // needs its low bound not above its high one. With three options, 7 becomes 2.
    const int clamped = std::clamp(value, 0, std::max(0, last));
    if (clamped == value_) {
        // The index is the same but the option behind it may have been edited, so the caption is
        // redrawn without an event.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    // Raised last, so listeners find the new value and caption in place.
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly, not through Set, so clearing raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* caption = captionText.get()) caption->text = shown ? shown->text : "";
    if (UiImage* image = captionImage.get()) {
        image->sprite = shown ? shown->image : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    const float rowHeight = itemHeight > 0.0f ? itemHeight : rectTransform().size().y;
    RectTransform& list = NewUiObject("Dropdown List", &transform());
    // Both anchors lie on the control's bottom edge and the pivot is the list's top, so the list
    // hangs below at the control's width.
    list.anchorMin = {0.0f, 0.0f};
    list.anchorMax = {1.0f, 0.0f};
    list.pivot = {0.5f, 1.0f};
    list.anchoredPosition = {0.0f, 0.0f};
    list.sizeDelta = {0.0f, rowHeight * static_cast<float>(options.size())};
    list.sceneObject().AddComponent<UiImage>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < options.size(); ++i) {
        RectTransform& row = NewUiObject("Item " + std::to_string(i) + ": " + options[i].text, &list.transform());
        row.anchorMin = {0.0f, 1.0f};
        row.anchorMax = {1.0f, 1.0f};
        row.pivot = {0.5f, 1.0f};
        // Rows stack downward from the list's top: at height 30, row 2 sits at -60.
        row.anchoredPosition = {0.0f, -rowHeight * static_cast<float>(i)};
        row.sizeDelta = {0.0f, rowHeight};
        UiImage* background = row.sceneObject().AddComponent<UiImage>();
        background->color = value_ == static_cast<int>(i) ? glm::vec4(0.8f, 0.8f, 0.8f, 1.0f) : glm::vec4(1.0f);
        Button* button = row.sceneObject().AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The index is captured by value because the handler runs after the loop has ended. Hide
        // comes first, so onValueChanged listeners already see the dropdown closed.
        button->onClick.Subscribe(*this, [this, index] {
            Hide();
            SetValue(index);
        });
        RectTransform& label = NewUiObject("Item Label", &row.transform());
        label.Stretch();
        Text* text = label.sceneObject().AddComponent<Text>();
        text->text = options[i].text;
        text->richText = false;
        text->color = {0.0f, 0.0f, 0.0f, 1.0f};
        // Leaves pointer hits to the row's background.
        text->raycastTarget = false;
        text->verticalAlignment = VerticalAlignment::Middle;
        if (const Text* caption = captionText.get()) text->fontSize = caption->fontSize;
    }
    list_ = &list.sceneObject();
}

void Dropdown::Hide() {
    if (SceneObject* list = list_.get()) {
        list->SetActive(false);
        SceneObject::Destroy(list);
    }
    list_ = nullptr;
}

std::vector<SceneObject*> Dropdown::listItems() const {
    std::vector<SceneObject*> rows;
    if (const SceneObject* list = list_.get())
        for (Transform* child : list->transform().children()) rows.push_back(&child->sceneObject());
    return rows;
}

}  // namespace engine
