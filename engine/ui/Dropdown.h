#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiImage;
class Text;

// A choice among options: the caption shows the chosen one; a click opens a list of the options below
// the control, and a click on one chooses it and closes the list.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<UiImage> captionImage;
    // Height of one row of the open list; 0 uses the control's own height.
    float itemHeight = 0.0f;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's rows, in option order (empty while closed).
    std::vector<SceneObject*> listItems() const;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    void Set(int value, bool notify);

    int value_ = 0;
    Ref<SceneObject> list_;
};

}  // namespace engine
