#include "motion/demo/DemoScan.h"

#include <functional>
#include <fstream>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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

nlohmann::json ReadStamp(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    nlohmann::json stamp = nlohmann::json::parse(in, nullptr, false);
    if (!stamp.is_object() || !stamp.value("files", nlohmann::json()).is_object()) return nlohmann::json::object();
    return stamp;
}

DemoMotion MotionFor(RigType rigType, bool rootRelative) {
    std::string error;
    auto description = SkeletonDescription::Load(SkeletonDescription::FileFor(rigType), &error);
    if (!description) throw std::runtime_error(error);
    return DemoMotion(std::move(*description), rootRelative);
}

}  // namespace

std::optional<DemoScanFiles> EnsureDemoScan(const std::filesystem::path& folder, std::string* error) {
    const DemoScanFiles files{folder / "17_reconstructed.amc.fbx", folder / "287354.fbx", folder / "287354.mp4"};
    const nlohmann::json stamp = ReadStamp(folder / kStampFile);
    const bool current = stamp.value("version", 0) == kDemoScanVersion;
    const nlohmann::json& written = stamp.contains("files") ? stamp["files"] : nlohmann::json::object();

    // The motions are made only when a file needs them; Gen2 scans carry root-relative motion.
    std::unique_ptr<DemoMotion> gen3, gen2;
    auto gen3Motion = [&]() -> const DemoMotion& {
        if (!gen3) gen3 = std::make_unique<DemoMotion>(MotionFor(RigType::Gen3, false));
        return *gen3;
    };
    auto gen2Motion = [&]() -> const DemoMotion& {
        if (!gen2) gen2 = std::make_unique<DemoMotion>(MotionFor(RigType::Gen2, true));
        return *gen2;
    };
    auto writeFbx = [](const DemoMotion& motion, const std::filesystem::path& path, std::string& why) {
        auto bytes = ExportDemoScanFbx(motion, &why);
        if (bytes && !engine::WriteFileAtomically(path, *bytes)) why = "cannot write " + path.string();
        return bytes && why.empty();
    };
    using Writer = std::function<bool(const std::filesystem::path&, std::string&)>;
    const std::pair<std::filesystem::path, Writer> steps[] = {
        {files.gen3Scan, [&](const auto& path, std::string& why) { return writeFbx(gen3Motion(), path, why); }},
        {files.gen2Scan, [&](const auto& path, std::string& why) { return writeFbx(gen2Motion(), path, why); }},
        {files.video, [&](const auto& path, std::string& why) { return WriteStickFigureVideo(gen3Motion(), path, &why); }},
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
        std::string why;
        try {
            if (!write(path, why)) failure = why;
        } catch (const std::exception& e) {
            failure = e.what();
        }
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
        if (error) *error = failure;
        return std::nullopt;
    }
    return files;
}

}  // namespace quorrix
