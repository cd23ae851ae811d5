#pragma once

#include "engine/scene/Transform.h"
#include "motion/live/ReadExporterBase.h"

namespace quorrix {

// Writes a report comparing the local rotations of a playback skeleton's end joints with the joints of the
// same name in an imported rig.
class EffectorTester : public ReadExporterBase {
public:
    engine::Ref<engine::Transform> fbxFile;
    engine::Ref<engine::Transform> aiSkeleton;

    // Builds and writes <data folder>/<folderPath>/<fileName>.txt at once.
    void OnReadComplete() override;
    // The report's text; entries pair by position and stop at the shorter list.
    std::string Report() const;
};

}  // namespace quorrix
