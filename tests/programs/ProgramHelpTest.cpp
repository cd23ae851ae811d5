#include "engine/os/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Program(const std::string& name) { return std::string(QUORRIX_BINARY_DIR) + "/programs/" + name; }

TEST(ProgramHelpTest, EveryProgramExplainsItsOptionsAndRefusesUnknownOnes) {
    for (const char* name : {"quorrix-viewer", "quorrix-app", "quorrix-render"}) {
        const engine::ProcessResult help =
            engine::ProcessLauncher::Run(Program(name), {"--help"}, std::filesystem::temp_directory_path());
        EXPECT_TRUE(help.succeeded()) << name << ": " << help.error;
        EXPECT_NE(help.outputTail.find(std::string("Usage: ") + name), std::string::npos) << help.outputTail;
    }
    for (const char* name : {"quorrix-viewer", "quorrix-app"}) {
        const engine::ProcessResult wrong =
            engine::ProcessLauncher::Run(Program(name), {"--no-such-option"}, std::filesystem::temp_directory_path());
        EXPECT_TRUE(wrong.started);
        EXPECT_EQ(wrong.exitStatus, 2) << name;
        EXPECT_NE(wrong.outputTail.find("--no-such-option"), std::string::npos) << wrong.outputTail;
    }
}

}  // namespace
