/*
 * Runs the built programs as child processes and checks how they end when asked for help or given
 * something they cannot use. Each run is judged by its exit status and by the text at the end of
 * its output: 0 goes with the help, 2 with refused options and 1 with input that turns out to be
 * unusable.
 */
#include "engine/os/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Program(const std::string& name) { return std::string(QUORRIX_BINARY_DIR) + "/programs/" + name; }

TEST(ProgramHelpTest, EveryProgramExplainsItsOptionsAndRefusesUnknownOnes) {
    for (const char* name : {"quorrix-viewer", "quorrix-app", "quorrix-render", "quorrix-compare", "quorrix-ai-output"}) {
        const auto run =
            engine::ProcessLauncher::Run(Program(name), {"--help"}, std::filesystem::temp_directory_path());
        // An empty result means that the program could not be run at all; its exit status is
        // looked at only after this.
        ASSERT_TRUE(run) << name << ": " << run.error();
        const engine::ProcessResult& help = *run;
        EXPECT_TRUE(help.succeeded()) << name;
        EXPECT_NE(help.outputTail.find(std::string("Usage: ") + name), std::string::npos) << help.outputTail;
    }
    for (const char* name : {"quorrix-viewer", "quorrix-app", "quorrix-compare", "quorrix-ai-output"}) {
        const auto run =
            engine::ProcessLauncher::Run(Program(name), {"--no-such-option"}, std::filesystem::temp_directory_path());
        ASSERT_TRUE(run) << name << ": " << run.error();
        const engine::ProcessResult& wrong = *run;
        EXPECT_EQ(wrong.exitStatus, 2) << name;
        EXPECT_NE(wrong.outputTail.find("--no-such-option"), std::string::npos) << wrong.outputTail;
    }
}

TEST(ProgramHelpTest, TheAppRefusesAScanIdThatIsNoWholeNumberAboveZero) {
    // Zero, a negative number, no number, a number with a letter behind it, which a parser
    // stopping at the first non-digit would take as 12, and one too large for 32 bits.
    for (const char* id : {"0", "-3", "abc", "12x", "99999999999"}) {
        const auto run =
            engine::ProcessLauncher::Run(Program("quorrix-app"), {"--open-scan", id}, std::filesystem::temp_directory_path());
        ASSERT_TRUE(run) << run.error();
        EXPECT_EQ(run->exitStatus, 2) << id;
        EXPECT_NE(run->outputTail.find("--open-scan needs a whole number above 0"), std::string::npos) << run->outputTail;
    }
}

TEST(ProgramHelpTest, TheAppSendsTheComparisonFlavoursToTheirOwnProgram) {
    const auto run = engine::ProcessLauncher::Run(
        Program("quorrix-app"), {"--deploy-target", "VisualizationToolStandaloneDesktopAppForInvestors"},
        std::filesystem::temp_directory_path());
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exitStatus, 2);
    // The refusal has to name the full command to use instead, option included.
    EXPECT_NE(run->outputTail.find("quorrix-compare --deploy-target VisualizationToolStandaloneDesktopAppForInvestors"),
              std::string::npos)
        << run->outputTail;
}

TEST(ProgramHelpTest, TheComparisonToolRefusesAFolderWithoutTakes) {
    // A folder that exists, so the refusal is about the takes and not about a missing path.
    const std::filesystem::path noTakes = std::filesystem::temp_directory_path();
    const auto run = engine::ProcessLauncher::Run(Program("quorrix-compare"), {noTakes.string()}, noTakes);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exitStatus, 1);
    EXPECT_NE(run->outputTail.find("Nothing to compare"), std::string::npos) << run->outputTail;
}

TEST(ProgramHelpTest, TheAIOutputWriterSaysWhyAClipCannotBecomeAText) {
    const std::string fixtures = QUORRIX_FIXTURES_DIR;
    // The three clips fail for different reasons: a skeleton without the needed bone, a character
    // without animation, and a file that does not exist.
    const struct {
        std::string clip;
        const char* why;
    } cases[] = {
        {fixtures + "/khronos-gltf-samples/CesiumMan.glb", "has no bone Hips"},
        {fixtures + "/ufbx/maya_character_7500_ascii.fbx", "holds no animation"},
        {fixtures + "/no-such-clip.fbx", "Cannot read the clip"},
    };
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "quorrix-ai-output-refused.json";
    for (const auto& refused : cases) {
        const auto run = engine::ProcessLauncher::Run(Program("quorrix-ai-output"), {refused.clip, out.string()},
                                                      std::filesystem::temp_directory_path());
        ASSERT_TRUE(run) << run.error();
        EXPECT_EQ(run->exitStatus, 1) << refused.clip;
        EXPECT_NE(run->outputTail.find(refused.why), std::string::npos) << run->outputTail;
        // The cases share one output path, so a file written by any of them would show here. A
        // refusal must leave nothing behind that could pass for a result.
        EXPECT_FALSE(std::filesystem::exists(out)) << refused.clip;
    }
}

}  // namespace
