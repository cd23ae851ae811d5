/*
 * Turns a finished read into a text file. The reader's completion event starts a wait of
 * `actionDelay` seconds, after which the virtual OnReadComplete empties `output` and starts the
 * routine that writes it at the end of the frame. A subclass overrides these virtual steps to fill
 * `output` before the write.
 */
#include "motion/live/ReadExporterBase.h"

#include <charconv>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"

namespace quorrix {
namespace {

std::string Number(float value) {
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f becomes "0.1". It adds no terminator, hence the end pointer.
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::string ReadExporterBase::Format(float x, float y, float z, float w) {
    return Number(w) + ", " + Number(x) + ", " + Number(y) + ", " + Number(z);
}

std::string ReadExporterBase::Format(float x, float y, float z) {
    return Number(x) + ", " + Number(y) + ", " + Number(z);
}

void ReadExporterBase::OnStart() {
    if (!exportAfterScan || !reader) return;
    reader->OnReadComplete.Subscribe(*this, [this] { StartRoutine(ExportAfterDelay()); });
}

engine::Routine ReadExporterBase::ExportAfterDelay() {
    co_await engine::WaitSeconds(actionDelay);
    OnReadComplete();
}

void ReadExporterBase::OnReadComplete() {
    output.clear();
    StartRoutine(OnReadComplete_Routine());
}

std::string ReadExporterBase::FolderPathBelowData() const {
    return engine::AppFolders::PersistentData().string() + "/" + folderPath;
}

engine::Routine ReadExporterBase::OnReadComplete_Routine() {
    co_await engine::EndOfFrame{};
    WriteFile(FolderPathBelowData() + "/" + FileName() + "." + extension, output);
}

void ReadExporterBase::WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // late.
    out.close();
    if (!out) engine::Log::Error("The export could not be written to " + path);
}

}  // namespace quorrix
