#include "motion/demo/DemoScan.h"

#include <functional>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/storage/AtomicFile.h"
#include "motion/demo/DemoMotion.h"
#include "motion/demo/DemoScanFbx.h"
#include "motion/demo/StickFigureVideo.h"

namespace quorrix {
namespace {

// Raise when the generated files change, so that older copies are replaced.
constexpr int kDemoScanVersion = 1;
// What this step wrote: its version and each file's size.
constexpr const char* kStampFile = "demo_scan.json";

// The stamp; an empty object when there is none (nothing here is ours yet). A stamp that cannot be read or is
// not of its form was written by this step all the same: it owns every file, to be remade.
nlohmann::json ReadStamp(const std::filesystem::path& file, const DemoScanFiles& files) {
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) return nlohmann::json::object();
    if (const auto bytes = engine::RegularFile::Read(file.string())) {
        nlohmann::json stamp = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (stamp.is_object() && stamp.value("files", nlohmann::json()).is_object()) return stamp;
    }
    nlohmann::json owned = {{"files", nlohmann::json::object()}};
    for (const auto* path : {&files.gen3Scan, &files.gen2Scan, &files.video})
        owned["files"][path->filename().string()] = nlohmann::json();
    return owned;
}

engine::Result<DemoMotion> MotionFor(RigType rigType, bool rootRelative) {
    auto description = SkeletonDescription::Load(SkeletonDescription::FileFor(rigType));
    if (!description) return engine::Fail(description.error());
    return DemoMotion::Make(std::move(*description), rootRelative);
}

// A motion made on first use and kept; Gen2 scans carry root-relative motion.
class LazyMotion {
public:
    LazyMotion(RigType rigType, bool rootRelative) : rigType_(rigType), rootRelative_(rootRelative) {}

    const engine::Result<DemoMotion>& Get() {
        if (!made_) made_.emplace(MotionFor(rigType_, rootRelative_));
        return *made_;
    }

private:
    RigType rigType_;
    bool rootRelative_;
    std::optional<engine::Result<DemoMotion>> made_;
};

engine::Status WriteFbx(const engine::Result<DemoMotion>& motion, const std::filesystem::path& path) {
    if (!motion) return engine::Fail(motion.error());
    auto bytes = ExportDemoScanFbx(*motion);
    if (!bytes) return engine::Fail(bytes.error());
    if (!engine::WriteFileAtomically(path, *bytes)) return engine::Fail("cannot write " + path.string());
    return {};
}

engine::Status WriteVideo(const engine::Result<DemoMotion>& motion, const std::filesystem::path& path) {
    if (!motion) return engine::Fail(motion.error());
    return WriteStickFigureVideo(*motion, path);
}

using Writer = std::function<engine::Status(const std::filesystem::path&)>;

// The files depend on nothing but this step's version: made into the cache when it lacks them, then copied.
engine::Status WriteThroughCache(const std::filesystem::path& path, const std::filesystem::path& cache,
                                 const Writer& write) {
    if (cache.empty()) return write(path);
    const std::filesystem::path cached = cache / path.filename();
    std::error_code error;
    if (!std::filesystem::is_regular_file(cached, error)) {
        std::filesystem::create_directories(cache, error);
        // A cache that cannot be written costs only the time.
        if (!write(cached)) return write(path);
    }
    const auto bytes = engine::RegularFile::Read(cached.string());
    if (!bytes) return write(path);
    if (!engine::WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes->data()), bytes->size()}))
        return engine::Fail("cannot write " + path.string());
    return {};
}

}  // namespace

DemoScanFiles DemoScanFilesIn(const std::filesystem::path& folder) {
    return {folder / "17_reconstructed.amc.fbx", folder / "287354.fbx", folder / "287354.mp4"};
}

engine::Result<DemoScanFiles> EnsureDemoScan(const std::filesystem::path& folder, const std::filesystem::path& cache) {
    const DemoScanFiles files = DemoScanFilesIn(folder);
    const nlohmann::json stamp = ReadStamp(folder / kStampFile, files);
    // A version of another type is another version: the files are remade.
    const nlohmann::json version = stamp.value("version", nlohmann::json());
    const bool current = version.is_number_integer() && version == kDemoScanVersion;
    const nlohmann::json& written = stamp.contains("files") ? stamp["files"] : nlohmann::json::object();

    // The motions are made only when a file needs them.
    LazyMotion gen3(RigType::Gen3, false);
    LazyMotion gen2(RigType::Gen2, true);
    const std::filesystem::path versionCache =
        cache.empty() ? cache : cache / ("demo_scan-" + std::to_string(kDemoScanVersion));
    const std::pair<std::filesystem::path, Writer> steps[] = {
        {files.gen3Scan, [&](const auto& path) { return WriteFbx(gen3.Get(), path); }},
        {files.gen2Scan, [&](const auto& path) { return WriteFbx(gen2.Get(), path); }},
        {files.video, [&](const auto& path) { return WriteVideo(gen3.Get(), path); }},
    };

    nlohmann::json made = {{"version", kDemoScanVersion}, {"files", nlohmann::json::object()}};
    std::string failure;
    bool changed = !current;
    for (const auto& [path, write] : steps) {
        const std::string name = path.filename().string();
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        const bool exists = !sizeError;
        const bool ours = written.contains(name);
        if (!failure.empty()) {
            // Left unreached, a file stays ours: kept when current, remade next time when not.
            if (ours) made["files"][name] = current ? written[name] : nlohmann::json();
            continue;
        }
        if (exists && ours && current && written[name] == size) {
            made["files"][name] = size;
            continue;
        }
        if (exists && !ours) {
            engine::Log::Info("Keeping " + path.string() + ": the demonstration scan did not write it");
            continue;
        }
        if (const engine::Status wrote = WriteThroughCache(path, versionCache, write); !wrote) failure = wrote.error();
        if (!failure.empty()) {
            // Whatever the failed write left there is ours to remake.
            if (std::filesystem::exists(path, sizeError)) made["files"][name] = nlohmann::json();
            continue;
        }
        made["files"][name] = std::filesystem::file_size(path, sizeError);
        changed = true;
        engine::Log::Info("Wrote the demonstration file " + path.string());
    }
    if (changed && !engine::WriteFileAtomically(folder / kStampFile, made.dump(2) + "\n") && failure.empty())
        failure = "cannot write " + (folder / kStampFile).string();
    if (!failure.empty()) {
        engine::Log::Error("The demonstration scan could not be made: " + failure);
        return engine::Fail(failure);
    }
    return files;
}

}  // namespace quorrix
