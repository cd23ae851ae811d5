#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <string>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Registration {
    Registration() = default;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    // A runtime that ends mid-frame leaves the process's context ready for the next one.
    ~Registration() {
        if (!open || !ImGui::GetCurrentContext()) return;
        ImGui::End();
        ImGui::EndFrame();
    }

    int overlay = 0;
    long frame = -1;
    bool open = false;  // a frame was begun and not yet drawn
    bool held = false;  // a control is pressed or dragged in this frame
    bool heldLastFrame = false;
};

void NoteHeld() {
    if (ImGui::IsItemActive()) Installed<Registration>::Get("engine::ImmediateGui").held = true;
}

// One ImGui context for the process; its GL objects belong to the context generation they were made in.
struct GuiContext {
    ImGuiContext* context = nullptr;
    unsigned backendGeneration = 0;
};

GuiContext& Gui() {
    static GuiContext gui;
    if (!gui.context) {
        gui.context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // Built here so that frames run without a display as well.
        io.Fonts->Build();
    }
    ImGui::SetCurrentContext(gui.context);
    return gui;
}

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoMove;

void Place(const ImmediateGui::Box& box) { ImGui::SetCursorScreenPos({box.x, box.y}); }

}  // namespace

SystemState ImmediateGui::NewSystem() { return SystemState::Make<Registration>(); }

void ImmediateGui::BeginFrameIfDue() {
    Registration& registration = Installed<Registration>::Get("engine::ImmediateGui");
    if (registration.overlay == 0)
        registration.overlay = Renderer::AddScreenOverlay([](Display& display) { Draw(display); });
    Gui();
    if (registration.open && registration.frame == Time::frameCount()) return;
    if (registration.open) {
        // The last frame was never drawn (no display): close it unseen.
        ImGui::End();
        ImGui::EndFrame();
    }
    ImGuiIO& io = ImGui::GetIO();
    // The panels cover what is drawn on: the display when there is one.
    const Display* display = Display::Current();
    const float width = static_cast<float>(std::max(1, display ? display->width() : Screen::width()));
    const float height = static_cast<float>(std::max(1, display ? display->height() : Screen::height()));
    io.DisplaySize = {width, height};
    io.DeltaTime = std::max(static_cast<float>(Time::unscaledDeltaTime()), 1e-4f);
    const glm::vec2 mouse = Input::mousePosition();
    io.MousePos = {mouse.x, height - mouse.y};
    for (int button = 0; button < 3; ++button) io.MouseDown[button] = Input::GetMouseButton(button);
    registration.heldLastFrame = registration.held;
    registration.held = false;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##panels", nullptr, kPanelFlags);
    registration.open = true;
    registration.frame = Time::frameCount();
}

void ImmediateGui::Draw(Display& display) {
    Registration& registration = Installed<Registration>::Get("engine::ImmediateGui");
    if (!registration.open) return;
    GuiContext& gui = Gui();
    registration.open = false;
    ImGui::End();
    ImGui::Render();
    if (!GlContext::IsAlive(gui.backendGeneration)) {
        if (gui.backendGeneration != 0) ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplOpenGL3_Init("#version 330 core");
        gui.backendGeneration = GlContext::generation();
    }
    ImGui_ImplOpenGL3_NewFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, display.screenFramebuffer());
    glViewport(0, 0, display.width(), display.height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImmediateGui::HoldsPointer() {
    // Last frame's answer stands until this frame's panels have been drawn.
    const Registration* registration = Installed<Registration>::Find();
    return registration && (registration->held || registration->heldLastFrame);
}

void ImmediateGui::Label(const Box& box, std::string_view text) {
    BeginFrameIfDue();
    Place(box);
    ImGui::PushTextWrapPos(box.x + box.width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
}

bool ImmediateGui::Slider(const Box& box, std::string_view id, float& value, float min, float max) {
    BeginFrameIfDue();
    Place(box);
    ImGui::SetNextItemWidth(box.width);
    const std::string label = "##" + std::string(id);
    const bool moved = ImGui::SliderFloat(label.c_str(), &value, min, max, "");
    NoteHeld();
    return moved;
}

bool ImmediateGui::Button(const Box& box, std::string_view text) {
    BeginFrameIfDue();
    Place(box);
    const bool clicked = ImGui::Button(std::string(text).c_str(), {box.width, box.height});
    NoteHeld();
    return clicked;
}

}  // namespace engine
