#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenReadback.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "renderer/ImageWriter.h"

namespace quorrix {

// Writes one screen image per call, named for the scan, the camera, the model and the image's number.
class Screenshooter final : public engine::Behaviour {
public:
    using Format = ImageWriteFormat;

    engine::Ref<engine::Camera> cam;
    std::vector<engine::Ref<engine::SceneObject>> hideGameObject;
    Format format = Format::JPG;
    std::string folder;
    std::string sceneId;
    std::string lastfolder;
    int counter = 0;
    std::vector<engine::Ref<DynamicBoneExt>> allDynamicBones;  // counted when first active
    // The folder that "Data/<sceneId>/images" goes under; the renderer's data folder unless set.
    std::filesystem::path dataFolder;

    // Raised with a message when an image could not be captured or written.
    engine::Event<const std::string&> captureFailed;

    // "<dataFolder>/Data/<sceneId>/images/Cam-<camId>-<animationName>-<width>x<height>-<captureCounter:000>.<ext>".
    // A folder used for the first time is created, and images left in it by an earlier run are removed.
    std::string uniqueFilename(int width, int height, const std::string& animationName, int camId, int startFrame,
                               int captureCounter);
    // Hides `hideGameObject`, then writes the screen as it is at the end of this frame, after rendering, in the
    // encoding that the extension names. The picture is read back while the next frame draws, then encoded and
    // written on a worker.
    void capture(const std::string& animationName, int camId, int startFrame, int captureCounter);
    // Waits until every captured image is in its file; fails with the first image that could not be written.
    engine::Status FinishWriting();

    static std::string Extension(Format format);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine WriteAtEndOfFrame(std::string path);
    // Hands the oldest read-back picture to the writer under its name.
    engine::Status WriteOldest();

    std::unique_ptr<ImageWriter> writer_;
    engine::ScreenReadback readback_;
    // The names of the pictures being read back, oldest first.
    std::deque<std::string> readingBack_;
};

}  // namespace quorrix
