#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace quorrix {

// A list row for one camera device.
class WebCamDeviceItem : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Button;
    int Index = 0;
    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::Text> text;

    void Setup(const std::string& deviceName, int deviceIndex);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
