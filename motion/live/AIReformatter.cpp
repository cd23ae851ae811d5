#include "motion/live/AIReformatter.h"

namespace quorrix {

std::string AIReformatter::FileName() const {
    const std::string input = reader ? reader->InputName() : std::string();
    return fileName.empty() ? input : input + "_" + fileName;
}

engine::Routine AIReformatter::OnReadComplete_Routine() {
    if (breaker <= 0) breaker = 1;
    output = "{";
    // The lists as they are now: a read started during the pauses replaces the reader's, not these.
    const std::vector<std::shared_ptr<const BoneInfo>> bones =
        reader ? reader->bonesInfo() : std::vector<std::shared_ptr<const BoneInfo>>{};
    const int frames = bones.empty() ? 0 : reader->frameCount();
    for (int i = 0; i < frames; ++i) {
        bool first = true;
        for (const std::shared_ptr<const BoneInfo>& bone : bones) {
            // A key with fewer values than the first one has no group in the later chunks.
            if (static_cast<std::size_t>(i) >= bone->values().size()) continue;
            const BoneInfo::BoneValue& value = bone->values()[static_cast<std::size_t>(i)];
            const std::string group =
                bone->name.find("_t") != std::string::npos
                    ? Format(value.vector3.x, value.vector3.y, value.vector3.z)
                    : Format(value.quaternion.x, value.quaternion.y, value.quaternion.z, value.quaternion.w);
            if (!first) output += ", ";
            first = false;
            output += "\"" + bone->name + "\": [[" + group + "]]";
        }
        output += i + 1 < frames ? "|" : "}";
        if (i % breaker == 0) co_await engine::EndOfFrame{};
    }
    co_await ReadExporterBase::OnReadComplete_Routine();
}

}  // namespace quorrix
