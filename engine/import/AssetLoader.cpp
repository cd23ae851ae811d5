/*
 * Takes a model through parsing and then building, with all four load forms ending in the same
 * build step. The blocking forms do both in the call; the async forms parse on a detached worker
 * thread and post the build to the main-thread queue. A parse failure travels as a value into the
 * build, which logs it and returns it. A posted job uses the loader only after checking a shared
 * flag that the destructor clears. The built model's assets end up either with a component on its
 * root or with the loader.
 */
#include "engine/import/AssetLoader.h"

#include <thread>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/import/AssetUnloader.h"
#include "engine/import/ModelBuilder.h"
#include "engine/import/ParsedModel.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

AssetLoader::AssetLoader() = default;
// Pending jobs share this flag, so it outlives the loader. It is a plain bool, so the loader has
// to be destroyed on the thread that runs the posted builds; elsewhere the write could race with
// their check.
AssetLoader::~AssetLoader() { *alive_ = false; }

Result<SceneObject*> AssetLoader::LoadFromFile(const std::string& filename, const std::string& basePath,
                                               const ModelImporterOptions* options, Transform* wrapper) {
    const auto parsed = ParsedModel::FromFile(filename, options ? *options : ModelImporterOptions{});
    // Absent options stay absent here although the parse took the defaults: the build then passes
    // SetupAnimation a null pointer and leaves the assets with the loader.
    return Build(parsed, basePath, options ? std::optional(*options) : std::nullopt, wrapper);
}

Result<SceneObject*> AssetLoader::LoadFromMemory(std::span<const std::uint8_t> fileBytes, const std::string& filename,
                                                 const std::string& basePath, const ModelImporterOptions* options,
                                                 Transform* wrapper) {
    const auto parsed = ParsedModel::FromMemory(fileBytes, filename, options ? *options : ModelImporterOptions{});
    return Build(parsed, basePath, options ? std::optional(*options) : std::nullopt, wrapper);
}

std::shared_ptr<AssetLoaderTask> AssetLoader::LoadFromFileAsync(const std::string& filename,
                                                                const std::string& basePath,
                                                                const ModelImporterOptions* options, Transform* wrapper,
                                                                LoadedHandler onLoaded) {
    const ModelImporterOptions parseOptions = options ? *options : ModelImporterOptions{};
    return StartAsync([filename, parseOptions] { return ParsedModel::FromFile(filename, parseOptions); }, basePath,
                      options, wrapper, std::move(onLoaded));
}

std::shared_ptr<AssetLoaderTask> AssetLoader::LoadFromMemoryAsync(std::vector<std::uint8_t> fileBytes,
                                                                  const std::string& filename,
                                                                  const std::string& basePath,
                                                                  const ModelImporterOptions* options,
                                                                  Transform* wrapper, LoadedHandler onLoaded) {
    const ModelImporterOptions parseOptions = options ? *options : ModelImporterOptions{};
    // std::function needs a copyable callable, and copying the closure would copy the whole file;
    // behind a shared pointer each copy costs one reference count, and the bytes last until the
    // parse has run.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(fileBytes));
    return StartAsync(
        [bytes, filename, parseOptions] { return ParsedModel::FromMemory(*bytes, filename, parseOptions); }, basePath,
        options, wrapper, std::move(onLoaded));
}

std::shared_ptr<AssetLoaderTask> AssetLoader::StartAsync(std::function<Result<std::shared_ptr<ParsedModel>>()> parse,
                                                         const std::string& basePath,
                                                         const ModelImporterOptions* options, Transform* wrapper,
                                                         LoadedHandler onLoaded) {
    auto task = std::make_shared<AssetLoaderTask>();
    const std::optional<ModelImporterOptions> buildOptions = options ? std::optional(*options) : std::nullopt;
    // The wrapper may be destroyed while the worker parses, which a raw pointer could not show.
    // wantsParent is kept beside the Ref because an empty Ref alone can't tell a lost wrapper from
    // one never given, and the model would be built without its parent.
    const Ref<Transform> parent(wrapper);
    const bool wantsParent = wrapper != nullptr;
    std::thread([this, alive = alive_, task, parse = std::move(parse), basePath, buildOptions, parent, wantsParent,
                 onLoaded = std::move(onLoaded)] {
        // This runs on the worker and uses only captured copies. The loader may already be gone by
        // now, so `this` is merely passed on to the posted job.
        Result<std::shared_ptr<ParsedModel>> parsed = parse();
        MainThreadQueue::Post([this, alive, task, parsed, basePath, buildOptions, parent, wantsParent, onLoaded] {
            const char* gone = !*alive                  ? "the loader was destroyed before the model was built"
                               : wantsParent && !parent ? "the wrapper object was destroyed before the model was built"
                                                        : nullptr;
            if (gone) Log::Error(gone);
            // Build runs in the same job as the checks above, after them, and is skipped when
            // either fails.
            const Result<SceneObject*> built = gone ? Fail(gone) : Build(parsed, basePath, buildOptions, parent.get());
            // The result is stored before isDone is set, and both before the handler runs, so
            // main-loop code that sees isDone finds the final result. The task keeps a Ref because
            // it may be read long after the object was destroyed.
            task->result = built ? Result<Ref<SceneObject>>(Ref<SceneObject>(*built)) : Fail(built.error());
            task->isDone = true;
            if (onLoaded) onLoaded(built);
        });
    }).detach();
    return task;
}

Result<SceneObject*> AssetLoader::Build(const Result<std::shared_ptr<ParsedModel>>& parsed, const std::string& basePath,
                                        const std::optional<ModelImporterOptions>& options, Transform* wrapper) {
    if (!parsed) {
        Log::Error(parsed.error());
        return Fail(parsed.error());
    }
    const ParsedModel& model = **parsed;
    ImportedAssets assets;
    SceneObject* root = nullptr;
    {
        ConstructionScope construction;  // components wake once the set-up below has run
        ModelBuildRequest request;
        request.scene = model.scene();
        request.name = model.name();
        request.modelFolder = model.folder();
        request.basePath = basePath;
        request.options = options.value_or(ModelImporterOptions{});
        request.wrapper = wrapper;
        request.clipCreated = [this](int index, const std::shared_ptr<AnimationClip>& clip) {
            clipCreated.Invoke(index, clip);
        };
        root = BuildModel(request, assets);
        SetupAnimation(*root, options ? &*options : nullptr);
        // Moving the assets to the root ties them to that object, and the loader keeps none. In
        // the other branch they pile up in kept_: loads of 3 and 2 meshes leave 5 there.
        if (options && options->addAssetUnloader) {
            root->AddComponent<AssetUnloader>()->assets = std::move(assets);
        } else {
            Append(kept_.meshes, assets.meshes);
            Append(kept_.materials, assets.materials);
            Append(kept_.textures, assets.textures);
            Append(kept_.clips, assets.clips);
        }
    }
    // Raised after the construction scope has closed, so listeners receive a root whose components
    // have woken.
    objectLoaded.Invoke(root);
    return root;
}

void AssetLoader::SetupAnimation(SceneObject& root, const ModelImporterOptions* options) {
    // Without options the flag comes from a default-constructed set, so the default is defined in
    // one place. A root without an Animation is left as it is.
    if (auto* animation = root.GetComponent<Animation>())
        animation->playAutomatically =
            options ? options->autoPlayAnimations : ModelImporterOptions{}.autoPlayAnimations;
}

}  // namespace engine
