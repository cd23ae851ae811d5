/*
 * Lays out small folders of files on disk and checks which of them FindClipPairs joins into takes.
 * A take needs a file of the same name, extension aside, under both input and reconstructed. The
 * result holds either the pairs or an error text, and one-sided takes are named in the log.
 */
#include "viewer/comparison/ClipPairFolder.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using quorrix::VisualiationTool::FindClipPairs;

class ClipPairFolderTest : public testing_support::EngineTest {
protected:
    // An output stream doesn't create missing directories, so the parent has to be made first. The
    // content is no real clip, so these tests rely on file names alone.
    void Touch(const std::filesystem::path& file) {
        std::filesystem::create_directories((folder.path() / file).parent_path());
        std::ofstream(folder.path() / file) << "clip";
    }
    testing_support::TempFolder folder;
};

TEST_F(ClipPairFolderTest, TakesPairByNameInNameOrderAndOneSidedTakesAreLeftOut) {
    // 02 is created before 01, and the two sides use different extensions, so neither creation
    // order nor file type may decide the pairing.
    for (const char* file : {"input/02.fbx", "input/01.fbx", "input/only_input.bvh", "reconstructed/01.bvh",
                             "reconstructed/02.glb", "reconstructed/only_reconstructed.fbx", "input/.hidden"})
        Touch(file);
    const auto pairs = FindClipPairs(folder.path());
    ASSERT_TRUE(pairs) << pairs.error();
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0].take, "01");
    EXPECT_EQ((*pairs)[0].input, folder.path() / "input/01.fbx");
    EXPECT_EQ((*pairs)[0].reconstructed, folder.path() / "reconstructed/01.bvh");
    EXPECT_EQ((*pairs)[1].take, "02");
    EXPECT_TRUE(Logged("only_input"));
    EXPECT_TRUE(Logged("only_reconstructed"));
}

TEST_F(ClipPairFolderTest, AFolderWithoutBothSidesOrWithoutACommonTakeFails) {
    EXPECT_FALSE(FindClipPairs(folder.path() / "missing"));
    // The folder is filled step by step: first one side only, then both sides without a shared
    // name. Each stage must fail with its own message.
    Touch("input/01.fbx");
    const auto noReconstructions = FindClipPairs(folder.path());
    ASSERT_FALSE(noReconstructions);
    EXPECT_NE(noReconstructions.error().find("reconstructed"), std::string::npos);
    Touch("reconstructed/02.fbx");
    const auto nothingInCommon = FindClipPairs(folder.path());
    ASSERT_FALSE(nothingInCommon);
    EXPECT_NE(nothingInCommon.error().find("both"), std::string::npos);
}

}  // namespace
