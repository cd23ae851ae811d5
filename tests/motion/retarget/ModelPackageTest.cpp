/*
 * Covers character packages from the folder on disk to a character moving in the scene. Each test
 * gets its own temporary data folder, writes packages into it and reads them directly, through the
 * asset bundle loader or through a panel that lists one option per package. Choosing an option
 * places the character and notifies the panel's listeners. Malformed bundles have to be refused
 * with a reason, and the last test joins the whole chain to a real scan and measures how closely
 * the character follows it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiObject.h"
#include "motion/retarget/AssetBundle.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/LiveHumanoidReTargeting.h"
#include "motion/retarget/ModelPanel.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/Fidelity.h"
#include "tests/support/TempFolder.h"

namespace {

using quorrix::ModelMetadata;
using quorrix::ModelPackage;
using testing_support::StepFrames;

const std::filesystem::path kFixtures = QUORRIX_FIXTURES_DIR;

// Binary mode keeps the bytes of models unchanged. A file that cannot be opened yields an empty
// string rather than an error.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so it can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A real, decodable image; the tests look at its size and not at its pixels.
std::string PngBytes(int width, int height) {
    engine::Image image(width, height);
    const auto bytes = engine::ImageCodec::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

class ModelPackageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must be set before a panel is made, because the model manager derives its bundle folder
        // from this variable. The final 1 replaces a value that is already set.
        setenv("QUORRIX_DATA_DIR", data.path().c_str(), 1);
    }
    void TearDown() override {
        // The variable outlives a test, so it is removed here before the temporary folder it
        // points to goes away with the fixture.
        unsetenv("QUORRIX_DATA_DIR");
        EngineTest::TearDown();
    }

    // Has to agree with the folder the manager works out from the data directory, or packages
    // written here would not be listed.
    std::filesystem::path Packages() const { return data.path() / "bundles" / "models"; }

    // A package folder named like its bundle, with the files given (name -> bytes).
    std::filesystem::path WritePackage(const std::string& name,
                                       const std::vector<std::pair<std::string, std::string>>& files) const {
        const std::filesystem::path folder = Packages() / name;
        // Creates missing parent folders too, so the first package of a test needs no preparation.
        std::filesystem::create_directories(folder);
        for (const auto& [file, bytes] : files) WriteFile(folder / file, bytes);
        return folder;
    }

    std::filesystem::path WriteCharacterPackage(const std::string& name, const std::string& fixture) const {
        // A complete package has three files: the model, which carries the folder's name and no
        // extension, a thumbnail and the metadata. For "Casual" the JSON begins {"packageName":
        // "Casual".
        return WritePackage(name, {{name, FileText(kFixtures / fixture)},
                                   {name + ".png", PngBytes(64, 48)},
                                   {name + ".json", R"({"packageName": ")" + name + R"(", "creator": "Quaternius"})"}});
    }

    // A panel whose option template sits inactive under a list.
    quorrix::ModelPanel* MakePanel(quorrix::ModelManager* withManager) {
        engine::RectTransform& list = engine::NewUiObject("List");
        engine::RectTransform& templateRect = engine::NewUiObject("Option", &list.transform());
        templateRect.sizeDelta = {120.0f, 90.0f};
        auto* option = templateRect.sceneObject().AddComponent<quorrix::ModelOption>();
        option->thumbnail = templateRect.sceneObject().AddComponent<engine::RawImage>();
        // An inactive template is left out when ShownOptions searches the list, so the count
        // covers the copies made for packages and not the template itself.
        templateRect.sceneObject().SetActive(false);
        listObject = &list.sceneObject();
        auto* panelObject = engine::SceneObject::Create("Panel");
        // The panel fills its list when it becomes active, without waiting for a frame. It is
        // therefore kept inactive until the manager and the template are assigned; adding it to an
        // active object would start it without them.
        panelObject->SetActive(false);
        auto* panel = panelObject->AddComponent<quorrix::ModelPanel>();
        panel->manager = withManager;
        panel->basePrefab = option;
        panelObject->SetActive(true);
        return panel;
    }

    std::vector<quorrix::ModelOption*> ShownOptions() const {
        std::vector<quorrix::ModelOption*> shown;
        for (auto* option : listObject->GetComponentsInChildren<quorrix::ModelOption>()) shown.push_back(option);
        return shown;
    }

    testing_support::TempFolder data;
    quorrix::ModelManager manager;
    // Null until MakePanel has run, and ShownOptions dereferences it, so a panel has to be made
    // first.
    engine::SceneObject* listObject = nullptr;
};

TEST_F(ModelPackageTest, MetadataReadsFieldByField) {
    // Absent keys do not fail the read, and a key the metadata does not know is ignored.
    const auto only = ModelMetadata::FromJson(R"({"packageName": "Robot", "unknown": "x"})");
    ASSERT_TRUE(only);
    EXPECT_EQ(only->packageName, "Robot");
    EXPECT_EQ(only->creator, "");
    EXPECT_EQ(only->changeLog, "");
    EXPECT_FALSE(ModelMetadata::FromJson(""));
    EXPECT_TRUE(Logged("Tried to convert an empty or null json string to ModelMetadata"));
    // The closing brace is missing, so the text cannot be parsed as JSON.
    EXPECT_FALSE(ModelMetadata::FromJson("{\"packageName\": 3"));
    ModelMetadata full{"P", "1.0", "C", "https://c", "CC0", "https://l", "free", "https://a", "first"};
    const std::string json = full.ToJson(false);
    // In compact output the brace is at 0 and the quote at 1, so finding the key at 2 shows that
    // it comes first and that no space precedes it.
    EXPECT_EQ(json.find("packageName"), 2u);
    const auto back = ModelMetadata::FromJson(json);
    ASSERT_TRUE(back);
    // Comparing the whole indented text covers the fields in one step, and a lost or swapped value
    // would show up in it.
    EXPECT_EQ(back->ToJson(true), full.ToJson(true));
    EXPECT_NE(full.ToJson(true).find("\n    \"packageVersion\""), std::string::npos);
}

// `name` serves as folder name, expected bundle file name and test name. `complete` tells whether
// the folder holds exactly the needed files, and `metadata` whether its JSON could be read; the
// two are judged separately.
struct FolderCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    bool complete;
    bool metadata;
};

class PackageFolderTest : public ModelPackageTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PackageFolderTest, FolderReadsAsThePartSays) {
    const FolderCase& c = GetParam();
    ModelPackage package;
    package.SetPath(WritePackage(c.name, c.files).string());
    EXPECT_EQ(!package.BundlePath().empty(), c.complete);
    EXPECT_EQ(!package.OutputPath().empty(), c.complete);
    // The message must appear in the incomplete cases and be absent in the complete ones, so both
    // sides are compared as booleans.
    EXPECT_EQ(Logged("Path does not contain all bundle files"), !c.complete);
    EXPECT_EQ(package.metaData.has_value(), c.metadata);
    // An incomplete package has no bundle path or thumbnail to look at.
    if (!c.complete) return;
    EXPECT_EQ(std::filesystem::path(package.BundlePath()).filename(), c.name);
    ASSERT_NE(package.ThumbnailTexture(), nullptr);
    // Matches the 8 by 8 image in the folder, so the texture was decoded from the file.
    EXPECT_EQ(package.ThumbnailTexture()->width(), 8);
}

// "Extra" holds the three needed files and is still rejected for the fourth, while "Two" lacks the
// metadata file. "BadMeta" counts as complete although its JSON is malformed: the package stays
// usable without metadata. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, PackageFolderTest,
    ::testing::Values(
        FolderCase{"Complete",
                   {{"Complete", "x"}, {"a.png", PngBytes(8, 8)}, {"a.json", R"({"packageName":"A"})"}},
                   true,
                   true},
        FolderCase{"Extra",
                   {{"Extra", "x"}, {"a.png", PngBytes(8, 8)}, {"a.json", "{}"}, {"notes.txt", "hello"}},
                   false,
                   false},
        FolderCase{"Two", {{"Two", "x"}, {"a.png", PngBytes(8, 8)}}, false, false},
        FolderCase{"EmptyMeta", {{"EmptyMeta", "x"}, {"a.png", PngBytes(8, 8)}, {"a.json", ""}}, true, false},
        FolderCase{"BadMeta", {{"BadMeta", "x"}, {"a.png", PngBytes(8, 8)}, {"a.json", "{oops"}}, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModelPackageTest, PanelWithoutManagerShowsNothing) {
    // A valid package is on disk, so an empty list can be put down to the absent manager.
    WriteCharacterPackage("Casual", "quaternius/Male_Casual.fbx");
    MakePanel(nullptr);
    EXPECT_TRUE(Logged("Model Manager has not been set"));
    EXPECT_TRUE(ShownOptions().empty());
}

TEST_F(ModelPackageTest, PanelShowsEveryPackageAndPlacesTheChosenCharacter) {
    WriteCharacterPackage("Casual", "quaternius/Male_Casual.fbx");
    // One file is not enough for a package, yet the panel still lists it. Its option has an empty
    // bundle path, which is how the searches below tell the two apart without relying on their
    // order.
    WritePackage("Broken", {{"Broken", "x"}});
    auto* panel = MakePanel(&manager);
    EXPECT_EQ(quorrix::ModelManager::bundlePath, Packages().string());
    const auto shown = ShownOptions();
    ASSERT_EQ(shown.size(), 2u);
    const auto casual =
        std::find_if(shown.begin(), shown.end(), [](auto* o) { return !o->Package()->BundlePath().empty(); });
    ASSERT_NE(casual, shown.end());
    ASSERT_NE((*casual)->thumbnail, nullptr);
    EXPECT_EQ((*casual)->thumbnail->texture, (*casual)->Package()->ThumbnailTexture());
    // The copy must keep the size given to the template in MakePanel.
    EXPECT_EQ((*casual)->sceneObject().GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(120.0f, 90.0f));
    EXPECT_EQ((*casual)->Package()->metaData->creator, "Quaternius");

    // Choosing the same package again has to place a further character, so the bundle must remain
    // usable after its first use.
    for (int choice = 0; choice < 2; ++choice) {
        engine::SceneObject* character = testing_support::Expected(panel->SelectModel(**casual));
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->name(), "Casual");
        const auto* animator = character->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->isHuman());
    }
    // The option's own button places one more and tells the panel's listeners.
    std::vector<std::string> placed;
    // Subscribed after the two direct selections, so the vector records just the placement that
    // the button click causes.
    panel->OnModelPlaced.Subscribe([&](engine::SceneObject& character) { placed.push_back(character.name()); });
    (*casual)->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(placed, std::vector<std::string>{"Casual"});
    const auto broken =
        std::find_if(shown.begin(), shown.end(), [](auto* o) { return o->Package()->BundlePath().empty(); });
    EXPECT_FALSE(panel->SelectModel(**broken));
}

// `reason` is a piece of text that the error message must contain.
struct BundleCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

class HostileBundleTest : public ModelPackageTest, public ::testing::WithParamInterface<BundleCase> {};

// A binary glTF holding only its JSON chunk.
std::string Glb(const std::string& json) {
    // The chunks of a binary glTF must have a length divisible by four, and a JSON chunk is filled
    // up with spaces: 21 characters become 24.
    std::string padded = json;
    while (padded.size() % 4) padded += ' ';
    // Writes a 32-bit number with its lowest byte first, as the format demands: 20 becomes the
    // bytes 14 00 00 00 in hex.
    auto word = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                           static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24)};
    };
    // The total length counts the 12-byte file header (magic, version 2, length) and the 8-byte
    // chunk header (length, type), hence 20 plus the text. With 24 characters of JSON it is 44.
    return "glTF" + word(2) + word(static_cast<std::uint32_t>(20 + padded.size())) +
           word(static_cast<std::uint32_t>(padded.size())) + "JSON" + padded;
}

TEST_P(HostileBundleTest, IsRefusedAndPlacesNothing) {
    const BundleCase& c = GetParam();
    const std::filesystem::path bundle = WritePackage(c.name, {{c.name, c.bytes}}) / c.name;
    const auto loaded = quorrix::AssetBundle::LoadFromFile(bundle);
    std::string reason = loaded ? "" : loaded.error();
    // A bundle may be refused on loading or later, when it is instantiated. Either is accepted,
    // and the error from the stage that refused it is the one examined.
    if (loaded) {
        auto placed = (*loaded)->Instantiate(c.name);
        ASSERT_FALSE(placed) << c.name << " was placed";
        reason = placed.error();
    }
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
}

// "Climbing" and "Absolute" are well-formed containers whose URIs lead out of the bundle, by
// parent folders and by an absolute path. "Truncated" keeps the first 4000 bytes of a real model.
// "TruncatedHeader" passes its length of 8 explicitly, because a string built from the literal
// alone would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Bundles, HostileBundleTest,
    ::testing::Values(
        BundleCase{"Climbing",
                   Glb(R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../../../etc/passwd","byteLength":4}]})"),
                   "names a file outside itself"},
        BundleCase{"Absolute", Glb(R"({"asset":{"version":"2.0"},"images":[{"uri":"/etc/hostname"}]})"),
                   "names a file outside itself"},
        BundleCase{"Truncated", FileText(kFixtures / "khronos-gltf-samples/CesiumMan.glb").substr(0, 4000), ""},
        BundleCase{"TruncatedHeader", std::string("glTF\x02\0\0\0", 8), "truncated"},
        BundleCase{"Text", "#!/bin/sh\necho hello\n", "neither a binary glTF nor an FBX model"},
        BundleCase{"Empty", "", "neither a binary glTF nor an FBX model"}),
    [](const auto& param) { return std::string(param.param.name); });

// The whole road: a package listed from its folder, its character placed, and a real scan clip played on it
// through the single-target retargeter.
TEST_F(ModelPackageTest, PackagedCharacterPlaysAScanThroughTheSingleTargetRetargeter) {
    const std::string scan = (kFixtures / "isaacgymenvs-cmu/01_01_cmu.fbx").string();
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    quorrix::AssetLoaderExtended loader;
    // The same scan is loaded twice so that both trees have the same nodes, which the pose copy
    // requires. This one plays the clip; the second receives an avatar and becomes the humanoid
    // copy.
    engine::SceneObject* legacy = testing_support::Expected(loader.LoadFromFile(scan, "", &options));
    engine::SceneObject* humanoid = testing_support::Expected(loader.LoadFromFile(scan, "", &options));
    ASSERT_TRUE(legacy && humanoid);
    // The scan brings no avatar of its own, so the bones are guessed from the hierarchy and the
    // avatar is built from that mapping.
    auto avatar = engine::AvatarBuilder::BuildHumanAvatar(humanoid->transform(),
                                                          engine::HumanBoneMapper::Guess(humanoid->transform()));
    ASSERT_TRUE(avatar) << avatar.error();
    humanoid->AddComponent<engine::Animator>()->avatar = *avatar;
    auto* retargeter = engine::SceneObject::Create("Retargeting")->AddComponent<quorrix::LiveHumanoidReTargeting>();
    retargeter->sourceHumanoidCharacter = humanoid;
    retargeter->SetSourceLegacyCharacter(legacy);

    // The option's button places the character, which the panel hands to the retargeter.
    WriteCharacterPackage("Casual", "quaternius/Male_Casual.fbx");
    auto* panel = MakePanel(&manager);
    panel->OnModelPlaced.Subscribe(
        [&](engine::SceneObject& placed) { retargeter->SetDestinationHumanoidCharacter(&placed); });
    ASSERT_EQ(ShownOptions().size(), 1u);
    ShownOptions().front()->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    // The click runs the whole chain before it returns, so the destination can be read without
    // stepping a frame.
    engine::SceneObject* character = retargeter->DestinationHumanoidCharacter();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(retargeter->DestinationHandler(), nullptr);

    // Compares the legacy skeleton with the placed character directly, leaving out the humanoid
    // copy between them, so errors of both stages count. It is created before the clip starts to
    // move the skeleton.
    auto meter = testing_support::FidelityMeter::Create(
        legacy->transform(), *testing_support::KnownBodyMap("isaacgymenvs-cmu/01_01_cmu.fbx"), character->transform(),
        *testing_support::KnownBodyMap("quaternius/Male_Casual.fbx"));
    ASSERT_TRUE(meter) << meter.error();
    auto* animation = legacy->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->Play());
    // 240 frames of 1/30 s cover 8 seconds. The meter samples after the step, when the clip and
    // the retargeting have both been applied for that frame.
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1, 1.0 / 30.0);
        meter->AddFrame();
    }
    const auto report = meter->Report();
    EXPECT_EQ(report.frames, 240);
    // A bound on the mean, so single frames may stray further.
    EXPECT_LE(report.meanDegrees, 10.0);
    // This error ends a pass without moving the destination, so it must not have occurred while
    // the clip played.
    EXPECT_FALSE(Logged("Transform hierarchy is not equal"));
}

}  // namespace
