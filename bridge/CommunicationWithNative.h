#pragma once

#include "common/Singleton.h"
#include "common/ViewerSceneNames.h"
#include "bridge/ViewerSettings.h"
#include "engine/host/HostCall.h"
#include "engine/host/HostMessageReceiver.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorrix {

// The one bridge between the hosted viewer and its host application: it leaves the start scene, turns the
// host's messages into scene loads and into the current viewer-settings record, calls the host activity's
// static methods for the owner's actions, and hands the host's answers to the studio viewer.
class CommunicationWithNative : public Singleton<CommunicationWithNative>, public engine::HostMessageReceiver {
public:
    static constexpr const char* startSceneName = "startupScene_nativeCommunication";
    // Setting naming the host application's package id, which forms the host activity's class name.
    static constexpr const char* packageIdSetting = "host_package_id";
    static constexpr const char* defaultPackageId = "com.quorrix.app";

    // Scene data: the start scene's controls, and the two viewer scenes (a scene may name others).
    engine::Ref<engine::SceneObject> backButtonGO;
    engine::Ref<engine::SceneObject> labelWarmingUp;  // optional
    engine::Ref<engine::Text> messageLabel;  // echoes the last settings message; tested before each write
    std::string sceneNameStudio = studioViewerSceneName;
    std::string sceneNameAR = arViewerSceneName;

    // What the studio viewer reads and writes.
    std::string lastOpenedScanId;
    bool isFirstUserInactivity = true;
    // Invoked at the end of the standalone back routine.
    std::function<void()> onHide;

    // The current record; never empty after creation.
    ViewerSettings& viewerSettings() const { return *viewerSettings_; }
    // A null record is refused, so the current one stays.
    void SetViewerSettings(std::shared_ptr<ViewerSettings> settings);
    // The record built at creation; the current record is this same object until something replaces it.
    const std::shared_ptr<ViewerSettings>& defaultSettings() const { return defaultSettings_; }
    // A prewarmed viewer scene is held until the next switch message.
    bool targetVisualizerWasPrewarmed() const { return targetVisualizerWasPrewarmed_; }

    // Host messages.
    bool ReceiveHostMessage(const std::string& message, const std::string& arg) override;
    void PrewarmVisualizerMessageToUnity(const std::string& target);
    // Throws std::invalid_argument when json cannot be read; nothing is loaded or applied then.
    void SwitchToVisualizerMessageToUnity(const std::string& json);
    void UpdateVisualizerSettings(const std::string& json);
    void scanExcerpt(const std::string& result);
    void deleteScan(const std::string& result);
    void accessUpdate(const std::string& result);
    void exploreUpdate(const std::string& result);
    void renameScan(const std::string& result);

    // Calls to the host. A call that cannot be made is logged; when the host would have answered it, the
    // answer is taken as "error" at once, so the caller's error path runs instead of a wait that never ends.
    void TogglePostLiked();
    void EditScanDescription(const std::string& scanId, const std::string& text);
    void DeleteScan(const std::string& scanId);
    void AccessUpdate(const std::string& scanId, bool isPublic);
    void ToggleExplore(const std::string& scanId);
    void RenamScan(const std::string& scanId, const std::string& title);
    void SharePost();
    // Asks the host to share a file; false when no host can be reached.
    bool ShareFile(const std::string& path, const std::string& message);
    void HideUnitySide();

    // True when the call was made; a failure is written to the error log.
    bool CallAndroidMethodInternal(const std::string& methodName, bool isStatic,
                                   std::vector<engine::HostArgument> args);
    bool CallAndroidMethodStatic(const std::string& methodName, std::vector<engine::HostArgument> args);
    bool CallAndroidMethod(const std::string& methodName, std::vector<engine::HostArgument> args);

    void SetWarmingUpMessageEnabled(bool enabled);
    // Hiding also stops the delayed show.
    void SetBackButtonEnabled(bool enabled);
    engine::RoutineHandle ShowBackButtonAfterDelay(double seconds);

    // The persistent data folder, read once.
    static const std::string& AssetsPath();
    static std::string GetAndroidPath();
    static std::string GetAndroidExternalFilesDir();

    // Makes settings current and loads the studio scene additively unless it is loaded already.
    std::shared_ptr<engine::AsyncOperation> LoadVisualizer(std::shared_ptr<ViewerSettings> settings);
    void UpdateVisualizerSettings(std::shared_ptr<ViewerSettings> settings, bool isDifferentScan);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static ViewerSettings BuildDefaultSettings();
    static std::string HostActivityClass();
    void Echo(const std::string& handler, const std::string& json);
    void Overwrite(const std::string& handler, const std::string& json);
    engine::Routine DelayedShowBackButton(double seconds);

    std::shared_ptr<ViewerSettings> viewerSettings_;
    std::shared_ptr<ViewerSettings> defaultSettings_;
    // The held load of the last prewarm.
    std::shared_ptr<engine::AsyncOperation> async_;
    bool targetVisualizerWasPrewarmed_ = false;
    std::string heldSceneName_;
    engine::RoutineHandle delayedShow_;
};

}  // namespace quorrix
