#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "api/QuorrixAPIRouter.h"
#include "api/RateScanResponse.h"
#include "app/feeds/PreviewDiskCache.h"
#include "app/feeds/SceneStatusData.h"
#include "common/Extensions.h"
#include "common/RoutineHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

// A recyclable cell of a feed: the scan's preview, its like count and like button, a selection frame.
// Everything shown derives from the record held now, since the list refills cells as they scroll back in.
// Previews are shared by every cell of one record type through a memory cache, and kept between runs on disk.
template <class TScene>
class ScanModule : public engine::Behaviour {
public:
    using PreviewCache = std::map<int, std::shared_ptr<engine::Texture2D>>;
    using Record = std::shared_ptr<TScene>;
    // A preview answer beyond this is not a preview.
    static constexpr std::size_t maxPreviewBytes = std::size_t{16} << 20;

    engine::Ref<engine::RectTransform> sizingRect;
    engine::Ref<engine::SceneObject> selectedItemOutlineFrame;
    engine::Ref<engine::Text> likes;
    engine::Ref<engine::UiImage> like;
    engine::Ref<engine::Button> likesButton;
    std::shared_ptr<engine::Sprite> likeActive, likeInactive;
    engine::Ref<SceneStatusData> sceneStatusData;
    engine::Ref<engine::RawImage> preview;
    engine::Ref<engine::AspectRatioFitter> previewFitter;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<QuorrixAPIRouter> quorrixAPI;
    std::string downloadedImagePath;
    bool fileExists = false;
    bool fileIsZeroBytes = false;

    static PreviewCache& previewCache() {
        static PreviewCache cache;
        return cache;
    }
    static std::map<int, std::string>& previewCacheLinks() {
        static std::map<int, std::string> links;
        return links;
    }
    // Forgets the memory-cache entries of these records; the images live on where they are shown.
    // The cells waiting for the preview of a scan that is being loaded.
    static std::map<int, std::vector<engine::Ref<ScanModule>>>& loadingCells() {
        static std::map<int, std::vector<engine::Ref<ScanModule>>> cells;
        return cells;
    }
    static void DisposeScansPreviews(const std::vector<Record>& records) {
        for (const Record& record : records) {
            previewCache().erase(record->Id());
            previewCacheLinks().erase(record->Id());
        }
    }

    // The record shown, shared with the feed's list; none when the cell is empty.
    const Record& Info() const { return info_; }

    virtual void SetInfo(const Record& info, int selectedItemId) {
        sceneObject().SetActive(info != nullptr);
        if (info != info_ && likesButton) likesButton->interactable = true;
        info_ = info;
        if (!info_) return;
        if (like) like->sprite = info_->IsLiked() ? likeActive : likeInactive;
        LoadPreview();
        if (selectedItemOutlineFrame)
            selectedItemOutlineFrame->SetActive(selectedItemId != -1 && info_->Id() == selectedItemId);
    }
    void RefreshCellView() { SetInfo(info_, -1); }

    void ResetInfo(bool alsoClearCachedTexture) {
        if (alsoClearCachedTexture && info_) {
            previewCache().erase(info_->Id());
            previewCacheLinks().erase(info_->Id());
        }
        info_.reset();
        if (preview) preview->texture.reset();
        SetPreviewShown(false);
    }

    virtual void LoadPreview() {
        const int id = info_->Id();
        if (auto cached = previewCache().find(id); cached != previewCache().end()) {
            ShowPreview(cached->second);
            return;
        }
        SetPreviewShown(false);
        // One load per scan at a time: cells filled with the scan meanwhile wait for the same image.
        auto [waiting, first] = loadingCells().try_emplace(id);
        waiting->second.emplace_back(this);
        if (first) RoutineHelper::StartRoutine(LoadRoutine(this, id, info_->Preview()));
    }

    // The record takes the answer even when the cell shows another scan by then; the cell's face follows
    // only while it still shows this one.
    void Like() {
        if (!info_ || !quorrixAPI) return;
        if (likesButton) likesButton->interactable = false;
        const bool wasLiked = info_->IsLiked();
        ShowLikes(ProcessedLikes(info_->Likes(), wasLiked ? -1 : 1));
        if (like) like->sprite = wasLiked ? likeInactive : likeActive;
        engine::Ref<ScanModule> self = this;
        const Record record = info_;
        quorrixAPI->SendLikeRequest(
            std::to_string(record->Id()),
            [self, record, wasLiked](const ErrorResponse&) {
                if (!self || self->info_ != record) return;
                self->ShowLikes(record->Likes());
                self->SetLikesSprite(wasLiked ? self->likeActive : self->likeInactive);
            },
            [self, record, wasLiked](const engine::WebRequest& response) {
                if (auto answer = engine::FromJson<RateScanResponse>(response.Text())) record->SetLikes(answer->likes_count);
                record->SetIsLiked(!wasLiked);
                if (!self || self->info_ != record) return;
                self->SetInfo(record, -1);
                self->SetLikesSprite(wasLiked ? self->likeInactive : self->likeActive);
            });
    }

    void SetLikesSprite(const std::shared_ptr<engine::Sprite>& image) {
        if (like) like->sprite = image;
        if (likesButton) likesButton->interactable = true;
    }

    engine::SceneObject* GetLoading() const { return loading.get(); }
    engine::SceneObject* GetFrame() const { return selectedItemOutlineFrame.get(); }
    engine::SceneObject* GetPreview() const { return preview ? &preview->sceneObject() : nullptr; }

protected:
    void SizeTexture(const engine::Texture2D& texture) {
        if (previewFitter && texture.height() > 0)
            previewFitter->aspectRatio = static_cast<float>(texture.width()) / static_cast<float>(texture.height());
    }

    void ShowLikes(const std::string& text) {
        if (likes) likes->text = text;
    }

private:
    // A count written as "1.2k" stays as it is; one that is no number at all too.
    static std::string ProcessedLikes(const std::string& count, int delta) {
        try {
            return Extensions::ProcessText(count, delta);
        } catch (const std::exception&) {
            return count;
        }
    }

    void SetPreviewShown(bool shown) {
        if (preview) preview->color = shown ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        if (loading) loading->SetActive(!shown);
    }

    void ShowPreview(const std::shared_ptr<engine::Texture2D>& texture) {
        if (preview) preview->texture = texture;
        SizeTexture(*texture);
        SetPreviewShown(true);
    }

    static std::shared_ptr<engine::Texture2D> Decode(std::span<const std::uint8_t> bytes) {
        engine::Result<engine::Image> image = engine::ImageCodec::Decode(bytes);
        if (!image) return nullptr;
        return std::make_shared<engine::Texture2D>(std::move(*image));
    }

    // The id, link and path are fixed at the start: the cell may hold another record by the time it ends.
    static engine::Routine LoadRoutine(engine::Ref<ScanModule> self, int id, std::string link) {
        const std::filesystem::path path = PreviewDiskCache::PathOf(id);
        if (self) {
            self->downloadedImagePath = path.string();
            std::error_code error;
            self->fileExists = std::filesystem::exists(path, error);
            if (self->fileExists) self->fileIsZeroBytes = std::filesystem::file_size(path, error) < 10;
        }
        const auto cachedLink = previewCacheLinks().find(id);
        std::shared_ptr<engine::Texture2D> texture;
        if (!PreviewDiskCache::NeedsDownload(path, cachedLink == previewCacheLinks().end() ? "" : cachedLink->second,
                                             link)) {
            if (auto bytes = PreviewDiskCache::Read(path)) texture = Decode(*bytes);
        }
        // A cached file that does not decode is fetched again.
        if (!texture) {
            std::unique_ptr<engine::WebRequest> request =
                engine::WebRequest::Get(PreviewDiskCache::DownloadLink(link));
            request->SetMaxBodyBytes(maxPreviewBytes);
            request->Send();
            engine::WebRequest* sent = request.get();
            co_await engine::WaitUntil{[sent] { return sent->IsDone(); }};
            if (request->IsNetworkError() || request->IsHttpError()) {
                engine::Log::Warning("Preview of scan " + std::to_string(id) + " not downloaded");
            } else if (!(texture = Decode(request->Data()))) {
                engine::Log::Warning("Preview of scan " + std::to_string(id) + " is not an image");
            } else {
                PreviewDiskCache::Write(path, request->Data());
            }
        }
        std::vector<engine::Ref<ScanModule>> waiting = std::move(loadingCells()[id]);
        loadingCells().erase(id);
        // A failed load leaves the cells' loading indicators up; the next fill tries again.
        if (!texture) co_return;
        previewCache().try_emplace(id, texture);
        previewCacheLinks().try_emplace(id, link);
        for (const engine::Ref<ScanModule>& cell : waiting)
            if (cell && cell->info_ && cell->info_->Id() == id) cell->ShowPreview(previewCache()[id]);
    }

    Record info_;
};

}  // namespace quorrix
