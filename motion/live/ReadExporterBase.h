#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "motion/ai/AIOutputReader.h"

namespace quorrix {

// A developer tool that writes a text file below the data folder once the reader has finished a full read.
class ReadExporterBase : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<AIOutputReader> reader;
    bool exportAfterScan = true;
    float actionDelay = 0.1f;
    std::string folderPath;
    std::string fileName = "Output";
    std::string extension = "txt";
    std::string output;

    virtual std::string FileName() const { return fileName; }
    // The export: empties `output` and runs the routine that fills and writes it.
    virtual void OnReadComplete();

    // "w, x, y, z" and "x, y, z", each number in its shortest decimal form with a decimal point.
    static std::string Format(float x, float y, float z, float w);
    static std::string Format(float x, float y, float z);

protected:
    void OnStart() override;
    // Waits for the end of the frame, then writes `output` to <data folder>/<folderPath>/<FileName>.<extension>.
    virtual engine::Routine OnReadComplete_Routine();
    // Writes `text` to `path`, replacing a file there; a failure is logged.
    static void WriteFile(const std::string& path, const std::string& text);
    std::string FolderPathBelowData() const;

private:
    engine::Routine ExportAfterDelay();
};

}  // namespace quorrix
