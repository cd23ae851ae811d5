/*
 * Reads a V4L2 camera as an FFmpeg input and keeps its newest picture as RGBA. Open() sets up the
 * input, the decoder and the frames and packet that are reused later. Each Update() drains the
 * waiting packets, moves every decoded picture from frame_ to latest_, and has Convert() fill
 * pixels_ from the last one. Until an update has returned true, pixels_ is empty.
 */
#include "engine/media/V4l2CameraFeed.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <mutex>

namespace engine {

Result<std::unique_ptr<V4l2CameraFeed>> V4l2CameraFeed::Open(const std::string& devicePath, int width, int height,
                                                              int frameRate) {
    ffmpeg::QuietLogs();
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    const AVInputFormat* format = av_find_input_format("video4linux2");
    if (format == nullptr) return Fail("no V4L2 support in this FFmpeg");
    AVDictionary* options = nullptr;
    // A size is asked for only when both sides are positive; otherwise the choice is left to the
    // input.
    if (width > 0 && height > 0) {
        av_dict_set(&options, "video_size", (std::to_string(width) + "x" + std::to_string(height)).c_str(), 0);
    }
    if (frameRate > 0) av_dict_set(&options, "framerate", std::to_string(frameRate).c_str(), 0);
    // Allocated by hand because the flag must be set before opening. It makes av_read_frame return
    // EAGAIN instead of waiting for the next picture, so Update() does not hold up its caller.
    AVFormatContext* input = avformat_alloc_context();
    input->flags |= AVFMT_FLAG_NONBLOCK;
    const int opened = avformat_open_input(&input, devicePath.c_str(), format, &options);
    av_dict_free(&options);
    // avformat_open_input frees the context itself when it fails, so there is nothing to release
    // here.
    if (opened < 0) return Fail("cannot open camera " + devicePath + ": " + ffmpeg::ErrorText(opened));
    std::unique_ptr<V4l2CameraFeed> feed(new V4l2CameraFeed());
    // From here on the feed owns the input, and the early returns below close it.
    feed->input_.reset(input);
    const AVCodec* codec = nullptr;
    feed->stream_ = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (feed->stream_ < 0 || codec == nullptr) return Fail("camera " + devicePath + " gives no video");
    feed->decoder_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(feed->decoder_.get(), input->streams[feed->stream_]->codecpar);
    if (const int ready = avcodec_open2(feed->decoder_.get(), codec, nullptr); ready < 0)
        return Fail("cannot decode camera " + devicePath + ": " + ffmpeg::ErrorText(ready));
    feed->frame_.reset(av_frame_alloc());
    feed->latest_.reset(av_frame_alloc());
    feed->packet_.reset(av_packet_alloc());
    return feed;
}

Result<bool> V4l2CameraFeed::Update(double) {
    bool arrived = false;
    int read = 0;
    // Reads until nothing is waiting, so a caller slower than the camera gets the newest picture
    // and not a growing delay.
    while ((read = av_read_frame(input_.get(), packet_.get())) >= 0) {
        // A packet the decoder refuses is skipped and does not end the camera.
        if (packet_->stream_index == stream_ && avcodec_send_packet(decoder_.get(), packet_.get()) >= 0) {
            while (avcodec_receive_frame(decoder_.get(), frame_.get()) == 0) {
                // av_frame_move_ref overwrites its target without releasing it, so the older
                // picture would leak without this.
                av_frame_unref(latest_.get());
                av_frame_move_ref(latest_.get(), frame_.get());
                arrived = true;
            }
        }
        av_packet_unref(packet_.get());
    }
    // EAGAIN: no frame waiting. Anything else, such as ENODEV for an unplugged camera, ends the stream.
    if (read != AVERROR(EAGAIN)) return Fail("it stopped delivering pictures (" + ffmpeg::ErrorText(read) + ")");
    if (!arrived) return false;
    // Only the newest frame of this update is converted.
    if (Status converted = Convert(); !converted) return Fail(converted.error());
    return true;
}

Status V4l2CameraFeed::Convert() {
    const int width = latest_->width;
    const int height = latest_->height;
    const auto format = static_cast<AVPixelFormat>(latest_->format);
    // sws_getCachedContext either returns the old scaler or frees it and makes a new one. The
    // pointer must therefore be given up with release(), or it would be freed twice. Size and
    // format are read from each picture, so a change during the stream gets a matching scaler.
    scaler_.reset(sws_getCachedContext(scaler_.release(), width, height, format, width, height, AV_PIX_FMT_RGBA,
                                       SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler_) return Fail(ffmpeg::UnconvertibleFormatText(format));
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // RGBA is packed into a single plane, so the other three stay empty.
    std::uint8_t* planes[4] = {pixels_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler_.get(), latest_->data, latest_->linesize, 0, height, planes, strides);
    return {};
}

}  // namespace engine
