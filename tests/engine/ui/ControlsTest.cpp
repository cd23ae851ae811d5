/*
 * Drives toggles, sliders, input fields and dropdowns through simulated clicks, drags and typing,
 * then compares their state with the events they raised. Elements are placed relative to the
 * canvas centre, which is screen point (400, 300) with y pointing up, so an element at (-100, 0)
 * is clicked at (300, 300). Each case subscribes a recorder to the control's events. That lets it
 * tell a quiet change, made through a WithoutNotify call, from one the user made.
 */
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class ControlsTest : public ui_test::UiTest {
protected:
    // Builds a toggle with an image to receive the pointer and logs each change as its name plus "
    // on" or " off". The name is copied into the handler but the log is held by reference, so the
    // log must outlive any change to the toggle.
    Toggle* MakeToggle(const std::string& name, glm::vec2 at, ToggleGroup* group, std::vector<std::string>& log) {
        RectTransform& rt = Element(name, at, {40, 40});
        rt.sceneObject().AddComponent<UiImage>();
        Toggle* toggle = rt.sceneObject().AddComponent<Toggle>();
        if (group) toggle->SetGroup(group);
        toggle->onValueChanged.Subscribe([&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
        return toggle;
    }
};

TEST_F(ControlsTest, ToggleSetWithoutNotifyRaisesNothing) {
    std::vector<std::string> log;
    Toggle* toggle = MakeToggle("A", {0, 0}, nullptr, log);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(log.empty());
    Click({400, 300});
    // The quiet calls left the toggle off, so the click turns it on, and a single entry shows that
    // only the click was reported.
    EXPECT_EQ(log, std::vector<std::string>{"A on"});
}

TEST_F(ControlsTest, GroupKeepsOneOnAndReportsTheSwitch) {
    SceneObject* groupObject = SceneObject::Create("Group", &canvas->transform());
    ToggleGroup* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    Toggle* a = MakeToggle("A", {-100, 0}, group, log);
    Toggle* b = MakeToggle("B", {100, 0}, group, log);
    a->SetIsOnWithoutNotify(true);
    Click({500, 300});
    // The order matters: the toggle losing its place reports before the one taking it.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    Click({500, 300});  // the one that is on stays on
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), b);
    log.clear();
    // Passing false keeps the change silent, and it may leave the group with none on, which a
    // click on the active toggle can't do.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, SliderClampsAndFollowsThePointer) {
    RectTransform& rt = Element("Slider", {0, 0}, {200, 20});
    Slider* slider = rt.sceneObject().AddComponent<Slider>();
    rt.sceneObject().AddComponent<UiImage>();
    RectTransform& fill = Element("Fill", {0, 0}, {0, 0}, &rt);
    slider->fillRect = &fill;
    std::vector<float> values;
    slider->onValueChanged.Subscribe([&values](float v) { values.push_back(v); });
    // Out of range on purpose: the value is clamped to the slider's upper end, 1. The size check
    // after the click also shows that this call raised no event.
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(slider->value(), 1.0f);
    // The slider spans x 300..500, so the click gives (350 - 300) / 200 = 0.25. The fill follows
    // through its right anchor.
    Click({350, 300});  // a quarter along
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values.back(), 0.25f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    Drag({350, 300}, {500, 300});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(ControlsTest, InputFieldLimitsMasksAndSubmitsOnce) {
    RectTransform& rt = Element("Field", {0, 0}, {300, 40});
    rt.sceneObject().AddComponent<UiImage>();
    InputField* field = rt.sceneObject().AddComponent<InputField>();
    RectTransform& labelRect = Element("Label", {0, 0}, {300, 40}, &rt);
    Text* label = labelRect.sceneObject().AddComponent<Text>();
    // Keeps the label from taking pointer hits meant for the field it covers.
    label->raycastTarget = false;
    field->textComponent = label;
    field->contentType = InputField::ContentType::Password;
    field->characterLimit = 5;
    int submits = 0, endEdits = 0;
    std::string submitted;
    field->onSubmit.Subscribe([&](const std::string& t) { ++submits; submitted = t; });
    field->onEndEdit.Subscribe([&](const std::string&) { ++endEdits; });

    TypeFrame("ignored");  // not focused yet
    Click({400, 300});
    EXPECT_TRUE(field->isFocused());
    TypeFrame("s3cr<b>");
    // Seven characters were typed but the limit is five, so "b>" is dropped. The field keeps the
    // plain text while the label shows one asterisk for each character.
    EXPECT_EQ(field->text(), "s3cr<");
    EXPECT_EQ(label->text, "*****");
    TypeFrame("", KeyCode::Backspace);
    // Backspace left "s3cr", which makes room for one more character. The newline is dropped
    // without using that room or submitting, so "!" still fits.
    TypeFrame("\n!");
    EXPECT_EQ(field->text(), "s3cr!");
    TypeFrame("", KeyCode::Return);
    // Return raises both events once and takes the focus away; losing focus must not raise a
    // second end of edit.
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(submitted, "s3cr!");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(ControlsTest, ClickElsewhereEndsTheEdit) {
    RectTransform& rt = Element("Field", {0, 0}, {300, 40});
    rt.sceneObject().AddComponent<UiImage>();
    InputField* field = rt.sceneObject().AddComponent<InputField>();
    int endEdits = 0;
    field->onEndEdit.Subscribe([&](const std::string&) { ++endEdits; });
    Click({400, 300});
    TypeFrame("abc");
    // The field covers x 250..550 and y 280..320, so this lands outside it. The edit ends and the
    // typed text is kept.
    Click({10, 10});
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(ControlsTest, DropdownOpensChoosesAndCloses) {
    RectTransform& rt = Element("Dropdown", {0, 100}, {200, 30});
    rt.sceneObject().AddComponent<UiImage>();
    Dropdown* dropdown = rt.sceneObject().AddComponent<Dropdown>();
    RectTransform& captionRect = Element("Caption", {0, 0}, {200, 30}, &rt);
    Text* caption = captionRect.sceneObject().AddComponent<Text>();
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions({"Gen2", "Gen3", "Legacy"});
    std::vector<int> chosen;
    dropdown->onValueChanged.Subscribe([&chosen](int v) { chosen.push_back(v); });
    // Adding options already shows the first one, before anything is chosen.
    EXPECT_EQ(caption->text, "Gen2");

    // The control is centred 100 above the canvas centre, so it is clicked at y 400 and its lower
    // edge is at 385.
    Click({400, 400});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->listItems().size(), 3u);
    // Rows hang below the control, 30 high each: the third is centred 75 below its lower edge.
    Click({400, 385 - 75});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(caption->text, "Legacy");
    // The caption follows a quiet change too; only the event is held back.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(caption->text, "Gen3");
}

}  // namespace
