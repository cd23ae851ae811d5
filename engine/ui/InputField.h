#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Graphic;
class Text;

// A single line of typed text. A click focuses it; while focused it takes the frame's typed text,
// Backspace removes the last character, Return submits (onSubmit, then onEndEdit) and Escape or a click
// elsewhere ends the edit (onEndEdit). Password mode shows one asterisk per character. The label shows
// typed text literally (no tags).
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler {
public:
    enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber };

    ContentType contentType = ContentType::Standard;
    // Characters at most; 0 means no limit.
    int characterLimit = 0;
    char32_t asteriskChar = U'*';
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // The edit begins.
    Event<const std::string&> onSelect;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Set(const std::string& text, bool notify);
    bool Accepts(char32_t c, const std::u32string& current) const;
    void EndEdit();
    void UpdateLabel() const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
