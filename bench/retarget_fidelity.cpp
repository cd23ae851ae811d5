// Moves a clip onto a character frame by frame through the humanoid pose and grades it with the test's own
// joint table, not the retargeter's mapping: every body segment's direction in a body frame built from the
// joints, the hips' path and the feet on the floor.
//   retarget_fidelity <clip file> <character file> [--clip-map FILE.json] [--character-map FILE.json]
//                     [--dump FILE]
// --dump writes every node's world position on every frame: frame,source|target,node name,x,y,z
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"
#include "tests/support/Fidelity.h"

namespace {

using testing_support::BodyMap;

engine::Result<BodyMap> MapFor(const std::string& file, const std::string& json) {
    if (!json.empty()) return testing_support::ReadBodyMap(json);
    if (const BodyMap* known = testing_support::KnownBodyMap(file)) return *known;
    return engine::Fail("no joint table for " + file + "; give one with a JSON map");
}

void Dump(std::ofstream& out, int frame, const char* side, const engine::Transform& node) {
    const glm::vec3 p = node.position();
    out << frame << ',' << side << ',' << node.name() << ',' << p.x << ',' << p.y << ',' << p.z << '\n';
    for (const engine::Transform* child : node.children()) Dump(out, frame, side, *child);
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s <clip file> <character file> [--clip-map FILE.json] [--character-map FILE.json] "
                 "[--dump FILE]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string clipMap, characterMap, dump;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = arg == "--clip-map" ? &clipMap : arg == "--character-map" ? &characterMap
                             : arg == "--dump"   ? &dump
                                                 : nullptr;
        if (value && i + 1 < argc)
            *value = argv[++i];
        else if (!value && !arg.starts_with("--"))
            files.push_back(arg);
        else
            return Usage(argv[0]);
    }
    if (files.size() != 2) return Usage(argv[0]);
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);

    testing_support::Transfer transfer;
    transfer.clipFile = files[0];
    transfer.characterFile = files[1];
    auto fromMap = MapFor(files[0], clipMap);
    auto toMap = MapFor(files[1], characterMap);
    if (!fromMap || !toMap) {
        std::fprintf(stderr, "%s\n", (fromMap ? toMap.error() : fromMap.error()).c_str());
        return 1;
    }
    transfer.clipMap = *fromMap;
    transfer.characterMap = *toMap;
    std::ofstream out;
    if (!dump.empty()) {
        out.open(dump);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", dump.c_str());
            return 1;
        }
        transfer.onFrame = [&](int frame, const engine::Transform& clip, const engine::Transform& character) {
            Dump(out, frame, "source", clip);
            Dump(out, frame, "target", character);
        };
    }
    const auto report = testing_support::MeasureTransfer(transfer);
    if (!report) {
        std::fprintf(stderr, "%s\n", report.error().c_str());
        return 1;
    }
    std::printf("%s onto %s\n%s\n", files[0].c_str(), files[1].c_str(), report->Summary().c_str());
    for (const auto& segment : report->segments)
        std::printf("  %-16s mean %6.2f  worst %6.2f (frame %d)%s\n", segment.name.c_str(), segment.mean(),
                    segment.worst, segment.worstFrame, segment.measured == report->frames ? "" : "  NOT MEASURED");
    return report->missing.empty() ? 0 : 1;
}
