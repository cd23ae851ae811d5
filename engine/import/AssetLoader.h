#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/import/AssetLoaderTask.h"
#include "engine/import/ImportedAssets.h"
#include "engine/import/ModelImporterOptions.h"

namespace engine {

class ParsedModel;
class SceneObject;
class Transform;

// Loads 3D models (FBX binary and ASCII, glTF/GLB, BVH, DAE, ...) into scene objects in two phases: the
// import parses the data (on the calling thread, or on a worker thread for the Async forms), the build makes
// the objects on the main thread. A file that cannot be read builds nothing: the load fails with the reason,
// which is also logged. Options absent means the defaults.
class AssetLoader {
public:
    using LoadedHandler = std::function<void(const Result<SceneObject*>&)>;

    AssetLoader();
    virtual ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // Each clip as it is created, with its index in the file.
    Event<int, const std::shared_ptr<AnimationClip>&> clipCreated;
    // Each built root object.
    Event<SceneObject*> objectLoaded;

    // `wrapper`, when given, becomes the parent of the built root. `basePath` is where external textures are
    // looked for after the model's own folder.
    Result<SceneObject*> LoadFromFile(const std::string& filename, const std::string& basePath,
                                      const ModelImporterOptions* options, Transform* wrapper = nullptr);
    Result<SceneObject*> LoadFromMemory(std::span<const std::uint8_t> fileBytes, const std::string& filename,
                                        const std::string& basePath, const ModelImporterOptions* options,
                                        Transform* wrapper = nullptr);
    // The arguments are copied at the call. `onLoaded` (may be empty) runs on the main loop with the object,
    // or with the reason when the load failed.
    std::shared_ptr<AssetLoaderTask> LoadFromFileAsync(const std::string& filename, const std::string& basePath,
                                                       const ModelImporterOptions* options, Transform* wrapper,
                                                       LoadedHandler onLoaded);
    std::shared_ptr<AssetLoaderTask> LoadFromMemoryAsync(std::vector<std::uint8_t> fileBytes,
                                                         const std::string& filename, const std::string& basePath,
                                                         const ModelImporterOptions* options, Transform* wrapper,
                                                         LoadedHandler onLoaded);

    // Assets of loads without an AssetUnloader stay here for the loader's life.
    const ImportedAssets& keptAssets() const { return kept_; }

protected:
    // The animation set-up of a built root (inside its construction, before its components wake):
    // the legacy Animation plays by itself only when auto-play is on.
    virtual void SetupAnimation(SceneObject& root, const ModelImporterOptions* options);

private:
    Result<SceneObject*> Build(const Result<std::shared_ptr<ParsedModel>>& parsed, const std::string& basePath,
                               const std::optional<ModelImporterOptions>& options, Transform* wrapper);
    std::shared_ptr<AssetLoaderTask> StartAsync(std::function<Result<std::shared_ptr<ParsedModel>>()> parse,
                                                const std::string& basePath, const ModelImporterOptions* options,
                                                Transform* wrapper, LoadedHandler onLoaded);

    ImportedAssets kept_;
    // Read on the main loop by posted builds, so a build never reaches a destroyed loader.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
