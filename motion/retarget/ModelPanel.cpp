/*
 * Builds a picker option for each model package the manager announces, and places a package's
 * character in the scene when its option is clicked. OnCreate subscribes and then starts the
 * manager, whose listing leads to OnCreatePackage, where the template is copied, filled and shown.
 * A click leads to SelectModel, which takes the bundle from loadedBundles or loads it, makes a
 * character and passes it to OnModelPlaced.
 */
#include "motion/retarget/ModelPanel.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"

namespace quorrix {

namespace {

// Leaves the target untouched when the source object has no RectTransform.
void CopyRect(const engine::SceneObject& from, engine::RectTransform& to) {
    const auto* rect = from.GetComponent<engine::RectTransform>();
    if (!rect) return;
    to.anchorMin = rect->anchorMin;
    to.anchorMax = rect->anchorMax;
    to.pivot = rect->pivot;
    to.anchoredPosition = rect->anchoredPosition;
    to.sizeDelta = rect->sizeDelta;
}

}  // namespace

void ModelPanel::OnCreate() {
    if (!manager) {
        engine::Log::Error("Model Manager has not been set");
        return;
    }
    // Tied to this panel, so that a panel gone with its scene is no longer called.
    subscription = manager->OnCreatePackage.Subscribe(
        *this, [this](const std::shared_ptr<ModelPackage>& modelPackage) { OnCreatePackage(modelPackage); });
    // Must follow the subscription, because the packages are listed and announced within this
    // call.
    manager->Initialize();
}

void ModelPanel::OnDestroy() {
    // The subscription is unset when OnCreate returned early for want of a manager.
    if (manager && subscription) manager->OnCreatePackage.Unsubscribe(subscription);
}

void ModelPanel::OnCreatePackage(const std::shared_ptr<ModelPackage>& modelPackage) {
    ModelOption* option = CopyOption();
    if (!option) return;
    // Named after the package folder, so that each option can be told apart.
    if (modelPackage && !modelPackage->OutputPath().empty())
        option->sceneObject().SetName(option->sceneObject().name() + "_" +
                                      std::filesystem::path(modelPackage->OutputPath()).filename().string());
    option->SetPackage(modelPackage);
    // CopyOption returns the object inactive, so it appears only once its name and thumbnail are
    // set.
    option->sceneObject().SetActive(true);
}

// Rebuilds the template field by field instead of cloning it, so a part newly added to the
// template must also be copied here. Copies line up behind the template: with it at sibling index
// 2 and optionsMade at 0, the first copy goes to 3 and the next to 4.
ModelOption* ModelPanel::CopyOption() {
    if (!basePrefab) {
        engine::Log::Error("Model Panel has no option template");
        return nullptr;
    }
    const engine::SceneObject& original = basePrefab->sceneObject();
    engine::RectTransform& rect = engine::NewUiObject(original.name(), original.transform().parent());
    engine::SceneObject& copy = rect.sceneObject();
    // The options stand where their template does, in the order the packages came.
    rect.transform().SetSiblingIndex(original.transform().GetSiblingIndex() + 1 + optionsMade++);
    copy.SetActive(false);
    CopyRect(original, rect);
    auto* option = copy.AddComponent<ModelOption>();
    if (basePrefab->thumbnail) {
        option->thumbnail = copy.AddComponent<engine::RawImage>();
        option->thumbnail->color = basePrefab->thumbnail->color;
    }
    if (const engine::UiImage* icon = basePrefab->feedbackIcon.get()) {
        // The icon becomes a child of the copy, with the template icon's own active state.
        engine::RectTransform& iconRect = engine::NewUiObject(icon->sceneObject().name(), &copy.transform());
        CopyRect(icon->sceneObject(), iconRect);
        auto* iconCopy = iconRect.sceneObject().AddComponent<engine::UiImage>();
        iconCopy->sprite = icon->sprite;
        iconCopy->color = icon->color;
        iconRect.sceneObject().SetActive(icon->sceneObject().activeSelf());
        option->feedbackIcon = iconCopy;
    }
    // The click handler keeps a Ref instead of the raw pointer, so it can test the option before
    // using it.
    engine::Ref<ModelOption> chosen = option;
    copy.AddComponent<engine::Button>()->onClick.Subscribe(*option, [this, chosen] {
        if (chosen) (void)SelectModel(*chosen);  // the reason of a failure is in the log
    });
    return option;
}

engine::Result<engine::SceneObject*> ModelPanel::SelectModel(ModelOption& option) {
    const auto& modelPackage = option.Package();
    if (!modelPackage || modelPackage->BundlePath().empty()) {
        engine::Log::Warning("The chosen model package has no bundle");
        return engine::Fail("The chosen model package has no bundle");
    }
    const std::string& path = modelPackage->BundlePath();
    // Indexing adds an empty entry for a new path, and the reference lets the load below fill it
    // in place.
    auto& bundle = loadedBundles[path];
    if (!bundle) {
        auto loaded = AssetBundle::LoadFromFile(path);
        if (!loaded) {
            // Removes that empty entry, so a later click tries the load again; the bundle
            // reference is invalid from here on.
            loadedBundles.erase(path);
            engine::Log::Warning(loaded.error());
            return engine::Fail(loaded.error());
        }
        bundle = *loaded;
    }
    // Each successful call makes another character, even from a bundle that was already loaded.
    auto character = bundle->Instantiate(bundle->name());
    if (!character) {
        engine::Log::Warning(character.error());
        return character;
    }
    OnModelPlaced.Invoke(**character);
    return character;
}

}  // namespace quorrix
