/*
 * Fills a demonstration scan record for the rig chosen in inputRig, opens the simulated host
 * channel on the bridge's scene object, then passes the record on as JSON text; without a bridge
 * it logs an error and does neither.
 */
#include "bridge/EditorNativeSimulator.h"

#include "bridge/CommunicationWithNative.h"
#include "bridge/SimulatedHostTransport.h"
#include "engine/core/Log.h"

namespace quorrix {

void EditorNativeSimulator::OnStart() {
    const std::string& folder = CommunicationWithNative::AssetsPath();
    const bool gen3 = inputRig == RigType::Gen3;
    ViewerSettings settings;
    settings.animInputModelFile = folder + (gen3 ? "/17_reconstructed.amc.fbx" : "/287354.fbx");
    settings.animInputRigType = "humanoidQuorrix";
    settings.videoFile = folder + "/287354.mp4";
    settings.scanId = "287354";
    settings.isARAvailable = "true";
    settings.scanUsername = "Undefined";
    settings.scanTitle = "Undefined";
    settings.scanViewsCount = "-1";
    settings.scanLikesCount = "-1";
    // RigVersion derives the rig from this text, so it must agree with the model file picked
    // above: v3.0.0 reads as Gen3, while v2.6.8 orders below 3.0.0 and reads as Gen2.
    settings.aiversion = gen3 ? "v3.0.0" : "v2.6.8";
    settings.latestaiversion = "v3.0.0";
    // fps needs a number even here, because fpsAsInt throws on a text that is not a whole number.
    for (std::string* flag : {&settings.isScanLiked, &settings.fps, &settings.frameCount, &settings.frameRotation,
                              &settings.warningEstimatedSensorData, &settings.warningMultiplePeople})
        *flag = "0";
    for (std::string* flag : {&settings.is_author, &settings.is_discovered, &settings.is_public}) *flag = "1";

    CommunicationWithNative* bridge = engine::FindObjectOfType<CommunicationWithNative>();
    if (!bridge) {
        engine::Log::Error("EditorNativeSimulator: no host bridge among the loaded scenes");
        return;
    }
    SimulatedHostTransport::Open(bridge->sceneObject());
    bridge->SwitchToVisualizerMessageToUnity(settings.ToJson());
}

}  // namespace quorrix
