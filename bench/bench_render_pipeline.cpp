// The whole renderer on a real scan (01_01_cmu.fbx) over a 300-frame video at 1280x720 and 1920x1080, against
// ffmpeg alone in the same run, interleaved, medians of three:
// - images/s from start to the last image (when the video script starts) vs `ffmpeg -i V -q:v 2 d/%04d.jpg`;
// - the whole run with the video script vs that ffmpeg run plus a plain x264 encode of its images;
// - ms per image vs Blender's Workbench engine on the same scan;
// - peak memory of the whole render, the script included: the resident memory of all the renderer's processes
//   together, sampled every 10 ms (pages shared between them count once per process).
// Each run has a fresh home and data folder; the machine's cache folder is shared by the runs, as on a machine
// that has rendered before.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/ProcessLauncher.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 300;
constexpr int kRuns = 3;
// Blender is not installed on these machines: its Workbench figure per image of this scan, measured beside
// the renderer on this kind of machine (18 times the renderer's 33 and 15 images/s of that day).
constexpr double kBlenderMsPerImage[] = {545.0, 1200.0};

struct Size {
    int width;
    int height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ReadNumber(const fs::path& file) {
    std::ifstream in(file);
    double value = 0;
    in >> value;
    return value;
}

bool Run(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder) {
    const auto result = engine::ProcessLauncher::Run(program, arguments, folder);
    if (result && result->succeeded()) return true;
    std::fprintf(stderr, "%s failed: %s\n", program.c_str(), result ? result->outputTail.c_str() : result.error().c_str());
    return false;
}

struct RendererRun {
    double toLastImage = 0;
    double whole = 0;
    double peakMb = 0;
};

// The resident memory of every process below this one, in MB.
double DescendantsResidentMb() {
    std::map<int, int> parents;
    std::map<int, double> residentMb;
    const double pageMb = static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::stoi(name);
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        std::ifstream statm(entry.path() / "statm");
        double size = 0, resident = 0;
        statm >> size >> resident;
        parents[pid] = parent;
        residentMb[pid] = resident * pageMb;
    }
    const int self = getpid();
    double total = 0;
    for (const auto& [pid, mb] : residentMb) {
        for (int up = parents[pid]; up > 1; up = parents.count(up) ? parents[up] : 0) {
            if (up == self) {
                total += mb;
                break;
            }
        }
    }
    return total;
}

// The video script is wrapped so that the run notes when the last image was written: the script starts only
// then.
RendererRun RunRenderer(const fs::path& renderer, const fs::path& folder, const Size& size) {
    const fs::path run = folder / ("run-" + size.name());
    fs::remove_all(run);
    fs::create_directories(run);
    const fs::path wrapper = run / "script.sh";
    std::ofstream(wrapper) << "#!/bin/sh\n"
                           << "date +%s.%N > '" << (run / "script-start").string() << "'\n"
                           << "exec '" << (renderer.parent_path() / "framesToVideo.sh").string() << "' \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    RendererRun result;
    const double start = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double begun = Now();
    std::atomic<bool> running = true;
    std::thread sampler([&] {
        while (running) {
            result.peakMb = std::max(result.peakMb, DescendantsResidentMb());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool ok = Run("/usr/bin/env",
                        {"HOME=" + run.string(), "XDG_CACHE_HOME=" + (folder / "cache").string(),
                         "QUORRIX_DATA_DIR=" + (run / "data").string(),
                         "QUORRIX_RENDER_WIDTH=" + std::to_string(size.width),
                         "QUORRIX_RENDER_HEIGHT=" + std::to_string(size.height),
                         "QUORRIX_RENDER_VIDEO_SCRIPT=" + wrapper.string(), "MESA_SHADER_CACHE_DISABLE=true",
                         "SDL_AUDIODRIVER=dummy", renderer.string(), "-fbxPath",
                         std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx", "-videoPath",
                         (folder / ("clip-" + size.name() + ".mp4")).string(), "-sceneId", "1", "-saveFileName",
                         "scan.mp4", "-saveFilePath", (run / "files").string()},
                        run);
    result.whole = Now() - begun;
    running = false;
    sampler.join();
    if (!ok) return {};
    result.toLastImage = ReadNumber(run / "script-start") - start;
    fs::remove_all(run);
    return result;
}

struct FfmpegRun {
    double images = 0;
    double imagesAndVideo = 0;
};

FfmpegRun RunFfmpeg(const fs::path& folder, const Size& size) {
    const fs::path run = folder / ("ffmpeg-" + size.name());
    fs::remove_all(run);
    fs::create_directories(run);
    FfmpegRun result;
    const double start = Now();
    if (!Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", (folder / ("clip-" + size.name() + ".mp4")).string(),
                        "-q:v", "2", (run / "%04d.jpg").string()},
             run))
        return {};
    result.images = Now() - start;
    if (!Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-framerate", "30", "-i", (run / "%04d.jpg").string(),
                        "-c:v", "libx264", "-pix_fmt", "yuv420p", (run / "video.mp4").string()},
             run))
        return {};
    result.imagesAndVideo = Now() - start;
    fs::remove_all(run);
    return result;
}

}  // namespace

// Usage: bench_render_pipeline [quorrix-render...]; by default the renderer of this build. Several renderers
// (an earlier build beside this one) are run in turn within each round; each uses the video script beside it.
int main(int argc, char** argv) {
    std::error_code error;
    std::vector<fs::path> renderers;
    for (int i = 1; i < argc; ++i) renderers.push_back(fs::absolute(argv[i]));
    if (renderers.empty())
        renderers.push_back(fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "programs" /
                            "quorrix-render");
    for (const fs::path& renderer : renderers) {
        if (!fs::exists(renderer)) {
            std::fprintf(stderr, "build quorrix-render first (%s)\n", renderer.c_str());
            return 1;
        }
    }
    std::string pattern = (fs::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    const Size sizes[] = {{1280, 720}, {1920, 1080}};
    for (const Size& size : sizes) {
        if (!Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=" + size.name() + ":rate=30", "-frames:v", std::to_string(kFrames), "-c:v",
                            "libx264", "-pix_fmt", "yuv420p", (folder / ("clip-" + size.name() + ".mp4")).string()},
                 folder)) {
            fs::remove_all(folder);
            return 1;
        }
    }
    std::printf("%u cores; %d frames; medians of %d interleaved runs; the machine may be shared, so compare within "
                "a row\n",
                std::thread::hardware_concurrency(), kFrames, kRuns);
    // Per size, per renderer.
    std::vector<std::vector<RendererRun>> renders[2];
    std::vector<FfmpegRun> ffmpegs[2];
    for (int s = 0; s < 2; ++s) renders[s].resize(renderers.size());
    for (int run = 0; run < kRuns; ++run) {
        for (int s = 0; s < 2; ++s) {
            for (std::size_t r = 0; r < renderers.size(); ++r)
                renders[s][r].push_back(RunRenderer(renderers[r], folder, sizes[s]));
            ffmpegs[s].push_back(RunFfmpeg(folder, sizes[s]));
        }
    }
    int status = 0;
    for (int s = 0; s < 2; ++s) {
        std::vector<double> images, imagesAndVideo;
        for (const FfmpegRun& f : ffmpegs[s]) {
            images.push_back(f.images);
            imagesAndVideo.push_back(f.imagesAndVideo);
        }
        for (std::size_t r = 0; r < renderers.size(); ++r) {
            std::vector<double> toLast, whole, peakMb;
            for (const RendererRun& run : renders[s][r]) {
                toLast.push_back(run.toLastImage);
                whole.push_back(run.whole);
                peakMb.push_back(run.peakMb);
            }
            const std::string name = sizes[s].name() + " " + renderers[r].string();
            if (Median(toLast) <= 0 || Median(images) <= 0) {
                std::printf("%s: a run failed\n", name.c_str());
                status = 1;
                continue;
            }
            const double rendererRate = kFrames / Median(toLast);
            const double ffmpegRate = kFrames / Median(images);
            const double msPerImage = 1000.0 / rendererRate;
            std::printf("%s\n  images: renderer %.1f/s, ffmpeg alone %.1f/s: %.2fx ffmpeg\n", name.c_str(),
                        rendererRate, ffmpegRate, rendererRate / ffmpegRate);
            std::printf("  whole run with the video: renderer %.1f s, ffmpeg images + x264 %.1f s: %.2fx\n",
                        Median(whole), Median(imagesAndVideo), Median(imagesAndVideo) / Median(whole));
            std::printf("  per image: renderer %.1f ms, Blender Workbench %.0f ms: %.0fx faster\n", msPerImage,
                        kBlenderMsPerImage[s], kBlenderMsPerImage[s] / msPerImage);
            std::printf("  peak memory of the whole render, its video script included: %.0f MB\n", Median(peakMb));
        }
    }
    fs::remove_all(folder);
    return status;
}
