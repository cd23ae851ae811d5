// Frames per second at 1280x720, headless, with the screen read back every frame: one and ten skinned
// characters (the Quaternius fixture, arms swinging) with a floor and a textured quad, beside clearing and
// reading back alone.
#include "engine/core/Log.h"
#include "engine/import/AssetLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace engine;

namespace {

// Members are destroyed in reverse order, so runtime outlives the display and the loader. joints
// holds borrowed pointers into the scene, and rest[i] is the starting rotation of joints[i]; the
// two vectors must stay the same length.
struct Stage {
    Runtime runtime;
    std::unique_ptr<Display> display;
    AssetLoader loader;
    std::vector<Transform*> joints;
    std::vector<glm::quat> rest;
};

// A negative count gives only the camera and the light, zero would add the floor and the screen,
// and a positive count adds that many characters.
void OpenStage(Stage& stage, benchmark::State& state, int characters) {
    Log::SetConsoleEnabled(false);
    SceneManager::Reset();
    DisplayOptions options;
    options.headless = true;
    stage.display = Display::Open(options);

    SceneObject* eye = SceneObject::Create("camera");
    // In front of the characters (they face +Z), looking back at them and the screen behind.
    eye->transform().SetPosition({0, 1.4f, 4.5f});
    // The view drops 0.25 for each unit towards -Z: from height 1.4 at z 4.5, its centre line
    // passes z 0 at 1.4 - 1.125 = 0.275.
    eye->transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.25f, -1)), glm::vec3(0, 1, 0)));
    eye->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    SceneObject* sun = SceneObject::Create("sun");
    // The light travels down and towards -Z, so it falls on the side of the characters that the
    // camera sees.
    sun->transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, -0.6f)), glm::vec3(0, 1, 0)));
    sun->AddComponent<Light>();
    // joints stays empty on this path, so Frame poses nothing and goes straight to drawing and
    // reading back.
    if (characters < 0) return;

    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::Plane);
    floor->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(glm::vec4(0.33f, 0.33f, 0.336f, 1));

    // Red grows with x and green with y, so pixel (255, 0) is (255, 0, 128). At 256 pixels a side
    // the coordinates just fit a byte.
    Image picture(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
    SceneObject* screen = SceneObject::Create("screen");
    screen->transform().SetPosition({0, 1.5f, -2});
    screen->transform().SetLocalEulerAngles({0, 180, 0});
    // 3.2 by 1.8 is 16:9, the same shape as a 1280x720 picture.
    screen->transform().SetLocalScale({3.2f, 1.8f, 1});
    screen->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::Quad);
    auto* screenRenderer = screen->AddComponent<MeshRenderer>();
    screenRenderer->sharedMaterial = std::make_shared<Material>();
    screenRenderer->sharedMaterial->mainTexture = std::make_shared<Texture2D>(picture);
    screenRenderer->sharedMaterial->unlit = true;

    // Each character is loaded from the file anew. Positions step by 0.6 from x -2.7, so ten of
    // them end at 2.7, evenly about the centre.
    for (int i = 0; i < characters; ++i) {
        const Result<SceneObject*> loaded =
            stage.loader.LoadFromFile(QUORRIX_FIXTURES_DIR "/quaternius/Male_Casual.fbx", "", nullptr);
        if (!loaded) {
            // The caller still draws its warm-up frames and closes the stage, but its measured
            // loop then runs no iterations.
            state.SkipWithError(loaded.error().c_str());
            return;
        }
        SceneObject* character = *loaded;
        // Ten in a row across the floor, at the size of a person.
        character->transform().SetPosition({-2.7f + 0.6f * static_cast<float>(i), 0, 0});
        character->transform().SetLocalScale(glm::vec3(0.4f));
        for (const char* arm : {"UpperArm.L", "UpperArm.R"}) {
            // An arm that is not found is passed over. One that is found goes into both vectors
            // together, which keeps their indices matched.
            if (Transform* joint = character->transform().FindDeep(arm)) {
                stage.joints.push_back(joint);
                stage.rest.push_back(joint->localRotation());
            }
        }
    }
}

// The scene is emptied while the display is still open. The pointers in joints must not be used
// after this, so no Frame may follow.
void CloseStage(Stage& stage) {
    SceneManager::Reset();
    stage.display.reset();
}

void Frame(Stage& stage, int frame) {
    // The swing stays within 40 degrees either way and repeats about every 63 frames (2 pi / 0.1).
    // It is applied to the stored rest rotation, not the current one, so the turns do not add up
    // from frame to frame.
    float sway = std::sin(static_cast<float>(frame) * 0.1f) * 40.0f;
    for (std::size_t i = 0; i < stage.joints.size(); ++i)
        stage.joints[i]->SetLocalRotation(stage.rest[i] * Transform::FromEuler({sway, 0, 0}));
    Renderer::RenderFrame();
    Image screen = stage.display->ReadScreen();
    // Using the pixels keeps the compiler from dropping the copy as unused.
    benchmark::DoNotOptimize(screen.pixels.data());
}

// The first frames build the shaders; they are not what is measured.
constexpr int kWarmUpFrames = 5;

void SkinnedCharacters(benchmark::State& state) {
    Stage stage;
    OpenStage(stage, state, static_cast<int>(state.range(0)));
    int frame = 0;
    while (frame < kWarmUpFrames) Frame(stage, frame++);
    // The frame number carries on from the warm-up, so the arms keep swinging without a jump.
    for (auto _ : state) Frame(stage, frame++);
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 120 frames in 2 s
    // show as 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CloseStage(stage);
}

void ClearAndReadBackOnly(benchmark::State& state) {
    Stage stage;
    OpenStage(stage, state, -1);
    int frame = 0;
    while (frame < kWarmUpFrames) Frame(stage, frame++);
    for (auto _ : state) Frame(stage, frame++);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CloseStage(stage);
}

}  // namespace

BENCHMARK(ClearAndReadBackOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SkinnedCharacters)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
