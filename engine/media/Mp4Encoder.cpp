/*
 * Encodes RGBA frames with libx264 and float samples as AAC, and muxes both into one MP4. The
 * constructor opens the encoders and the file, the commit methods feed them under one mutex, and
 * Dispose drains them, writes the trailer and renames the finished file. The first timestamp
 * committed, video or audio, becomes time zero for both streams. A failure while opening, encoding
 * or writing goes through Abort, which stores the reason and removes the partial file. From then
 * on commits return false, and Dispose passes the reason to the completion step.
 */
#include "engine/media/Mp4Encoder.h"

#include "engine/core/Log.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Video timestamps keep the caller's clock at this resolution (frames may come at a camera's pace).
constexpr int kVideoTimeBase = 90000;
// Two channels get 128,000 bits per second.
constexpr std::int64_t kAudioBitRatePerChannel = 64'000;
// A 1280 x 720 recording at 30 frames per second takes x264's veryfast preset about a core. Four threads
// leave it room on a busy machine; its default of one and a half threads a core takes the cores of the frame
// loop that records.
constexpr int kVideoEncoderThreads = 4;

// The name holds the UTC time to the second. When it is taken, a counter is added: the second
// recording of the same second ends in "_2.mp4", the third in "_3.mp4". The ".part" test covers
// recordings still being written, whose final name does not exist yet.
std::filesystem::path UniqueFilePath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc);
    const std::string base = std::string("recording_") + stamp;
    std::filesystem::path path = folder / (base + ".mp4");
    for (int n = 2; std::filesystem::exists(path) || std::filesystem::exists(path.string() + ".part"); ++n) {
        path = folder / (base + "_" + std::to_string(n) + ".mp4");
    }
    return path;
}

}  // namespace

Mp4Encoder::Mp4Encoder(const Mp4EncoderSettings& settings, Completion completion)
    : completion_(std::move(completion)) {
    // One at a time: the file name is chosen by what exists, before its file is made.
    static std::mutex opening;
    // A failed Open does not throw. Its stored error makes later commits return false and reaches
    // the completion step through Dispose.
    std::scoped_lock lock(opening, mutex_);
    Open(settings);
}

Mp4Encoder::~Mp4Encoder() { Dispose(); }

bool Mp4Encoder::Open(const Mp4EncoderSettings& settings) {
    ffmpeg::QuietLogs();
    // 641 x 481 is encoded as 640 x 480. A width or height of 1 becomes 0 and is refused below.
    width_ = settings.EncodedWidth();
    height_ = settings.EncodedHeight();
    // Rounded to a whole rate: 29.97 becomes 30, while 0.4 becomes 0 and is refused. This is the
    // nominal rate and the base for keyframe spacing; the time of each frame comes from its
    // timestamp.
    frameRate_ = static_cast<int>(std::lround(settings.frameRate));
    if (width_ < 2 || height_ < 2)
        return Abort("invalid video size " + std::to_string(settings.width) + "x" + std::to_string(settings.height));
    if (frameRate_ <= 0) return Abort("invalid frame rate");
    if (settings.bitRate <= 0) return Abort("invalid bit rate");
    if (settings.channels < 0 || (settings.channels > 0 && settings.sampleRate <= 0)) {
        return Abort("invalid audio format");
    }

    std::error_code ignored;
    const std::filesystem::path folder =
        settings.folder.empty() ? std::filesystem::temp_directory_path(ignored) : settings.folder;
    // A failed lookup of the temporary folder ends here too, since it yields an empty path.
    if (!std::filesystem::is_directory(folder, ignored)) return Abort("no such folder: " + folder.string());
    finalPath_ = UniqueFilePath(folder).string();
    partPath_ = finalPath_ + ".part";

    // "file:" keeps the path from naming another protocol.
    const std::string url = "file:" + partPath_;
    if (const int made = avformat_alloc_output_context2(&output_, nullptr, "mp4", url.c_str()); made < 0) {
        return Abort("cannot create the MP4 muxer", made);
    }
    // Both streams and their codec parameters must be in place before the header is written.
    if (!OpenVideo(settings)) return false;
    if (settings.channels > 0 && !OpenAudio(settings)) return false;
    if (const int opened = avio_open(&output_->pb, url.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        return Abort("cannot write " + partPath_, opened);
    }
    AVDictionary* options = nullptr;
    // With faststart the muxer moves the index in front of the media data when the trailer is
    // written, so a player can start before it has the whole file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(output_, &options);
    av_dict_free(&options);
    if (written < 0) return Abort("cannot start the MP4 file", written);
    packet_.reset(av_packet_alloc());
    return true;
}

bool Mp4Encoder::OpenVideo(const Mp4EncoderSettings& settings) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) return Abort("the H.264 encoder (libx264) is missing");
    video_.reset(avcodec_alloc_context3(codec));
    AVCodecContext& context = *video_;
    context.width = width_;
    context.height = height_;
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    // At 30 frames per second, neighbouring frames lie 3000 ticks apart.
    context.time_base = {1, kVideoTimeBase};
    context.framerate = {frameRate_, 1};
    context.bit_rate = settings.bitRate;
    // 3 seconds at 30 frames per second give a keyframe every 90 frames. The lower bound of 1
    // covers intervals shorter than one frame.
    const int keyframeInterval =
        std::max(1, static_cast<int>(std::lround(settings.keyframeIntervalSeconds * frameRate_)));
    context.gop_size = keyframeInterval;
    context.keyint_min = keyframeInterval;
    context.thread_count = kVideoEncoderThreads;
    // MP4 keeps the codec headers once in the container, not in front of keyframes. The flag makes
    // the encoder provide them as extradata, so it must be set before avcodec_open2.
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Fixed keyframe spacing: no keyframes on scene cuts, closed groups of pictures.
    av_opt_set(context.priv_data, "preset", "veryfast", 0);
    av_opt_set(context.priv_data, "x264-params", "scenecut=0:open-gop=0", 0);
    if (const int opened = avcodec_open2(&context, codec, nullptr); opened < 0) {
        return Abort("cannot open the H.264 encoder", opened);
    }
    videoStream_ = avformat_new_stream(output_, nullptr);
    // Only a proposal: avformat_write_header may choose another time base, which is why Encode
    // rescales packet times.
    videoStream_->time_base = context.time_base;
    videoStream_->avg_frame_rate = context.framerate;
    avcodec_parameters_from_context(videoStream_->codecpar, &context);

    videoFrame_.reset(av_frame_alloc());
    videoFrame_->format = context.pix_fmt;
    videoFrame_->width = width_;
    videoFrame_->height = height_;
    if (const int allocated = av_frame_get_buffer(videoFrame_.get(), 0); allocated < 0) {
        return Abort("out of memory for video frames", allocated);
    }
    // Source and target have the same size, so this converts only the pixel format.
    scaler_.reset(sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_) return Abort("cannot convert frames to YUV");
    return true;
}

bool Mp4Encoder::OpenAudio(const Mp4EncoderSettings& settings) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) return Abort("the AAC encoder is missing");
    audio_.reset(avcodec_alloc_context3(codec));
    AVCodecContext& context = *audio_;
    // Planar floats: each channel has its own plane, so EncodeAudioBlocks has to separate the
    // interleaved samples.
    context.sample_fmt = AV_SAMPLE_FMT_FLTP;
    context.sample_rate = settings.sampleRate;
    av_channel_layout_default(&context.ch_layout, settings.channels);
    context.bit_rate = kAudioBitRatePerChannel * settings.channels;
    // One tick is one sample per channel, which lets audioPts_ advance by plain sample counts.
    context.time_base = {1, settings.sampleRate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(&context, codec, nullptr); opened < 0) {
        return Abort("cannot open the AAC encoder", opened);
    }
    audioStream_ = avformat_new_stream(output_, nullptr);
    audioStream_->time_base = context.time_base;
    avcodec_parameters_from_context(audioStream_->codecpar, &context);

    audioFrame_.reset(av_frame_alloc());
    audioFrame_->format = context.sample_fmt;
    audioFrame_->sample_rate = context.sample_rate;
    av_channel_layout_copy(&audioFrame_->ch_layout, &context.ch_layout);
    // avcodec_open2 has set frame_size by now. The buffer is allocated for a full block; a shorter
    // last block only lowers nb_samples.
    audioFrame_->nb_samples = context.frame_size;
    if (const int allocated = av_frame_get_buffer(audioFrame_.get(), 0); allocated < 0) {
        return Abort("out of memory for audio frames", allocated);
    }
    return true;
}

// The first caller fixes the common zero point, so the callers must hold mutex_.
double Mp4Encoder::StartOf(double timestamp) {
    if (!clockStarted_) {
        clockStarted_ = true;
        clockStart_ = timestamp;
    }
    return clockStart_;
}

bool Mp4Encoder::CommitFrame(std::span<const std::uint8_t> rgba, double timestamp) {
    std::lock_guard lock(mutex_);
    if (disposed_ || !error_.empty()) return false;
    const auto expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    // A wrong size costs only this frame; no error is stored, so the recording goes on.
    if (rgba.size() != expected) {
        Log::Error("MP4 encoder: frame of " + std::to_string(rgba.size()) + " bytes, expected " +
                   std::to_string(expected) + "; dropped");
        return false;
    }
    // With the clock started at 10.0, a frame at 10.5 gets 0.5 * 90000 = 45000.
    const std::int64_t pts = std::llround((timestamp - StartOf(timestamp)) * kVideoTimeBase);
    // The encoder needs rising timestamps. lastVideoPts_ starts at -1, so a frame at 0 passes,
    // while one from before the clock start is negative and is dropped.
    if (pts <= lastVideoPts_) return false;
    // The encoder may still hold a reference to the previous picture. In that case this gives the
    // frame a fresh buffer, so the conversion below does not overwrite a picture waiting to be
    // encoded.
    if (const int writable = av_frame_make_writable(videoFrame_.get()); writable < 0) {
        return Abort("out of memory for video frames", writable);
    }
    const std::uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {width_ * 4};
    sws_scale(scaler_.get(), planes, strides, 0, height_, videoFrame_->data, videoFrame_->linesize);
    videoFrame_->pts = pts;
    lastVideoPts_ = pts;
    if (!Encode(video_.get(), videoStream_, videoFrame_.get())) return false;
    // Counts frames handed to the encoder; their packets may come out only with later frames or
    // with the flush in Finish.
    ++framesWritten_;
    return true;
}

bool Mp4Encoder::CommitSamples(std::span<const float> interleaved, double timestamp) {
    std::lock_guard lock(mutex_);
    if (disposed_ || !error_.empty() || !audio_) return false;
    const auto channels = static_cast<std::size_t>(audio_->ch_layout.nb_channels);
    if (interleaved.size() % channels != 0) {
        Log::Error("MP4 encoder: sample block is not a whole number of frames; dropped");
        return false;
    }
    if (!audioStarted_) {
        audioStarted_ = true;
        // Only the first block is placed by its timestamp; later ones follow end to end, so a
        // pause between blocks adds no silence. At 48,000 Hz, a first block 0.5 seconds after the
        // clock start begins at 24,000. One from before the start is moved to 0.
        audioPts_ = std::max<std::int64_t>(
            0, std::llround((timestamp - StartOf(timestamp)) * audio_->sample_rate));
    }
    pendingSamples_.insert(pendingSamples_.end(), interleaved.begin(), interleaved.end());
    return EncodeAudioBlocks(false);
}

// Cuts the queue into blocks of the encoder's frame size and keeps the rest for the next call.
// With a frame size of 1024 and 2500 samples per channel waiting, two blocks go out and 452
// samples stay. With flushAll those 452 go out as a short last block, which the encoder accepts
// only at the end of the stream.
bool Mp4Encoder::EncodeAudioBlocks(bool flushAll) {
    const auto channels = static_cast<std::size_t>(audio_->ch_layout.nb_channels);
    const auto frameSize = static_cast<std::size_t>(audio_->frame_size);
    std::size_t offset = 0;
    while (true) {
        const std::size_t available = (pendingSamples_.size() - offset) / channels;
        if (available == 0 || (available < frameSize && !flushAll)) break;
        const std::size_t count = std::min(available, frameSize);
        if (const int writable = av_frame_make_writable(audioFrame_.get()); writable < 0) {
            return Abort("out of memory for audio frames", writable);
        }
        audioFrame_->nb_samples = static_cast<int>(count);
        for (std::size_t c = 0; c < channels; ++c) {
            auto* plane = reinterpret_cast<float*>(audioFrame_->extended_data[c]);
            // Sample i of channel c lies at i * channels + c: in stereo, the left samples are at
            // 0, 2, 4 and the right ones at 1, 3, 5.
            for (std::size_t i = 0; i < count; ++i) plane[i] = pendingSamples_[offset + i * channels + c];
        }
        audioFrame_->pts = audioPts_;
        audioPts_ += static_cast<std::int64_t>(count);
        offset += count * channels;
        if (!Encode(audio_.get(), audioStream_, audioFrame_.get())) return false;
    }
    // Erased once after the loop, so the remaining samples are moved a single time.
    pendingSamples_.erase(pendingSamples_.begin(), pendingSamples_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// Sends one frame, then takes out every packet that is ready; one frame may yield none or several.
// A null frame starts the flush, after which the codec accepts no more input.
bool Mp4Encoder::Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (const int sent = avcodec_send_frame(codec, frame); sent < 0) return Abort("encoding failed", sent);
    while (true) {
        const int received = avcodec_receive_packet(codec, packet_.get());
        // EAGAIN means the codec wants more input, EOF that the flush is complete. Both are normal
        // ends.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return Abort("encoding failed", received);
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so packet_ can be
        // used again. It may hold packets back to order audio and video by time.
        if (const int written = av_interleaved_write_frame(output_, packet_.get()); written < 0) {
            return Abort("writing " + partPath_ + " failed", written);
        }
    }
}

bool Mp4Encoder::Finish() {
    if (framesWritten_ == 0) return Abort("no frames were recorded");
    // The leftover samples must go in before the null frame ends the audio stream.
    if (audio_ && (!EncodeAudioBlocks(true) || !Encode(audio_.get(), audioStream_, nullptr))) return false;
    if (!Encode(video_.get(), videoStream_, nullptr)) return false;
    if (const int ended = av_write_trailer(output_); ended < 0) return Abort("cannot complete the MP4 file", ended);
    // Closing writes out buffered data, so a full disk may show only here. It also clears pb,
    // which keeps Discard from closing it again.
    if (const int closed = avio_closep(&output_->pb); closed < 0) return Abort("cannot close " + partPath_, closed);
    std::error_code renameError;
    std::filesystem::rename(partPath_, finalPath_, renameError);
    if (renameError) return Abort("cannot name the finished file " + finalPath_ + ": " + renameError.message());
    return true;
}

// May run more than once: output_ is cleared after its release. After a successful Finish the
// temporary name is already gone, so there is nothing to remove.
void Mp4Encoder::Discard() {
    if (output_ != nullptr) {
        if (output_->pb != nullptr) avio_closep(&output_->pb);
        // This frees the streams too. videoStream_ and audioStream_ must not be used afterwards,
        // which the error_ and disposed_ tests in the commit methods ensure.
        avformat_free_context(output_);
        output_ = nullptr;
    }
    if (!partPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partPath_, ignored);
    }
}

// Returns false so that callers can fail in one statement. A code of 0 means there is no FFmpeg
// error text to add. Runs with mutex_ held.
bool Mp4Encoder::Abort(const std::string& what, int code) {
    error_ = code != 0 ? what + ": " + ffmpeg::ErrorText(code) : what;
    Log::Error("MP4 encoder: " + error_);
    Discard();
    return false;
}

void Mp4Encoder::Dispose() {
    Result<std::string> path = finalPath_;
    {
        std::lock_guard lock(mutex_);
        // The destructor calls Dispose again after an explicit one; this keeps the completion step
        // from running twice.
        if (disposed_) return;
        disposed_ = true;
        // After an earlier error the file is not finished. If Finish itself fails, it has stored
        // its reason in error_ by the time Fail reads it.
        if (!error_.empty() || !Finish()) path = Fail(error_);
        Discard();
        video_.reset();
        audio_.reset();
    }
    // Called after the lock is released, so a completion step that calls back into the encoder
    // does not deadlock.
    if (completion_) completion_(path);
}

}  // namespace engine
