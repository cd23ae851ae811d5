#pragma once

#include "motion/live/ReadExporterBase.h"

namespace quorrix {

// Rewrites the reader's full read as the chunk stream the reader plays on the premises: one chunk per frame,
// each with every key's group of that frame.
class AIReformatter : public ReadExporterBase {
public:
    // Frames between two pauses of a frame, so that a long take does not stall the program.
    int breaker = 100;

    // The input's name, then "_" and `fileName` when there is one.
    std::string FileName() const override;

protected:
    engine::Routine OnReadComplete_Routine() override;
};

}  // namespace quorrix
