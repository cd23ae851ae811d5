#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/QuorrixAPIRouter.h"
#include "app/feeds/ScanModule.h"
#include "app/feeds/ScenePageRaw.h"
#include "common/RoutineHelper.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/runtime/WindowFocus.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/VirtualScrollList.h"
#include "engine/ui/VirtualScrollListDelegate.h"
#include "overlays/FadeScreen.h"
#include "overlays/WarmingUpMessage.h"
#include "viewer/visualizer/SceneInfo.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// A feed over a virtualised scroll list: pages of records from the service, a refresh on a pull from the
// top, and a clicked scan opened in the lightweight visualizer behind a fade and the warming-up panel.
// It sits on the scroll view's object, so it sees the drags the scroll view takes.
template <class T>
class InfiniteList : public engine::Behaviour,
                     public engine::VirtualScrollListDelegate,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    using Record = std::shared_ptr<T>;

    engine::Event<engine::SceneObject&> onItemClicked;
    engine::Ref<QuorrixAPIRouter> router;
    engine::Ref<VisualizerController> visualizerController;
    engine::Ref<engine::VirtualScrollList> scroller;
    std::vector<engine::Ref<engine::SceneObject>> renderCanvases;
    engine::Ref<engine::SceneObject> introCanvas, loading, loadPopup, emptyScans;
    // How far past the top, in canvas units, the content is pulled to arm a refresh.
    float pullDownThreshold = 60.0f;

    const std::vector<Record>& Data() const { return _data; }
    bool LoadingPage() const { return loadingPage; }

    void OnBeginDrag(engine::PointerEventData&) override {
        _draggingFromTheTop = scroller && scroller->NormalizedScrollPosition() >= 1.0f;
        _dragging = true;
        pulled_ = 0.0f;
    }

    // The scroll view holds its content at the top, so the pull past it is the pointer's travel there.
    void OnDrag(engine::PointerEventData& e) override {
        if (!scroller || scroller->NormalizedScrollPosition() < 1.0f) {
            pulled_ = 0.0f;
            return;
        }
        pulled_ += -e.delta.y / CanvasScale();
        CheckPull();
    }

    void OnEndDrag(engine::PointerEventData&) override {
        _dragging = false;
        _draggingFromTheTop = false;
        pulled_ = 0.0f;
        if (_pullToRefresh) {
            ReloadScenes(true, {});
            _pullToRefresh = false;
        }
    }

    virtual void FetchDataAndReload() = 0;
    virtual void ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) = 0;
    virtual void GetPage(int pageNum, std::function<void()> onSuccess) = 0;

    int GetNumberOfCells(engine::VirtualScrollList&) override { return static_cast<int>(_data.size()); }

    void ProcessScan(engine::SceneObject& cellObject) {
        auto* cell = cellObject.GetComponent<ScanModule<T>>();
        if (!cell) return;
        if (engine::SceneObject* frame = cell->GetFrame()) frame->SetActive(true);
        if (!cell->Info() || !router) return;
        const int id = cell->Info()->Id();
        SetShown(loadPopup, true);
        engine::Ref<InfiniteList> self = this;
        engine::Ref<QuorrixAPIRouter> api = router;
        const auto failed = [self](const ErrorResponse& error) {
            if (!self) return;
            self->OnRequestFailure(error);
            SetShown(self->loadPopup, false);
        };
        router->SendSceneRequest(id, failed, [self, api, id, failed](const engine::WebRequest& response) {
            engine::Result<std::shared_ptr<SceneInfo>> scan = SceneInfo::CreateFromJson(response.Text());
            if (!scan) {
                ErrorResponse error;
                error.message = scan.error();
                failed(error);
                return;
            }
            if (!api) return;
            std::shared_ptr<SceneInfo> record = *scan;
            record->DownloadContent(
                *api, id,
                [self, record] {
                    if (self && self->sceneObject().activeInHierarchy()) self->StartRoutine(self->OpenRoutine(record));
                },
                failed, {});
        });
    }

protected:
    void OnCreate() override {
        onItemClicked.Subscribe(*this, [this](engine::SceneObject& cell) { ProcessScan(cell); });
        // Back in the window the list may be out of date; before a login there is nothing to ask for.
        engine::WindowFocus::Changed().Subscribe(*this, [this](bool hasFocus) {
            if (hasFocus && router && router->LoggedUser()) FetchDataAndReload();
        });
    }

    void OnStart() override {
        if (scroller)
            scroller->scrollerScrolled.Subscribe(*this, [this](engine::VirtualScrollList&, float normalised, float) {
                ScrollerScrolled(normalised);
            });
    }

    // Once there is something to show, the list is drawn from its top.
    void OnEnable() override {
        Extensions::CallAfterCondition(
            *this, [this] { return !_data.empty(); }, [this] { ReloadList(); });
    }

    void OnRequestFailure(const ErrorResponse& error) {
        loadingPage = false;
        if (error.num == "0") {
            for (const auto& canvas : renderCanvases) SetShown(canvas, false);
            SetShown(introCanvas, true);
        }
        SetShown(emptyScans, true);
        engine::Log::Error("Request Error[" + error.num + "]: " + error.Text());
        SetShown(loading, false);
    }

    // False when the body was no page.
    bool OnRequestSuccess(const std::string& body) {
        const ScenePageRaw<T> page = ScenePageRaw<T>::Parse(body);
        if (!page.Data()) {
            engine::Log::Error("Page Data Null on Successful Request");
            SetShown(emptyScans, true);
            loadingPage = false;
            return false;
        }
        SetShown(loading, false);
        for (const T& record : *page.Data()) _data.push_back(std::make_shared<T>(record));
        loadingPage = false;
        lastPageCount_ = page.Data()->size();
        return true;
    }

    using PageRequest = std::function<void(int pageNum, QuorrixAPIRouter::FailureCallback, QuorrixAPIRouter::SuccessCallback)>;

    // At most one page on its way: `send` asks for the page, `received` follows a readable one.
    void RequestPage(int pageNum, const PageRequest& send, std::function<void()> received) {
        if (loadingPage || !router) return;
        lastPageLoaded = pageNum;
        loadingPage = true;
        engine::Ref<InfiniteList> self = this;
        send(
            pageNum,
            [self](const ErrorResponse& error) {
                if (self && !self->DropStaleAnswer()) self->OnRequestFailure(error);
            },
            [self, received = std::move(received)](const engine::WebRequest& response) {
                if (self && !self->DropStaleAnswer() && self->OnRequestSuccess(response.Text())) received();
            });
    }

    // A reload asked for while a page is on its way waits for that answer, drops it (it may have been asked
    // with other filters, and its records would be listed twice) and then starts over. True when deferred.
    bool DeferReload(bool reloadOnSuccess, std::function<void()>& onSuccess) {
        if (!loadingPage) return false;
        ClearList();
        deferredReload_ = [this, reloadOnSuccess, onSuccess = std::move(onSuccess)]() mutable {
            ReloadScenes(reloadOnSuccess, std::move(onSuccess));
        };
        return true;
    }

    // True when the answer that came belongs to a load a reload has replaced; the reload then starts.
    bool DropStaleAnswer() {
        if (!deferredReload_) return false;
        loadingPage = false;
        std::function<void()> reload = std::move(deferredReload_);
        deferredReload_ = nullptr;
        reload();
        return true;
    }

    void ReloadList() {
        if (scroller) scroller->ReloadData(1.0f);
    }

    void ClearList() {
        _data.clear();
        ReloadList();
    }

    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }

    std::vector<Record> _data;
    int lastPageLoaded = 0;
    bool loadingPage = false;
    std::size_t lastPageCount_ = 0;
    bool _draggingFromTheTop = false, _pullToRefresh = false, _dragging = false;

private:
    void ScrollerScrolled(float normalised) {
        if (normalised >= 1.0f) _draggingFromTheTop = true;
        CheckPull();
    }

    void CheckPull() {
        if (!scroller) return;
        const float overscroll = scroller->ScrollSize() * (1.0f - scroller->NormalizedScrollPosition()) - pulled_;
        if (overscroll <= -pullDownThreshold && _dragging && _draggingFromTheTop) {
            _pullToRefresh = true;
            SetShown(loading, true);
        }
    }

    // Screen pixels per canvas unit of the list.
    float CanvasScale() const {
        const engine::RectTransform* rect = scroller ? scroller->sceneObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || rect->size().y <= 0.0f) return 1.0f;
        const float pixels = rect->ScreenRect().height;
        return pixels > 0.0f ? pixels / rect->size().y : 1.0f;
    }

    engine::Routine OpenRoutine(std::shared_ptr<SceneInfo> scan) {
        co_await engine::NextFrame{};
        FadeScreen::Instance().FadeSceneOut(0.5f);
        SetShown(loadPopup, false);
        if (!visualizerController) co_return;
        visualizerController->SetVisualizerScene(scan);
        VisualizerController::Operation operation =
            visualizerController->LoadVisualizerAsync(VisualizerSetup::Lightweight, engine::LoadSceneMode::Additive);
        WarmingUpMessage::Instance().SetWarmingUpActive(true);
        while (operation && !operation->isDone()) {
            WarmingUpMessage::Instance().UpdateProgress(operation->progress());
            co_await engine::NextFrame{};
        }
    }

    float pulled_ = 0.0f;
    std::function<void()> deferredReload_;
};

}  // namespace quorrix
