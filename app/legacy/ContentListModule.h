/*
 * Drives a paged grid of scans: the grid asks for pages through onRequestPage, a derived class
 * sends the request in GetPage, and the answer returns through PageArrived to OnRequestSuccess,
 * which reads it and adds it to the grid. A click runs ProcessScan, which fetches the scan,
 * downloads its content and then loads the visualizer from a routine. Service callbacks hold a Ref
 * to the screen and test it, since an answer may come after the screen is gone. OnCreate makes the
 * grid, so it has to run before pages are asked for.
 */
#pragma once

#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "app/legacy/ContentManager.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Behaviour.h"
#include "overlays/FadeScreen.h"
#include "overlays/ModalCanvas.h"
#include "overlays/WarmingUpMessage.h"
#include "viewer/visualizer/SceneInfo.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// An older list screen: asks the service for pages of results, hands each to its paged grid, opens a
// clicked scan in the visualizer and deletes a scan after a prompt. The scene sets the fields, then the
// screen's object is activated once so the grid is made.
template <engine::JsonRecord TScan>
class ContentListModule : public engine::Behaviour {
public:
    using Grid = ContentManager<TScan>;
    using Cell = typename Grid::Cell;

    engine::Ref<QuorrixAPIRouter> router;
    engine::Ref<VisualizerController> visualizerController;
    typename Grid::Parts gridParts;
    engine::Ref<engine::SceneObject> emptyScans, introCanvas, studioCanvas;
    int basePages = 1;
    int scansPerPage = 20;
    int extraRows = 4;
    int extraPages = 2;
    // Stays -1 until a cell with a record is clicked; the grid reads it through selectedScanId.
    int selectedScanModuleInListId = -1;

    const std::shared_ptr<Grid>& contentManager() const { return contentManager_; }

    // Starts again from page 1.
    void GetResults() {
        // Before OnCreate has made the grid there is nothing to fill.
        if (!contentManager_) return;
        // A reload asks afresh for pages whose earlier answer never came or was dropped.
        contentManager_->ClearRequests();
        contentManager_->RefreshScans();
        SetShown(gridParts.loading, true);
        SetShown(emptyScans, false);
        for (int page = 1; page <= contentManager_->RequiredPages(); ++page) contentManager_->RequestPage(page);
    }

    void ProcessScan(engine::SceneObject& cellObject) {
        auto* cell = cellObject.GetComponent<Cell>();
        if (cell && cell->Info()) selectedScanModuleInListId = cell->Info()->Id();
        // Turns off the frames of the grid's cells first, so that the clicked cell's frame is the
        // one left on.
        for (Cell* each : contentManager_->Cells(false))
            if (engine::SceneObject* frame = each->GetFrame()) frame->SetActive(false);
        if (!cell) return;
        if (engine::SceneObject* frame = cell->GetFrame()) frame->SetActive(true);
        if (!cell->Info() || !router) return;
        const int id = cell->Info()->Id();
        ModalCanvas::Instance().ShowProgress("Downloading Content");
        engine::Ref<ContentListModule> self = this;
        // Shared by the scene request and the content download, so that a failure in either hides
        // the progress shown above.
        const auto failed = [self](const ErrorResponse& error) {
            if (self) self->OnRequestFailure(error);
            ModalCanvas::Instance().HideProgress();
        };
        router->SendSceneRequest(id, failed, [self, id, failed](const engine::WebRequest& response) {
            engine::Result<std::shared_ptr<SceneInfo>> scan = SceneInfo::CreateFromJson(response.Text());
            // A bad scan, a closed list and a lost router share one path. The parse error is the
            // one reported when there is one; with the list gone, failed only hides the progress.
            if (!scan || !self || !self->router) {
                ErrorResponse error;
                error.message = scan ? "The list closed" : scan.error();
                failed(error);
                return;
            }
            std::shared_ptr<SceneInfo> record = *scan;
            // The completion callback holds record, so the scan is still there when the routine
            // starts.
            record->DownloadContent(
                *self->router, id,
                [self, record] {
                    if (self) self->StartRoutine(self->LoadVisualizerWithFadeTransitionCo(record));
                },
                failed, [](float progress) { ModalCanvas::Instance().UpdateProgress(progress); });
        });
    }

    void ShowDeleteScanPrompt(engine::SceneObject& cellObject) {
        engine::Ref<ContentListModule> self = this;
        ModalCanvas::Instance().ShowPrompt(
            "Delete Scan", "Are you sure you want to delete this scan permanently?",
            [self](engine::SceneObject* target) {
                // Either can be gone by the time the user answers.
                if (self && target) self->DeleteScan(*target);
            },
            &cellObject);
    }

    void DeleteScan(engine::SceneObject& cellObject) {
        auto* cell = cellObject.GetComponent<Cell>();
        if (!cell || !cell->Info() || !router) return;
        // Shown only after the checks, since an early return would leave no callback to hide it.
        ModalCanvas::Instance().ShowProgress("Deleting scan");
        engine::Ref<ContentListModule> self = this;
        router->SendDeleteScanRequest(
            cell->Info()->Id(),
            [self](const ErrorResponse& error) {
                if (self) self->OnDeleteScanRequestFailure(error);
                ModalCanvas::Instance().HideProgress();
            },
            [self](const engine::WebRequest&) {
                ModalCanvas::Instance().HideProgress();
                engine::Log::Info("delete scan success");
                // Fetches the grid again from page 1 instead of taking out one cell, so its
                // contents come from the service.
                if (self) self->GetResults();
            });
    }

protected:
    // A derived class sends the request for this page, with PageArrived(page) and PageFailed() as
    // its callbacks.
    virtual void GetPage(int page) = 0;
    virtual const PageKeys& Keys() const = 0;

    void OnCreate() override {
        contentManager_ = std::make_shared<Grid>(gridParts, typename Grid::GridSettings{scansPerPage, extraRows,
                                                                                         extraPages, basePages});
        // The hooks are set before Initialize, so that a page asked for from there on reaches
        // GetPage.
        contentManager_->selectedScanId = [this] { return selectedScanModuleInListId; };
        contentManager_->onItemClicked = [self = engine::Ref<ContentListModule>(this)](engine::SceneObject& cell) {
            if (self) self->ProcessScan(cell);
        };
        contentManager_->onRequestPage = [self = engine::Ref<ContentListModule>(this)](int page) {
            if (self) self->GetPage(page);
        };
        contentManager_->Initialize();
    }

    // Relies on OnCreate having made the grid.
    void OnUpdate() override { contentManager_->Update(); }

    // The callbacks of a page request.
    QuorrixAPIRouter::FailureCallback PageFailed() {
        return [self = engine::Ref<ContentListModule>(this)](const ErrorResponse& error) {
            if (self) self->OnRequestFailure(error);
        };
    }
    QuorrixAPIRouter::SuccessCallback PageArrived(int page) {
        // The asked page number travels with the callback, so answers that arrive out of order are
        // still matched to their own request.
        return [self = engine::Ref<ContentListModule>(this), page](const engine::WebRequest& response) {
            if (self) self->OnRequestSuccess(response.Text(), page);
        };
    }

    void OnRequestSuccess(const std::string& body, int askedPage) {
        SetShown(gridParts.loading, false);
        if (!sceneObject().activeInHierarchy()) {
            // An answer that reaches a hidden screen is dropped, and its request is forgotten so
            // that the page can be asked for again.
            contentManager_->ForgetRequest(askedPage);
            return;
        }
        std::optional<ResultPage<TScan>> page = ReadResultPage<TScan>(body, Keys(), askedPage);
        if (!page) {
            engine::Log::Error("Page " + std::to_string(askedPage) + " is no page of results");
            SetShown(emptyScans, true);
            return;
        }
        // A total of zero shows the empty notice only for page 1; the same answer for page 3 adds
        // nothing and shows nothing.
        if (page->Total() != 0) contentManager_->AddPage(std::move(*page));
        else if (page->Number() == 1) SetShown(emptyScans, true);
    }

    void OnRequestFailure(const ErrorResponse& error) {
        ShowUnreachable(error);
        SetShown(emptyScans, true);
        engine::Log::Error("Request Error[" + error.num + "]: " + error.Text());
        SetShown(gridParts.loading, false);
    }

    void OnDeleteScanRequestFailure(const ErrorResponse& error) {
        ShowUnreachable(error);
        // Unlike a failed page request, a failed delete leaves emptyScans alone and tells the user
        // in a message.
        ModalCanvas::Instance().ShowMessage("Error", error.Text(), true);
        engine::Log::Error("Delete Error[" + error.num + "]: " + error.Text());
        SetShown(gridParts.loading, false);
    }

    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }

private:
    // No answer at all from the service: back to the intro.
    void ShowUnreachable(const ErrorResponse& error) {
        if (error.num != "0") return;
        SetShown(studioCanvas, false);
        SetShown(introCanvas, true);
    }

    // Takes the scene by value, so the routine keeps its own share of it across the co_await.
    engine::Routine LoadVisualizerWithFadeTransitionCo(std::shared_ptr<SceneInfo> scene) {
        co_await engine::NextFrame{};
        FadeScreen::Instance().FadeSceneOut(0.5f);
        ModalCanvas::Instance().HideProgress();
        // The progress is hidden before this test, so it closes even without a controller.
        if (!visualizerController) co_return;
        // The controller gets its scene before the load starts, so the visualizer does not come up
        // with an earlier one.
        visualizerController->SetVisualizerScene(scene);
        visualizerController->LoadVisualizer(VisualizerSetup::Lightweight, engine::LoadSceneMode::Additive);
        WarmingUpMessage::Instance().SetWarmingUpActive(true);
        engine::Log::Info("loaded visualizer");
    }

    std::shared_ptr<Grid> contentManager_;
};

}  // namespace quorrix
