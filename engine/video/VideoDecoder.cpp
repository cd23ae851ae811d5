/*
 * Turns a file or https stream into RGBA pictures and float samples through FFmpeg. Work is pulled
 * by the caller: asking for the next picture reads packets until one comes out, and audio packets
 * met on the way are decoded and given to the sink inside the same call. Pictures are numbered
 * from their timestamps, so seeking means jumping to an earlier keyframe and decoding forward to
 * the wanted number. The last picture stays in one reused frame, so conversion has to follow a
 * successful decode. Reaching the end or failing sets a flag that stops further decoding until a
 * seek clears it.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Stalled network reads give up instead of blocking the main loop for ever.
constexpr const char* kNetworkTimeoutMicroseconds = "15000000";
// Upper bound for the thread count. The core count may be reported as 0 when unknown, which the
// clamp in Open raises to 1; 2 cores give 2 threads and 16 give 4.
constexpr unsigned kDecoderThreads = 4;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

int RotationOf(const AVStream& stream) {
    const auto* matrix =
        reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix == nullptr) return 0;
    // FFmpeg gives the angle counter-clockwise, and NaN for a matrix without a usable rotation.
    // NaN has to be caught before lround, which has no defined result for it.
    const double counterClockwise = av_display_rotation_get(matrix);
    if (std::isnan(counterClockwise)) return 0;
    const int quarterTurns = static_cast<int>(std::lround(-counterClockwise / 90.0));
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: an angle of 90 gives -1 quarter turn, then 3, then 270 degrees clockwise.
    return ((quarterTurns % 4) + 4) % 4 * 90;
}

}  // namespace

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::Open(const std::string& source, const std::string& caFile) {
    ffmpeg::QuietLogs();
    std::string url;
    AVDictionary* options = nullptr;
    std::optional<RegularFile> local;  // open until FFmpeg has opened it too
    if (StartsWith(source, "https://")) {
        url = source;
        // FFmpeg runs https over tls over tcp and checks each layer against this list, so all
        // three names are needed.
        av_dict_set(&options, "protocol_whitelist", "https,tls,tcp", 0);
        av_dict_set(&options, "rw_timeout", kNetworkTimeoutMicroseconds, 0);
        av_dict_set(&options, "tls_verify", "1", 0);
        if (!caFile.empty()) av_dict_set(&options, "ca_file", caFile.c_str(), 0);
    } else if (source.find("://") != std::string::npos) {
        return Fail("unsupported video link (only https is allowed): " + source.substr(0, source.find("://") + 3));
    } else if (source.empty()) {
        return Fail("no video source");
    } else {
        // A FIFO or a device would block the open for ever: only a regular file is opened, and FFmpeg
        // opens that very file through its descriptor, so a swap of the name cannot slip past the check.
        Result<RegularFile> checked = RegularFile::Open(source);
        if (!checked) return Fail("cannot open video: " + checked.error());
        local.emplace(std::move(*checked));
        url = "file:/proc/self/fd/" + std::to_string(local->descriptor());
        av_dict_set(&options, "protocol_whitelist", "file", 0);
    }

    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    AVFormatContext* input = nullptr;
    const int opened = avformat_open_input(&input, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed before the result
    // is checked, on success and failure alike.
    av_dict_free(&options);
    if (opened < 0) return Fail("cannot open video " + source + ": " + ffmpeg::ErrorText(opened));
    // A failed open frees the context itself, so the decoder takes ownership only after success.
    // From here on an early return closes the input through the handle.
    decoder->input_.reset(input);
    if (const int found = avformat_find_stream_info(input, nullptr); found < 0)
        return Fail("cannot read video " + source + ": " + ffmpeg::ErrorText(found));

    const AVCodec* codec = nullptr;
    // Asking for the codec as well limits the choice to streams FFmpeg has a decoder for.
    decoder->videoStream_ = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->videoStream_ < 0 || codec == nullptr) return Fail("no video stream in " + source);
    AVStream* stream = input->streams[decoder->videoStream_];
    decoder->video_.reset(avcodec_alloc_context3(codec));
    // The parameters must be copied before the codec is opened: they carry the setup data the
    // decoder needs and the size that Width() and Height() read.
    avcodec_parameters_to_context(decoder->video_.get(), stream->codecpar);
    // Frame threads each hold pictures of their own: a few keep up with any player here at a fraction of the
    // memory that one per core takes on a many-core machine.
    decoder->video_->thread_count =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kDecoderThreads));
    if (const int ready = avcodec_open2(decoder->video_.get(), codec, nullptr); ready < 0)
        return Fail("cannot decode video " + source + ": " + ffmpeg::ErrorText(ready));
    if (decoder->Width() <= 0 || decoder->Height() <= 0) return Fail("video without a picture size: " + source);

    const AVRational rate = av_guess_frame_rate(input, stream, nullptr);
    // The rate is used as a divisor here and in the player, so an unknown one is replaced by 30 to
    // keep it above zero.
    decoder->frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    // Some streams start at a timestamp other than zero; IndexOf subtracts this one so that the
    // first picture is number 0.
    decoder->startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The count comes from the best source there is: the container's own count, then the stream's
    // duration, then the whole file's. A duration of 900000 ticks of 1/90000 s is 10 s, or 300
    // pictures at 30 per second. With none of them it stays 0.
    if (stream->nb_frames > 0) {
        decoder->frameCount_ = stream->nb_frames;
    } else if (stream->duration != AV_NOPTS_VALUE) {
        decoder->frameCount_ = std::llround(static_cast<double>(stream->duration) * av_q2d(stream->time_base) *
                                            decoder->frameRate_);
    } else if (input->duration != AV_NOPTS_VALUE) {
        decoder->frameCount_ =
            std::llround(static_cast<double>(input->duration) / AV_TIME_BASE * decoder->frameRate_);
    }
    decoder->rotation_ = RotationOf(*stream);

    // Tracks are numbered by their order among the audio streams: with video in stream 0 and audio
    // in 1 and 2, the tracks are 0 and 1. They start disabled, and their codecs are opened at the
    // first packet.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            AudioTrack track;
            track.streamIndex = static_cast<int>(i);
            decoder->audioTracks_.push_back(std::move(track));
        }
    }
    // Only the streams in use are demuxed into packets.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const bool isAudio = input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        if (static_cast<int>(i) != decoder->videoStream_ && !isAudio) input->streams[i]->discard = AVDISCARD_ALL;
    }

    decoder->frame_.reset(av_frame_alloc());
    decoder->audioFrame_.reset(av_frame_alloc());
    decoder->packet_.reset(av_packet_alloc());
    return decoder;
}

// Marks the stream as ended, so the next DecodeNext returns false instead of running into the same
// error again.
Failure VideoDecoder::Abort(const std::string& what, int code) {
    atEnd_ = true;
    return Fail(what + ": " + ffmpeg::ErrorText(code));
}

// Rounding to the nearest picture absorbs coarse timestamps: at 30 pictures per second and a time
// base of 1/1000, the second picture has 33 ticks, and 0.033 * 30 = 0.99 becomes 1.
std::int64_t VideoDecoder::IndexOf(std::int64_t pts) const {
    const double seconds = static_cast<double>(pts - startPts_) * av_q2d(input_->streams[videoStream_]->time_base);
    return std::llround(seconds * frameRate_);
}

Result<bool> VideoDecoder::DecodeNext() {
    if (atEnd_) return false;
    while (true) {
        // Pictures are taken out before a packet goes in. A codec may need several packets for one
        // picture, or hold several pictures back, so the loop feeds it only when it reports
        // EAGAIN.
        const int received = avcodec_receive_frame(video_.get(), frame_.get());
        if (received == 0) {
            const std::int64_t pts = frame_->best_effort_timestamp;
            // A picture without a timestamp counts as the one after the previous; the index starts
            // at -1, so the first becomes 0.
            frameIndex_ = pts != AV_NOPTS_VALUE ? IndexOf(pts) : frameIndex_ + 1;
            return true;
        }
        if (received == AVERROR_EOF) {
            atEnd_ = true;
            return false;
        }
        if (received == AVERROR_INVALIDDATA) {
            // A damaged picture is skipped; the ones after it still play.
            Log::Warning("damaged video picture skipped");
            continue;
        }
        if (received != AVERROR(EAGAIN)) return Abort("video decoding failed", received);

        const int read = av_read_frame(input_.get(), packet_.get());
        if (read == AVERROR_EOF) {
            // A null packet starts draining: the decoder then hands out the pictures it held back
            // and ends with AVERROR_EOF, which leaves the loop above. Without it the last pictures
            // would be lost.
            avcodec_send_packet(video_.get(), nullptr);
            for (AudioTrack& track : audioTracks_) {
                // Only opened codecs can hold sound back; the check keeps a track that never
                // played from being opened just to be drained.
                if (track.codec) DecodeAudio(track, nullptr);
            }
            continue;
        }
        if (read < 0) return Abort("reading the video failed", read);
        if (packet_->stream_index == videoStream_) {
            const int sent = avcodec_send_packet(video_.get(), packet_.get());
            // A damaged packet costs its picture, not the rest of the video.
            if (sent < 0 && sent != AVERROR(EAGAIN)) Log::Warning("video packet skipped: " + ffmpeg::ErrorText(sent));
        } else {
            for (AudioTrack& track : audioTracks_) {
                if (track.streamIndex == packet_->stream_index && track.enabled && audioSink_) {
                    DecodeAudio(track, packet_.get());
                }
            }
        }
        // The packet object is reused, so its data is released before the next read fills it.
        av_packet_unref(packet_.get());
    }
}

// Decodes at least one picture before it compares, so the current picture never satisfies the
// call; callers ask for a number beyond it. If 10 is asked for and the timestamps give 9 and then
// 11, it stops at 11.
Result<bool> VideoDecoder::DecodeTo(std::int64_t index) {
    while (true) {
        const Result<bool> decoded = DecodeNext();
        if (!decoded || !*decoded) return decoded;
        if (frameIndex_ >= index) return true;
    }
}

Result<bool> VideoDecoder::SeekTo(std::int64_t index) {
    const AVStream* stream = input_->streams[videoStream_];
    const double seconds = static_cast<double>(index) / frameRate_;
    // Picture 90 at 30 per second is 3 s, or 270000 ticks of 1/90000 s after the stream's start.
    // The backward flag below picks a keyframe at or before that point, since decoding can only
    // start from one.
    const std::int64_t target = startPts_ + std::llround(seconds / av_q2d(stream->time_base));
    const int sought = av_seek_frame(input_.get(), videoStream_, target, AVSEEK_FLAG_BACKWARD);
    if (sought < 0) return Abort("seeking the video failed", sought);
    // Drops pictures and references from the old position, and lets a drained decoder take packets
    // again.
    avcodec_flush_buffers(video_.get());
    for (AudioTrack& track : audioTracks_) {
        if (track.codec) avcodec_flush_buffers(track.codec.get());
    }
    atEnd_ = false;
    // Decoding restarts at the keyframe, so DeliverAudio drops the blocks that end at or before
    // this time.
    audioDiscardBefore_ = seconds;
    return DecodeTo(index);
}

Status VideoDecoder::ConvertPicture() {
    const int width = frame_->width;
    const int height = frame_->height;
    const auto format = static_cast<AVPixelFormat>(frame_->format);
    // The call takes over the old context: it returns it when size and format are unchanged, and
    // otherwise frees it and makes another. Hence release() rather than get(), which would lead to
    // a second free.
    scaler_.reset(sws_getCachedContext(scaler_.release(), width, height, format, width, height, AV_PIX_FMT_RGBA,
                                       SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler_) return Fail(ffmpeg::UnconvertibleFormatText(format));
    // A width of 854 gives rows of 3416 bytes, padded to 3456; a width of 1920 gives 7680, already
    // a multiple of 64. Rows are tight when the width is a multiple of 16.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Rows padded to 64 bytes, and a spare row, give those blocks room.
    const std::size_t paddedRow = (row + 63) / 64 * 64;
    scaled_.resize(paddedRow * (static_cast<std::size_t>(height) + 1));
    std::uint8_t* planes[4] = {scaled_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(paddedRow), 0, 0, 0};
    sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, height, planes, strides);
    if (paddedRow == row) {
        // Already tight (every common width): the buffers change places, and keep their room for next time.
        scaled_.resize(row * static_cast<std::size_t>(height));
        std::swap(scaled_, pixels_);
        return {};
    }
    // The padding is cut out row by row, so Pixels() holds exactly width * height * 4 bytes.
    pixels_.resize(row * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::copy_n(scaled_.data() + y * paddedRow, row, pixels_.data() + y * row);
    return {};
}

void VideoDecoder::SetAudioOutput(int sampleRate, int channels, AudioSink sink) {
    audioRate_ = sampleRate;
    audioChannels_ = channels;
    audioSink_ = std::move(sink);
    // A resampler is built for one output rate and channel count; DeliverAudio makes a new one at
    // the next block.
    for (AudioTrack& track : audioTracks_) track.resampler.reset();
}

void VideoDecoder::EnableAudioTrack(int track, bool enabled) {
    if (track < 0 || track >= AudioTrackCount()) return;
    audioTracks_[static_cast<std::size_t>(track)].enabled = enabled;
}

// On failure the track is disabled, so the warning comes once rather than with each packet, and
// the pictures go on. A set codec handle means an opened codec, which SeekTo and the draining rely
// on.
bool VideoDecoder::OpenAudioTrack(AudioTrack& track) {
    const AVCodecParameters* parameters = input_->streams[track.streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        Log::Warning("no decoder for the video's audio track; it stays silent");
        track.enabled = false;
        return false;
    }
    track.codec.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(track.codec.get(), parameters);
    if (const int opened = avcodec_open2(track.codec.get(), codec, nullptr); opened < 0) {
        Log::Warning("cannot decode the video's audio track: " + ffmpeg::ErrorText(opened));
        track.codec.reset();
        track.enabled = false;
        return false;
    }
    return true;
}

void VideoDecoder::DecodeAudio(AudioTrack& track, const AVPacket* packet) {
    if (!track.codec && !OpenAudioTrack(track)) return;
    if (avcodec_send_packet(track.codec.get(), packet) < 0) return;
    // One packet may yield several blocks of sound or none, so the codec is emptied here.
    while (avcodec_receive_frame(track.codec.get(), audioFrame_.get()) == 0) {
        DeliverAudio(track, *audioFrame_);
        av_frame_unref(audioFrame_.get());
    }
}

void VideoDecoder::DeliverAudio(AudioTrack& track, const AVFrame& frame) {
    const AVRational timeBase = input_->streams[track.streamIndex]->time_base;
    if (frame.pts != AV_NOPTS_VALUE && frame.sample_rate > 0) {
        // A block of 1024 samples at 48000 Hz lasts about 0.021 s. One that starts before the
        // discard time and ends after it is kept whole.
        const double end = static_cast<double>(frame.pts) * av_q2d(timeBase) +
                           static_cast<double>(frame.nb_samples) / frame.sample_rate;
        if (end <= audioDiscardBefore_) return;
    }
    if (!track.resampler) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, audioChannels_);
        SwrContext* resampler = nullptr;
        // FFmpeg 5.1 declares the input layout non-const but only reads it.
        auto* inLayout = const_cast<AVChannelLayout*>(&frame.ch_layout);
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, audioRate_, inLayout,
                                             static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        // Owned before the check, so a context that fails to initialise is freed as well. If none
        // was made, the first half of the condition keeps swr_init from seeing null.
        track.resampler.reset(resampler);
        if (made < 0 || swr_init(resampler) < 0) {
            Log::Warning("cannot convert the video's audio track; it stays silent");
            track.resampler.reset();
            track.enabled = false;
            return;
        }
    }
    // An upper bound that includes samples the resampler still holds: 1024 samples from 44100 to
    // 48000 Hz need room for about 1115. The buffer takes that times the channel count.
    const int capacity = swr_get_out_samples(track.resampler.get(), frame.nb_samples);
    if (capacity <= 0) return;
    audioBuffer_.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(audioChannels_));
    auto* out = reinterpret_cast<std::uint8_t*>(audioBuffer_.data());
    const int converted = swr_convert(track.resampler.get(), &out, capacity,
                                      const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (converted > 0) {
        // The number follows from the track's place in the vector, so `track` must be an element
        // of audioTracks_. The next block overwrites the samples, so the sink has to use them
        // during the call.
        const int index = static_cast<int>(&track - audioTracks_.data());
        audioSink_(index, audioBuffer_.data(), converted);
    }
}

}  // namespace engine
