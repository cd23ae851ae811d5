/*
 * Keeps one line of filtered text and the focus that lets it take typing. Text from code and from
 * the keyboard both pass through Set, which filters, stores, refreshes the label and then
 * notifies. Focus begins in ActivateInputField and normally ends in EndEdit, which reports the
 * final text.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Text.h"

namespace engine {
void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

void InputField::Set(const std::string& text, bool notify) {
    std::u32string accepted;
    // Each character is judged against those accepted so far: for DecimalNumber, "1a.2.3" becomes
    // "1.23".
    for (char32_t c : DecodeUtf8(text))
        if (Accepts(c, accepted)) accepted.push_back(c);
    const std::string next = EncodeUtf8(accepted);
    // Unchanged text raises no event, so a listener that sets the same text again does not loop.
    if (next == text_) return;
    text_ = next;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Accepts(char32_t c, const std::u32string& current) const {
    // The limit counts code points, not UTF-8 bytes.
    if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) return false;
    if (c == U'\n' || c == U'\r' || c < 0x20) return false;  // one line only
    switch (contentType) {
        case ContentType::IntegerNumber: return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
        default: return true;
    }
}

void InputField::ActivateInputField() {
    // The focus test keeps onSelect to one call when a click and a selection both arrive here.
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    onSelect.Invoke(text_);
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit();
}

void InputField::EndEdit() {
    // Cleared before the event, so a deselection during or after it does not report the end twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    // Disabling drops the focus without onEndEdit; clearing it first means an OnDeselect that
    // follows finds nothing to end.
    focused_ = false;
    EventSystem* system = EventSystem::current();
    if (system && system->currentSelectedGameObject() == &sceneObject()) system->SetSelectedGameObject(nullptr);
}

void InputField::OnUpdate() {
    if (!focused_) return;
    // Tested before the typed text is read, so characters from the same frame are dropped; earlier
    // edits stay.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit();
        return;
    }
    std::u32string current = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t c : DecodeUtf8(Input::inputString())) {
        if (!Accepts(c, current)) continue;
        current.push_back(c);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !current.empty()) {
        current.pop_back();
        changed = true;
    }
    // One Set for the whole frame gives at most one onValueChanged, and Return below then submits
    // text that includes this frame's typing.
    if (changed) Set(EncodeUtf8(current), true);
    if (Input::GetKeyDown(KeyCode::Return)) {
        onSubmit.Invoke(text_);
        EndEdit();
    }
}

void InputField::UpdateLabel() const {
    if (Text* label = textComponent.get()) {
        label->richText = false;
        label->text = contentType == ContentType::Password
                          ? EncodeUtf8(std::u32string(DecodeUtf8(text_).size(), asteriskChar))
                          : text_;
    }
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine
