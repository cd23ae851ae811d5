/*
 * Checks how the renderer's command line becomes its parameters. Each test passes a whole argument
 * list, program name included, through a scan that yields name and value pairs, then applies the
 * pairs one by one to a fresh set of defaults. Matching is exact, and an option takes whatever
 * argument follows it as its value.
 */
#include "renderer/CommandParams.h"

#include <gtest/gtest.h>

namespace {

using quorrix::CommandParams;

// Pairs are applied in the order of the scan, and a field that no pair names keeps its default.
CommandParams Parse(const std::vector<std::string>& arguments) {
    CommandParams params;
    for (const auto& option : CommandParams::Scan(arguments)) params.Apply(option);
    return params;
}

TEST(CommandParamsTest, DefaultsWithoutOptions) {
    const CommandParams params = Parse({"quorrix-render"});
    EXPECT_EQ(params.sceneId, "283974");
    EXPECT_EQ(params.saveFilePath, "files/");
    EXPECT_EQ(params.saveFileName, "render.mp4");
    EXPECT_FALSE(params.turnBackgoundOff);
}

TEST(CommandParamsTest, SceneIdAndBackgroundFlag) {
    struct Case {
        std::string value;
        bool off;
    };
    // Only these two spellings of true switch the background off; other values leave the flag
    // false without an error.
    for (const Case& c : {Case{"True", true}, Case{"true", true}, Case{"TRUE", false}, Case{"1", false},
                          Case{"yes", false}}) {
        const CommandParams params = Parse({"quorrix-render", "-sceneId", "12", "-bgOff", c.value});
        EXPECT_EQ(params.sceneId, "12");
        EXPECT_EQ(params.turnBackgoundOff, c.off) << c.value;
    }
}

TEST(CommandParamsTest, AnOptionInLastPlaceIsIgnoredAndTheOthersApply) {
    // Nothing follows -meshName, so it forms no pair and its field stays empty, while the complete
    // pair before it still counts.
    const CommandParams params = Parse({"quorrix-render", "-saveFileName", "out.mp4", "-meshName"});
    EXPECT_EQ(params.saveFileName, "out.mp4");
    EXPECT_EQ(params.meshName, "");
}

TEST(CommandParamsTest, AValueIsExaminedAsAnOptionNameToo) {
    // The scan moves on by one argument, not by two: -bgOff is first the value of -sceneId and
    // then a name of its own with the value True.
    const auto options = CommandParams::Scan({"quorrix-render", "-sceneId", "-bgOff", "True"});
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].name, "-sceneId");
    EXPECT_EQ(options[0].value, "-bgOff");
    EXPECT_EQ(options[1].name, "-bgOff");
    EXPECT_EQ(options[1].value, "True");
    const CommandParams params = Parse({"quorrix-render", "-sceneId", "-bgOff", "True"});
    EXPECT_EQ(params.sceneId, "-bgOff");
    EXPECT_TRUE(params.turnBackgoundOff);
}

TEST(CommandParamsTest, NamesMatchExactlyAndTheProgramNameIsSkipped) {
    // The first -sceneId stands where the program name belongs and is skipped. The others differ
    // in case or in dashes, so the default id remains.
    const CommandParams params =
        Parse({"-sceneId", "1", "-sceneid", "2", "sceneId", "3", "-SCENEID", "4", "--sceneId", "5"});
    EXPECT_EQ(params.sceneId, "283974");
}

TEST(CommandParamsTest, EveryOptionReachesItsField) {
    // Every value is different, so an option that landed in the wrong field would show.
    const CommandParams params = Parse({"r",
                                        "-meshName", "Mesh",     "-s3videobucket", "vb",  "-s3region",    "eu",
                                        "-s3fbxbucket", "fb",    "-s3acceskey", "ak",     "-s3secretkey", "sk",
                                        "-wpapi", "https://wp",  "-qrxapi", "https://q",  "-qrxapikey",   "qk",
                                        "-fbxPath", "a.fbx",     "-videoPath", "v.mp4",   "-saveFilePath", "/out",
                                        "-saveFileName", "x.mp4"});
    EXPECT_EQ(params.meshName, "Mesh");
    EXPECT_EQ(params.s3VideoBucket, "vb");
    EXPECT_EQ(params.s3Region, "eu");
    EXPECT_EQ(params.s3FBXBucket, "fb");
    EXPECT_EQ(params.s3accesKey, "ak");
    EXPECT_EQ(params.s3secretKey, "sk");
    EXPECT_EQ(params.wpApi, "https://wp");
    EXPECT_EQ(params.qrxApi, "https://q");
    EXPECT_EQ(params.qrxApiKey, "qk");
    EXPECT_EQ(params.fbxPath, "a.fbx");
    EXPECT_EQ(params.videoPath, "v.mp4");
    EXPECT_EQ(params.saveFilePath, "/out");
    EXPECT_EQ(params.saveFileName, "x.mp4");
    EXPECT_TRUE(CommandParams::IsSecretOption("-s3acceskey"));
    EXPECT_TRUE(CommandParams::IsSecretOption("-s3secretkey"));
    EXPECT_TRUE(CommandParams::IsSecretOption("-qrxapikey"));
    // -qrxapi is the beginning of the secret -qrxapikey, so a check by prefix would fail here.
    EXPECT_FALSE(CommandParams::IsSecretOption("-qrxapi"));
}

}  // namespace
