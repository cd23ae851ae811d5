/*
 * Runs as a chain of callbacks: the scene request's reply becomes a record, the record fetches its
 * animation file, and the finished file leads to the hub's load. The hub and router are held as
 * Refs and tested again in the callbacks, since either may be gone by then.
 */
#include "viewer/visualizer/OpenScan.h"

namespace quorrix {

void OpenScan(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id,
              QuorrixAPIRouter::FailureCallback onFailure, QuorrixAPIRouter::ProgressCallback onProgress) {
    engine::Ref<VisualizerController> hubRef = &hub;
    engine::Ref<QuorrixAPIRouter> routerRef = &router;
    router.SendSceneRequest(
        id, onFailure, [hubRef, routerRef, id, onFailure, onProgress](const engine::WebRequest& response) {
            engine::Result<std::shared_ptr<SceneInfo>> scan = SceneInfo::CreateFromJson(response.Text());
            if (!scan) {
                ErrorResponse error;
                error.message = scan.error();
                if (onFailure) onFailure(error);
                return;
            }
            if (!hubRef || !routerRef) return;
            // Captured below by the completion callback, which keeps the record alive during the
            // download: DownloadContent itself holds it weakly.
            std::shared_ptr<SceneInfo> record = *scan;
            record->DownloadContent(
                *routerRef, id,
                [hubRef, record] {
                    if (!hubRef) return;
                    // Set before the load, so that components created by it find the scan through
                    // LoadedScene().
                    hubRef->SetVisualizerScene(record);
                    hubRef->LoadVisualizerAsync(VisualizerSetup::Lightweight, engine::LoadSceneMode::Additive);
                },
                onFailure, onProgress);
        });
}

}  // namespace quorrix
