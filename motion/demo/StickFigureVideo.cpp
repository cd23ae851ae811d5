/*
 * Renders a motion as a stick figure and encodes it as a video. The figure samples every frame's
 * world positions when it is built, because one fixed scale, centre and floor line must fit the
 * whole motion. Draw then paints one frame at a time into a single reused canvas, and the writer
 * passes those pixels to the encoder with their time. The encoder works in a staging folder, and
 * its result is moved to the target only after the encoder has been disposed.
 */
#include "motion/demo/StickFigureVideo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/media/Mp4Encoder.h"
#include "motion/demo/RgbaCanvas.h"

namespace quorrix {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr float kViewYawDegrees = 30.0f;
constexpr float kFigureShare = 0.8f;  // of the picture's height

constexpr RgbaCanvas::Colour kBackground{236, 239, 243};
constexpr RgbaCanvas::Colour kFloor{170, 176, 186};
constexpr RgbaCanvas::Colour kLeft{52, 110, 200};
constexpr RgbaCanvas::Colour kRight{228, 120, 40};
constexpr RgbaCanvas::Colour kCentre{60, 66, 78};

struct Point {
    float x, y;
};

class StickFigure {
public:
    StickFigure(const DemoMotion& motion, int head) : motion_(motion), head_(head) {
        // The view direction is the opposite of the figure's facing, turned about the up axis, so
        // the figure is seen from the front and a little to one side. With up (0,1,0) and forward
        // (0,0,1) it is (-0.5, 0, -0.87).
        const glm::vec3 looking =
            glm::angleAxis(glm::radians(kViewYawDegrees), motion.up()) * -motion.forward();
        // The operand order suits a left-handed frame; swapping it would mirror the picture. In
        // the same example the result is (-0.87, 0, 0.5), so the figure's right side appears on
        // the picture's left, as for someone facing the viewer.
        screenRight_ = glm::normalize(glm::cross(motion.up(), looking));
        for (int frame = 0; frame < DemoMotion::kFrameCount; ++frame)
            poses_.push_back(motion.Sample(static_cast<float>(frame) / DemoMotion::kFrameRate).worldPositions);

        const auto& parents = motion.parents();
        // A node is drawn when the walk up its parents meets the hips, which count themselves. A
        // negative parent ends the walk. Nodes outside that subtree would otherwise stretch the
        // bounds below.
        for (std::size_t i = 0; i < parents.size(); ++i) {
            bool drawn = false;
            for (int n = static_cast<int>(i); n >= 0 && !drawn; n = parents[n]) drawn = n == motion.hipsNode();
            drawn_.push_back(drawn);
        }
        // The declarators are initialised from left to right, so `low` already has its value when
        // the others use it. Each bound starts at the far extreme and the first drawn point
        // replaces it.
        float low = std::numeric_limits<float>::max(), high = -low, left = low, right = -low;
        for (const auto& pose : poses_)
            for (std::size_t i = 0; i < pose.size(); ++i) {
                if (!drawn_[i]) continue;
                low = std::min(low, pose[i].y);
                high = std::max(high, pose[i].y);
                left = std::min(left, glm::dot(pose[i], screenRight_));
                right = std::max(right, glm::dot(pose[i], screenRight_));
            }
        // Pixels per world unit, set by height alone: 0.8 * 540 = 432 pixels, so a range of 1.8
        // units gives 240. The lower limit avoids a division by zero when all drawn points share
        // one height.
        scale_ = kFigureShare * kHeight / std::max(high - low, 1e-6f);
        centreX_ = 0.5f * (left + right);
        centreY_ = 0.5f * (low + high);
        // Project reads the scale and both centres, so they must be set before this call. The
        // lowest point of the motion lands at 270 + 216 = 486 for a range that is not degenerate.
        floorY_ = Project(glm::vec3(0.0f, low, 0.0f)).y;

        const auto& rest = poses_.front();
        const glm::vec3 hips = rest[motion.hipsNode()];
        const float margin = 0.02f * (high - low);
        for (const glm::vec3& p : rest) {
            // Sides are decided once, from the first frame, so a limb that later crosses the body
            // keeps its colour. Points within 2% of the height range around the hips count as
            // central. Undrawn nodes get an entry too, which keeps the indices equal to the
            // pose's.
            const float side = glm::dot(p - hips, motion.right());
            colours_.push_back(side < -margin ? kLeft : side > margin ? kRight : kCentre);
        }
    }

    // The returned pixels belong to the reused canvas, so the next call paints over them.
    const std::vector<std::uint8_t>& Draw(int frame) {
        canvas_.Fill(kBackground);
        const float thickness = 0.018f * kHeight;
        canvas_.DrawLine(0.0f, floorY_ + thickness, static_cast<float>(kWidth), floorY_ + thickness, 3.0f, kFloor);
        const auto& pose = poses_[frame];
        const auto& parents = motion_.parents();
        for (std::size_t i = 0; i < pose.size(); ++i) {
            // The hips have no bone of their own, since their parent lies outside the drawn
            // subtree.
            if (!drawn_[i] || parents[i] < 0 || !drawn_[parents[i]]) continue;
            const Point from = Project(pose[parents[i]]);
            const Point to = Project(pose[i]);
            canvas_.DrawLine(from.x, from.y, to.x, to.y, thickness, colours_[i]);
        }
        // Joints come after all bones so that the discs cover the line ends. The thickness is 9.72
        // pixels, which makes the head's size about 25 and the other joints' about 8.
        for (std::size_t i = 0; i < pose.size(); ++i) {
            if (!drawn_[i]) continue;
            const Point at = Project(pose[i]);
            const bool head = static_cast<int>(i) == head_;
            canvas_.DrawDisc(at.x, at.y, (head ? 2.6f : 0.8f) * thickness, head ? kCentre : colours_[i]);
        }
        return canvas_.pixels();
    }

private:
    // Depth is simply dropped. The vertical term is subtracted because picture rows grow downwards
    // while world heights grow upwards.
    Point Project(const glm::vec3& p) const {
        return {0.5f * kWidth + (glm::dot(p, screenRight_) - centreX_) * scale_,
                0.5f * kHeight - (p.y - centreY_) * scale_};
    }

    // Held by reference: the motion must outlive the figure.
    const DemoMotion& motion_;
    RgbaCanvas canvas_{kWidth, kHeight};
    glm::vec3 screenRight_{1.0f, 0.0f, 0.0f};
    std::vector<std::vector<glm::vec3>> poses_;
    std::vector<bool> drawn_;
    std::vector<RgbaCanvas::Colour> colours_;
    int head_;  // the node drawn as the head
    float scale_ = 1.0f;
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;
    float floorY_ = 0.0f;
};

}  // namespace

engine::Status WriteStickFigureVideo(const DemoMotion& motion, const std::filesystem::path& file) {
    const engine::Result<int> head = motion.NodeOf("Head");
    if (!head) return engine::Fail(head.error());
    // The encoder names its own file; it works in a folder of its own beside the target.
    const std::filesystem::path staging = file.string() + ".staging";
    std::error_code ignored;
    // Clears what an interrupted run may have left. Errors are ignored here because success is
    // judged by the path the encoder reports.
    std::filesystem::remove_all(staging, ignored);
    std::filesystem::create_directories(staging, ignored);

    engine::Mp4EncoderSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.frameRate = DemoMotion::kFrameRate;
    settings.folder = staging;
    std::string written;
    std::string encoderError;
    {
        // The callback writes to locals declared outside this block, so they outlive the encoder
        // that holds it.
        engine::Mp4Encoder encoder(settings, [&](const engine::Result<std::string>& path) {
            written = path.value_or("");
            encoderError = path.error();
        });
        StickFigure figure(motion, *head);
        // A refused frame ends the loop early, but the encoder is still disposed.
        for (int frame = 0; frame < DemoMotion::kFrameCount; ++frame)
            if (!encoder.CommitFrame(figure.Draw(frame), static_cast<double>(frame) / DemoMotion::kFrameRate)) break;
        encoder.Dispose();
    }
    std::error_code renamed;
    // The move must precede the removal of the staging folder, which would delete the video with
    // it.
    if (!written.empty()) std::filesystem::rename(written, file, renamed);
    std::filesystem::remove_all(staging, ignored);
    if (written.empty() || renamed)
        return engine::Fail("the video " + file.string() + " could not be written: " +
                            (written.empty() ? encoderError : renamed.message()));
    return {};
}

}  // namespace quorrix
