/*
 * Imports model fixtures in FBX, BVH, glTF and COLLADA and checks the scene objects, clips, skins,
 * blend shapes and error messages that come out. Node placements are compared with what Assimp
 * computes for the same file, mirrored in X because the engine's world is left-handed; most other
 * checks use counts and names known from the fixtures. AssetLoader builds the objects, while
 * ParsedModel is called directly where a file must be refused before anything is built. The
 * helpers at the top walk the built hierarchy, set up clip-only options and convert Assimp's
 * matrices.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/import/AssetLoader.h"
#include "engine/import/AssetUnloader.h"
#include "engine/import/ParsedModel.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRigs.h"

namespace {

// The slash is added here, so names are relative to the fixture folder and start without one.
std::string Fixture(const std::string& name) { return std::string(QUORRIX_FIXTURES_DIR) + "/" + name; }

// A file that cannot be opened gives an empty vector rather than an error, so a caller that needs
// content has to check the size. Binary mode keeps the bytes free of newline translation.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Depth first, each parent before its children; the starting node itself is left out. The pointers
// are borrowed from the scene and hold only while its objects live.
void CollectBelow(const engine::Transform& node, std::vector<const engine::Transform*>& out) {
    for (const engine::Transform* child : node.children()) {
        out.push_back(child);
        CollectBelow(*child, out);
    }
}

// The root object that the loader makes is not counted, so the sizes checked in the tests are
// those of the nodes below it.
std::vector<const engine::Transform*> NodesBelow(const engine::SceneObject& root) {
    std::vector<const engine::Transform*> nodes;
    CollectBelow(root.transform(), nodes);
    return nodes;
}

// Options for tests that look only at nodes and clips: the clips land on an Animation component,
// which can be sampled at a chosen time, and no meshes or materials are built. Loop is set so that
// a test can see the wrap mode arrive on the state.
engine::ModelImporterOptions LegacyClips() {
    engine::ModelImporterOptions options;
    options.useLegacyAnimations = true;
    options.animationWrapMode = engine::AnimationWrapMode::Loop;
    options.importMeshes = false;
    options.importMaterials = false;
    return options;
}

// A node's world matrix as Assimp computes it, right-handed.
glm::mat4 AssimpWorld(const aiScene& scene, const std::string& name) {
    // Starts as the identity, which is also what comes back when no node has the name, as the loop
    // then never runs. Each parent is multiplied on from the left, so a node C under B under A
    // gives A * B * C, the scene root's own transform included.
    aiMatrix4x4 m;
    for (const aiNode* n = scene.mRootNode->FindNode(name.c_str()); n; n = n->mParent) m = n->mTransformation * m;
    glm::mat4 out;
    // Assimp indexes a matrix by row first, glm by column first, so the indices swap: the X
    // translation at m[0][3] ends up in out[3][0].
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) out[col][row] = m[static_cast<unsigned>(row)][static_cast<unsigned>(col)];
    return out;
}

// The same placement in our world: X mirrored on both sides.
glm::mat4 Mirrored(glm::mat4 m) {
    // The mirror is its own inverse, so applying it on both sides changes the basis and leaves no
    // reflection in the matrix. A translation of (2, 3, 4) becomes (-2, 3, 4), and a turn of 30
    // degrees about Y becomes one of -30; on one side only, the determinant would change sign.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    return mirror * m * mirror;
}

// Compares column by column with a tolerance that grows with the expected column: one of length 99
// may be off by 0.1, one near zero by 0.001. Large translations are thus not held to a precision
// that floats lose along a chain of nodes.
void ExpectNear(const glm::mat4& actual, const glm::mat4& expected, const std::string& what) {
    for (int col = 0; col < 4; ++col)
        EXPECT_LT(glm::length(actual[col] - expected[col]), 1e-3f * (1.0f + glm::length(expected[col]))) << what;
}

// Adds nothing to its base, but gives these tests their own suite name; Logged() is inherited from
// it.
class AssetLoaderTest : public testing_support::EngineTest {};

// Checks hierarchy, clip and motion on one file: the object takes the file's name without its
// extension, and the file's own top node stays as a separate child below it.
TEST_F(AssetLoaderTest, CmuScanKeepsTheFilesNodesAndItsClip) {
    engine::AssetLoader loader;
    const auto options = LegacyClips();
    engine::SceneObject* root =
        testing_support::Expected(loader.LoadFromFile(Fixture("isaacgymenvs-cmu/01_01_cmu.fbx"), "", &options));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "01_01_cmu");

    const auto nodes = NodesBelow(*root);
    // The "01_01" node and the 38 nodes beneath it.
    EXPECT_EQ(nodes.size(), 39u);
    ASSERT_EQ(root->transform().childCount(), 1u);
    engine::Transform* armature = root->transform().GetChild(0);
    EXPECT_EQ(armature->name(), "01_01");
    engine::Transform* hips = armature->Find("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->childCount(), 3u);
    for (const char* name : {"LHipJoint", "LeftUpLeg", "LeftToeBase", "LowerBack", "Spine1", "Neck1", "Head",
                             "LeftForeArm", "RThumb", "LeftHandIndex1"})
        EXPECT_NE(root->transform().FindDeep(name), nullptr) << name;

    auto* animation = root->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetClipCount(), 1);
    engine::AnimationState* state = animation->states()[0];
    // At 120 frames a second, 22.925 seconds is 2751 frame steps, so the last key sits at frame
    // 2751.
    EXPECT_NEAR(state->length(), 22.925f, 1e-3f);
    EXPECT_NEAR(state->clip()->frameRate, 120.0f, 1e-3f);
    EXPECT_EQ(state->wrapMode, engine::AnimationWrapMode::Loop);

    engine::Transform* forearm = root->transform().FindDeep("LeftForeArm");
    // Sample() poses the nodes at the state's time at once, without a frame being stepped, so the
    // test picks the moments itself.
    state->time = 1.0f;
    animation->Play(state->name());
    animation->Sample();
    const glm::quat early = forearm->localRotation();
    state->time = 12.0f;
    animation->Sample();
    // The inverse of the first rotation times the second is the turn between the two poses. A clip
    // that did not reach the forearm would leave it at 0 degrees.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(early) * forearm->localRotation())), 5.0f);
}

// Both files hold the same take in the same units once the FBX's centimetres are scaled. Their first keys
// differ (by about 4% of the body height at the feet), so the comparison starts at frame 1.
TEST_F(AssetLoaderTest, CmuFbxAndBvhGiveTheSameJointPositions) {
    engine::AssetLoader loader;
    const auto options = LegacyClips();
    engine::SceneObject* fbx =
        testing_support::Expected(loader.LoadFromFile(Fixture("isaacgymenvs-cmu/01_01_cmu.fbx"), "", &options));
    engine::SceneObject* bvh =
        testing_support::Expected(loader.LoadFromFile(Fixture("assimp-bvh/01_01.bvh"), "", &options));
    ASSERT_NE(fbx, nullptr);
    ASSERT_NE(bvh, nullptr);
    // One fewer than the 39 below the FBX's root, where the "01_01" node sits above the hips.
    EXPECT_EQ(NodesBelow(*bvh).size(), 38u);
    auto* fbxClip = fbx->GetComponent<engine::Animation>()->states()[0];
    auto* bvhClip = bvh->GetComponent<engine::Animation>()->states()[0];
    EXPECT_NEAR(bvhClip->length(), 22.925f, 0.01f);

    const std::vector<std::string> joints = {"Hips", "LeftUpLeg", "LeftLeg",     "LeftFoot", "RightFoot", "Spine1",
                                             "Head", "LeftArm",   "LeftForeArm", "LeftHand", "RightHand"};
    // A frame at the start, one in between and the last: 2751 / 120 is 22.925 seconds, the end of
    // the clip.
    for (int frame : {1, 1000, 2751}) {
        for (auto* state : {fbxClip, bvhClip}) state->time = static_cast<float>(frame) / 120.0f;
        // The clip poses the hierarchy directly, so neither animation has to be playing and both
        // are read at exactly the same time.
        fbxClip->clip()->SampleAnimation(fbx->transform(), fbxClip->time);
        bvhClip->clip()->SampleAnimation(bvh->transform(), bvhClip->time);
        // The distance from head to left foot in this very pose, measured anew for each frame. It
        // turns the tolerance below into one percent of the figure, whatever units the files use.
        const float height = glm::length(fbx->transform().FindDeep("Head")->position() -
                                         fbx->transform().FindDeep("LeftFoot")->position());
        for (const std::string& joint : joints) {
            const glm::vec3 a = fbx->transform().FindDeep(joint)->position();
            const glm::vec3 b = bvh->transform().FindDeep(joint)->position();
            EXPECT_LT(glm::length(a - b), 0.01f * height) << joint << " at frame " << frame;
        }
    }
}

// Runs each character through the default options and compares every bone with Assimp's own
// reading of the same file.
TEST_F(AssetLoaderTest, SkinnedCharactersComeWithBonesMaterialsAndClips) {
    struct Case {
        const char* file;
        // The largest bone count of any one renderer, not the sum over the character's meshes.
        std::size_t bones;
        int clips;
        // True if at least one renderer's material has a main texture.
        bool textured;
        // Turns on the bind pose check, which holds only if the file's rest pose equals the pose
        // the mesh was bound in.
        bool restIsBind;
    };
    for (const Case& c : {Case{"quaternius/Male_Casual.fbx", 31, 11, false, false},
                          Case{"khronos-gltf-samples/CesiumMan.glb", 19, 1, true, true},
                          Case{"godot-demo-projects/mannequiny.glb", 45, 10, false, false},
                          Case{"ufbx/maya_kenney_character_7700_binary.fbx", 45, 1, false, false}}) {
        // The reference reading. The importer owns the scene it returns, so it has to outlive
        // every use of the pointer. Global scaling applies the file's unit scale, without which an
        // FBX in centimetres would not match the loaded placements.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(Fixture(c.file), aiProcess_GlobalScale);
        ASSERT_NE(scene, nullptr);
        engine::AssetLoader loader;
        std::vector<std::string> clipNames;
        // Subscribed before the load, because the clips are announced while it runs.
        loader.clipCreated.Subscribe(
            [&](int, const std::shared_ptr<engine::AnimationClip>& clip) { clipNames.push_back(clip->name); });
        engine::SceneObject* root = testing_support::Expected(loader.LoadFromFile(Fixture(c.file), "", nullptr));
        ASSERT_NE(root, nullptr) << c.file;
        std::size_t most = 0;
        bool textured = false;
        for (auto* renderer : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
            const glm::mat4 meshToWorld = renderer->transform().LocalToWorld();
            for (std::size_t b = 0; b < renderer->bones.size(); ++b) {
                ASSERT_TRUE(renderer->bones[b]) << c.file;
                const glm::mat4 placed = renderer->bones[b]->LocalToWorld();
                // Bones are matched by name, and AssimpWorld takes the first node that has it, so
                // this relies on the bone names being unique in the file.
                ExpectNear(placed, Mirrored(AssimpWorld(*scene, renderer->bones[b]->name())), c.file);
                // Where the file's rest pose is its bind pose, bone placement times bind pose is the mesh's own.
                if (c.restIsBind) ExpectNear(placed * renderer->sharedMesh->bindposes[b], meshToWorld, c.file);
            }
            EXPECT_EQ(renderer->bones.size(), renderer->sharedMesh->bindposes.size());
            EXPECT_FALSE(renderer->sharedMesh->triangles.empty());
            // A mesh may use only part of the skeleton, so the largest set is kept for the
            // comparison with the case's count.
            most = std::max(most, renderer->bones.size());
            textured = textured || (renderer->sharedMaterial && renderer->sharedMaterial->mainTexture);
        }
        EXPECT_EQ(most, c.bones) << c.file;
        EXPECT_EQ(textured, c.textured) << c.file;
        EXPECT_EQ(static_cast<int>(clipNames.size()), c.clips) << c.file;
        // With no options given, the clips go to an Animator's controller instead of the Animation
        // component that LegacyClips() asks for.
        auto* animator = root->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << c.file;
        EXPECT_EQ(static_cast<int>(animator->runtimeAnimatorController->animationClips().size()), c.clips);
    }
}

// Every joint lands where Assimp's own chain of pivot helpers puts the real node.
TEST_F(AssetLoaderTest, PivotHelpersFoldIntoTheirNodes) {
    const std::string file = Fixture("ufbx/maya_character_7500_ascii.fbx");
    engine::AssetLoader loader;
    engine::SceneObject* root = testing_support::Expected(loader.LoadFromFile(file, "", nullptr));
    ASSERT_NE(root, nullptr);

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file, aiProcess_GlobalScale);
    ASSERT_NE(scene, nullptr);
    std::size_t realNodes = 0;
    // A std::function because the lambda calls itself. It returns void, which ASSERT_NE needs; a
    // failed assertion leaves only the current call, so the node's children are skipped while its
    // siblings are still visited.
    std::function<void(const aiNode&, const aiMatrix4x4&)> visit = [&](const aiNode& node, const aiMatrix4x4& parent) {
        // Helper nodes are neither counted nor looked up, but their transforms still go into this
        // product, so a real node below them is compared with the result of the whole chain.
        const aiMatrix4x4 world = parent * node.mTransformation;
        const std::string name = node.mName.C_Str();
        if (name.find("$AssimpFbx$") == std::string::npos && &node != scene->mRootNode) {
            ++realNodes;
            const engine::Transform* ours = root->transform().FindDeep(name);
            ASSERT_NE(ours, nullptr) << name;
            const glm::vec3 p = ours->position();
            // a4, b4 and c4 are the translation column of Assimp's matrix. Only X changes sign in
            // the mirrored world: (2, 3, 4) is expected at (-2, 3, 4).
            EXPECT_NEAR(p.x, -world.a4, 1e-3f) << name;
            EXPECT_NEAR(p.y, world.b4, 1e-3f) << name;
            EXPECT_NEAR(p.z, world.c4, 1e-3f) << name;
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) visit(*node.mChildren[i], world);
    };
    visit(*scene->mRootNode, aiMatrix4x4());
    const auto nodes = NodesBelow(*root);
    // The visit has shown that every real node is present; equal counts also rule out extra ones.
    // The scene root is left out on both sides.
    EXPECT_EQ(nodes.size(), realNodes);
    for (const auto* node : nodes) EXPECT_EQ(node->name().find("$AssimpFbx$"), std::string::npos) << node->name();
    EXPECT_NE(root->transform().FindDeep("Character1_Hips"), nullptr);
}

// Once the helpers are folded away, curves written for them must address the nodes that remain.
TEST_F(AssetLoaderTest, ClipsOfHelperNodesDriveTheRealNodes) {
    engine::AssetLoader loader;
    const auto options = LegacyClips();
    engine::SceneObject* root = testing_support::Expected(
        loader.LoadFromFile(Fixture("ufbx/maya_game_sausage_7500_ascii_combined.fbx"), "", &options));
    ASSERT_NE(root, nullptr);
    auto* animation = root->GetComponent<engine::Animation>();
    ASSERT_EQ(animation->GetClipCount(), 3);
    for (auto* state : animation->states()) {
        // A curve names its target by a path from the root, so each path has to lead to a node of
        // the built hierarchy.
        for (const auto& curves : state->clip()->curves) {
            EXPECT_EQ(curves.path.find("$AssimpFbx$"), std::string::npos);
            EXPECT_NE(root->transform().Find(curves.path), nullptr) << curves.path;
        }
    }
    engine::Transform* joint = root->transform().FindDeep("joint2");
    ASSERT_NE(joint, nullptr);
    auto* spin = animation->GetState("spin");
    ASSERT_NE(spin, nullptr);
    spin->clip()->SampleAnimation(root->transform(), 0.0f);
    const glm::quat start = joint->rotation();
    // Half the length rather than the end, since a full turn would finish in the orientation it
    // started from. World rotation is compared, so a turn passed down from a parent counts as
    // well.
    spin->clip()->SampleAnimation(root->transform(), spin->length() / 2);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(start) * joint->rotation())), 1.0f);
}

// Loads the same file four times with one loader, each time with other options, so the later
// checks also show that one load's options do not carry over to the next.
TEST_F(AssetLoaderTest, AsciiFbxAndOptionsAreHonoured) {
    engine::AssetLoader loader;
    engine::ModelImporterOptions options;
    options.importMeshes = false;
    options.addAssetUnloader = true;
    options.scaleFactor = 2.0f;
    engine::SceneObject* root =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", &options));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponentsInChildren<engine::MeshFilter>(true).empty());
    EXPECT_TRUE(root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true).empty());
    ASSERT_NE(root->GetComponent<engine::AssetUnloader>(), nullptr);
    EXPECT_EQ(root->GetComponent<engine::AssetUnloader>()->assets.clips.size(), 11u);
    // With an unloader on the root, that component holds the 11 clips and the loader keeps none.
    EXPECT_TRUE(loader.keptAssets().clips.empty());

    engine::SceneObject* unscaled =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", nullptr));
    const float hips = unscaled->transform().FindDeep("Hips")->position().y;
    // The hips must sit twice as high as in the unscaled load. The tolerance is a thousandth of
    // their height, so it is only usable while that height is above zero.
    EXPECT_NEAR(root->transform().FindDeep("Hips")->position().y, 2.0f * hips, 1e-3f * hips);
    // The 11 clips of the load without an unloader; those of the first load have not been added.
    EXPECT_EQ(loader.keptAssets().clips.size(), 11u);

    auto legacy = LegacyClips();
    legacy.autoPlayAnimations = false;
    engine::SceneObject* still =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", &legacy));
    // Two frames are stepped to show that nothing starts the clip later on. The autoplay case
    // below needs none, as it must be playing as soon as the load returns.
    testing_support::StepFrames(2);
    EXPECT_FALSE(still->GetComponent<engine::Animation>()->isPlaying());
    legacy.autoPlayAnimations = true;
    engine::SceneObject* playing =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", &legacy));
    EXPECT_TRUE(playing->GetComponent<engine::Animation>()->isPlaying());
}

// Maya's joints keep a scale of their own that their children do not take on: the skeleton stays the size
// the file means instead of shrinking by the scale at every joint.
TEST_F(AssetLoaderTest, JointScalesThatChildrenDoNotInheritDoNotCompound) {
    // Holds the generated rig, so it has to live until that file has been loaded.
    testing_support::TempFolder folder;
    const std::string scaled = testing_support::WriteCompoundingScaleRig(QUORRIX_FIXTURES_DIR, folder.path());
    engine::AssetLoader loader;
    const auto options = LegacyClips();
    engine::SceneObject* plain = testing_support::Expected(loader.LoadFromFile(Fixture("ufbx/maya_character_7500_ascii.fbx"), "", &options));
    engine::SceneObject* compensated = testing_support::Expected(loader.LoadFromFile(scaled, "", &options));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(compensated, nullptr);
    const float height = plain->transform().FindDeep("Character1_Head")->position().y;
    // The position tolerance is a fraction of this height; a skeleton collapsed to nothing would
    // otherwise make the comparison meaningless.
    ASSERT_GT(height, 1.0f);
    int joints = 0;
    for (const engine::Transform* node : NodesBelow(*plain)) {
        // A find result other than 0 means the name does not start with the prefix. The reference
        // node is skipped as well, so only the joints beneath it are compared.
        if (node->name().find("Character1_") != 0 || node->name() == "Character1_Reference") continue;
        const engine::Transform* twin = compensated->transform().FindDeep(node->name());
        ASSERT_NE(twin, nullptr) << node->name();
        EXPECT_LT(glm::distance(twin->position(), node->position()), 1e-4f * height) << node->name();
        // Each joint shows its own factor of 0.01 exactly once. If scales were passed on, the
        // second joint in a chain would already be at 0.01 * 0.01 = 0.0001, and the positions
        // would shrink with it.
        EXPECT_NEAR(twin->lossyScale().x, 0.01f * node->lossyScale().x, 1e-6f) << node->name();
        ++joints;
    }
    // Guards the loop itself: if no name matched, it would pass without having compared anything.
    EXPECT_EQ(joints, 62);
}

TEST_F(AssetLoaderTest, AFileThatCannotBeReadBuildsNothing) {
    const std::vector<std::uint8_t> whole = ReadBytes(Fixture("isaacgymenvs-cmu/01_01_cmu.fbx"));
    // Makes the iterator arithmetic below valid and makes sure that 4096 bytes really are a
    // cut-off file.
    ASSERT_GT(whole.size(), 4096u);
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + 4096);
    // Parentheses choose the constructor that takes a count and a value: 5000 bytes, all 0x5a.
    const std::vector<std::uint8_t> garbage(5000, 0x5a);
    // Counted before the three failing loads and compared after them, so an object left over from
    // a half-built import would show up.
    const std::size_t before = engine::Lifecycle::Objects().size();
    engine::AssetLoader loader;
    const auto cut = loader.LoadFromMemory(truncated, "scan.fbx", "", nullptr);
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.error().find("scan.fbx"), std::string::npos) << cut.error();
    const auto noise = loader.LoadFromMemory(garbage, "scan.fbx", "", nullptr);
    EXPECT_FALSE(noise);
    EXPECT_FALSE(noise.error().empty());
    const auto missing = loader.LoadFromFile(Fixture("no-such-file.fbx"), "", nullptr);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    EXPECT_EQ(engine::Lifecycle::Objects().size(), before);
    EXPECT_TRUE(Logged("Could not import"));

    // The same loader goes on to read the whole file, so the earlier failures must not have left
    // it in a state that blocks later loads.
    const auto read = loader.LoadFromMemory(whole, "scan.fbx", "", nullptr);
    ASSERT_TRUE(read);
    EXPECT_NE(*read, nullptr);
    EXPECT_TRUE(read.error().empty());
}

// A FIFO would block the open for ever (a writer may never come), so only regular files are read.
TEST_F(AssetLoaderTest, AFifoIsRefusedInsteadOfWaitedFor) {
    testing_support::TempFolder folder;
    const std::string fifo = (folder.path() / "scan.fbx").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Written only when the call returns; if it never did, the text would stay empty and the
    // message checks would fail too.
    std::string error;
    EXPECT_TRUE(testing_support::FinishesWithoutAWriter(fifo, [&] {
        error = engine::ParsedModel::FromFile(fifo, engine::ModelImporterOptions{}).error();
    }));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_NE(error.find(fifo), std::string::npos) << error;
}

// A BVH claiming a billion frames fails at once instead of after minutes of work.
TEST_F(AssetLoaderTest, ABvhClaimingAbsurdCountsIsRefusedBeforeItIsRead) {
    // Stops right after MOTION, so each case can add its own frame count to the same single joint
    // with six channels.
    const std::string hierarchy =
        "HIERARCHY\nROOT Hips\n{\n OFFSET 0 0 0\n CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation "
        "Yrotation\n End Site\n {\n  OFFSET 0 1 0\n }\n}\nMOTION\n";
    // Six values, one for each channel: exactly one frame.
    const std::string oneFrame = "Frame Time: 0.033333\n0 0 0 0 0 0\n";
    testing_support::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the path is handed back and read.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    const std::string billion = write("billion.bvh", hierarchy + "Frames: 999999999\n" + oneFrame);
    // A smaller claim that is refused for another reason: 900000 frames of six channels need 5.4
    // million numbers, and the file has six.
    const std::string overstated = write("overstated.bvh", hierarchy + "Frames: 900000\n" + oneFrame);
    std::string joints = "HIERARCHY\nROOT j\n{\n OFFSET 0 0 0\n CHANNELS 3 Zrotation Xrotation Yrotation\n";
    // No brace is closed, so every joint opens inside the one before it: 2001 levels with the
    // root, above the limit of 1024.
    for (int i = 0; i < 2000; ++i) joints += "JOINT j\n{\n OFFSET 0 1 0\n CHANNELS 3 Zrotation Xrotation Yrotation\n";
    const std::string deep = write("deep.bvh", joints);
    // 4000000000 fits an unsigned 32-bit integer but not a signed one, and the message must still
    // give it unchanged.
    const std::string channels = write("channels.bvh", "HIERARCHY\nROOT j\n{\n OFFSET 0 0 0\n CHANNELS 4000000000\n");
    // The counterpart to the refused files: the same hierarchy with a true frame count has to
    // load, which ties the refusals to the counts.
    const std::string fine = write("fine.bvh", hierarchy + "Frames: 1\n" + oneFrame);

    // Deduction turns the literals of different lengths into plain char pointers, so all four
    // pairs have one type, as a braced list in a range-for requires.
    for (const auto& [path, says] : {std::pair{billion, "claims 999999999 frames"},
                                     std::pair{overstated, "more than the file holds"},
                                     std::pair{deep, "more than 1024 joints"},
                                     std::pair{channels, "claims 4000000000 channels"}}) {
        const auto parsed = engine::ParsedModel::FromFile(path, engine::ModelImporterOptions{});
        ASSERT_FALSE(parsed) << path;
        EXPECT_NE(parsed.error().find(says), std::string::npos) << parsed.error();
        EXPECT_NE(parsed.error().find(path), std::string::npos) << parsed.error();
    }
    const std::string text = hierarchy + "Frames: 999999999\n" + oneFrame;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The same claim must be refused for bytes in memory, where there is no file on disk to
    // measure.
    EXPECT_FALSE(engine::ParsedModel::FromMemory(bytes, "take.bvh", engine::ModelImporterOptions{}));
    const auto parsed = engine::ParsedModel::FromFile(fine, engine::ModelImporterOptions{});
    EXPECT_TRUE(parsed) << parsed.error();
}

TEST_F(AssetLoaderTest, BackgroundLoadHandsTheObjectBackOnTheMainLoop) {
    engine::AssetLoader loader;
    // The test's own thread, which is also the one that steps the frames below.
    const auto mainThread = std::this_thread::get_id();
    engine::SceneObject* received = nullptr;
    bool onMainThread = false;
    auto options = LegacyClips();
    // The callback writes to locals of this test by reference, so the load has to be finished
    // before the function returns.
    auto task = loader.LoadFromFileAsync(Fixture("isaacgymenvs-cmu/01_01_cmu.fbx"), "", &options, nullptr,
                                         [&](const engine::Result<engine::SceneObject*>& object) {
                                             received = object.value_or(nullptr);
                                             onMainThread = std::this_thread::get_id() == mainThread;
                                         });
    options.useLegacyAnimations = false;  // copied at the call
    auto failing = loader.LoadFromFileAsync(Fixture("no-such-file.fbx"), "", nullptr, nullptr, nullptr);
    // Frames must be stepped, not just waited for, because the callback is delivered by the main
    // loop. The limit of 10000 rounds, each sleeping at least a millisecond, turns a load that
    // never finishes into a failure instead of a hang.
    for (int i = 0; i < 10000 && !(task->isDone && failing->isDone); ++i) {
        testing_support::StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task->isDone);
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(onMainThread);
    ASSERT_TRUE(task->result);
    EXPECT_EQ(task->result->get(), received);
    // The flag was switched off right after the call, so finding an Animation here shows that the
    // load used the options as they were when it began.
    EXPECT_NE(received->GetComponent<engine::Animation>(), nullptr);
    ASSERT_TRUE(failing->isDone);
    // This load was given no callback, so its failure is reported through the task's result alone.
    EXPECT_FALSE(failing->result);
    EXPECT_FALSE(failing->result.error().empty());
}

// glTF from memory, and COLLADA written from it by Assimp itself (no DAE fixture exists).
TEST_F(AssetLoaderTest, GlbFromMemoryAndDaeFromAFileRead) {
    const std::string glb = Fixture("khronos-gltf-samples/CesiumMan.glb");
    engine::AssetLoader loader;
    engine::SceneObject* fromMemory =
        testing_support::Expected(loader.LoadFromMemory(ReadBytes(glb), "CesiumMan.glb", "", nullptr));
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true).size(), 1u);

    Assimp::Importer importer;
    // No post-processing, so the exporter gets the scene as it was read. The scene belongs to the
    // importer, which must live until the export is done.
    const aiScene* scene = importer.ReadFile(glb, 0);
    ASSERT_NE(scene, nullptr);
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file.
    const std::filesystem::path dae = std::filesystem::path(QUORRIX_BINARY_DIR) / "test-output" /
                                      ("CesiumMan-" + std::to_string(::getpid()) + ".dae");
    std::filesystem::create_directories(dae.parent_path());
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene, "collada", dae.string()), AI_SUCCESS) << exporter.GetErrorString();

    engine::SceneObject* fromDae = testing_support::Expected(loader.LoadFromFile(dae.string(), "", nullptr));
    // Removed before the assertions on the object, so a failure there does not leave the file
    // behind.
    std::filesystem::remove(dae);
    ASSERT_NE(fromDae, nullptr);
    EXPECT_NE(fromDae->transform().FindDeep("leg_joint_L_1"), nullptr);
    auto skinned = fromDae->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_EQ(skinned.size(), 1u);
    // The same 19 bones that the glTF original gives, so the skin survived the conversion.
    EXPECT_EQ(skinned[0]->bones.size(), 19u);
}

TEST_F(AssetLoaderTest, CamerasAndLightsOnlyWhenAsked) {
    const std::string file = Fixture("ufbx/blender_293_barbarian_7400_binary.fbx");
    engine::AssetLoader loader;
    engine::SceneObject* plain = testing_support::Expected(loader.LoadFromFile(file, "", nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetComponentsInChildren<engine::Camera>(true).empty());
    EXPECT_TRUE(plain->GetComponentsInChildren<engine::Light>(true).empty());
    EXPECT_NE(plain->transform().FindDeep("t\xC3\xAAte"), nullptr);  // UTF-8 names come through as written

    engine::ModelImporterOptions options;
    options.importCameras = true;
    options.importLights = true;
    engine::SceneObject* staged = testing_support::Expected(loader.LoadFromFile(file, "", &options));
    ASSERT_NE(staged, nullptr);
    const auto cameras = staged->GetComponentsInChildren<engine::Camera>(true);
    ASSERT_EQ(cameras.size(), 1u);
    // The camera sits on a child of the file's node, so the name from the file is found on its
    // parent.
    EXPECT_EQ(cameras[0]->transform().parent()->name(), "Camera");
    // Wide limits that still catch a wrong unit: 50 degrees given in radians would be about 0.87,
    // below the lower one.
    EXPECT_GT(cameras[0]->fieldOfView, 1.0f);
    EXPECT_LT(cameras[0]->fieldOfView, 170.0f);
    EXPECT_EQ(staged->GetComponentsInChildren<engine::Light>(true).size(), 1u);
}

// The barbarian's eyes carry two blend shapes, its body one: they come through by name, as how far each vertex
// moves, and a renderer given a weight draws its mesh moved that far.
TEST_F(AssetLoaderTest, BlendShapesComeThroughAndAWeightMovesTheDrawnVertices) {
    engine::AssetLoader loader;
    engine::SceneObject* root = testing_support::Expected(
        loader.LoadFromFile(Fixture("ufbx/blender_293_barbarian_7400_binary.fbx"), "", nullptr));
    ASSERT_NE(root, nullptr);
    engine::SkinnedMeshRenderer* eyes = nullptr;
    std::vector<std::string> shapes;
    for (engine::SkinnedMeshRenderer* renderer : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        for (const engine::BlendShape& shape : renderer->sharedMesh->blendShapes) {
            shapes.push_back(shape.name);
            if (shape.name == "Left") eyes = renderer;
        }
    // Sorted so that the check does not depend on the order in which the renderers are found.
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(shapes, (std::vector<std::string>{"Left", "Mouth", "Right"}));
    ASSERT_NE(eyes, nullptr);
    ASSERT_EQ(eyes->blendShapeCount(), 2);
    const engine::Mesh& mesh = *eyes->sharedMesh;
    // Index 0 here goes with weight index 0 below; the vertex comparison needs both to mean the
    // same shape.
    const engine::BlendShape& left = mesh.blendShapes[0];
    ASSERT_EQ(left.deltaVertices.size(), mesh.vertices.size());
    // Moves shorter than this count as rounding noise, not as part of the shape.
    const auto moves = [](const glm::vec3& d) { return glm::length(d) > 1e-5f; };
    const auto moving = std::count_if(left.deltaVertices.begin(), left.deltaVertices.end(), moves);
    EXPECT_GT(moving, 0);
    EXPECT_LT(moving, static_cast<long>(mesh.vertices.size()) / 2) << "an eyelid, not the whole eye";

    engine::DrawItem item;
    ASSERT_TRUE(eyes->PrepareDraw(item));
    EXPECT_EQ(item.mesh, &mesh) << "no weight: the shared mesh itself";
    // Weights are percentages: 50 moves each vertex by half its delta, the 0.5 used in the
    // comparison below.
    eyes->SetBlendShapeWeight(0, 50.0f);
    eyes->SetBlendShapeWeight(7, 100.0f);  // not there: ignored
    ASSERT_TRUE(eyes->PrepareDraw(item));
    // The moved vertices have to be in a mesh of their own, since the shared one is the base they
    // are compared with.
    ASSERT_NE(item.mesh, &mesh);
    ASSERT_EQ(item.mesh->vertices.size(), mesh.vertices.size());
    EXPECT_EQ(item.mesh->triangles, mesh.triangles);
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
        ASSERT_NEAR(glm::length(item.mesh->vertices[v] - (mesh.vertices[v] + 0.5f * left.deltaVertices[v])), 0.0f, 1e-5f) << v;
    // Back at zero, drawing returns to the shared mesh instead of staying with the moved copy.
    eyes->SetBlendShapeWeight(0, 0.0f);
    ASSERT_TRUE(eyes->PrepareDraw(item));
    EXPECT_EQ(item.mesh, &mesh);
    // The weight of 100 set for this missing index was not stored, so it reads back as zero.
    EXPECT_FLOAT_EQ(eyes->GetBlendShapeWeight(7), 0.0f);
}

// Mirroring X turns a triangle's winding round; the import turns it back so that fronts stay fronts: in our
// left-handed world a front face seen from outside winds clockwise, which makes cross(b - a, c - a) point
// out of the surface, along the file's own normals.
TEST_F(AssetLoaderTest, TrianglesFaceTheWayTheirNormalsDo) {
    engine::AssetLoader loader;
    engine::SceneObject* root =
        testing_support::Expected(loader.LoadFromFile(Fixture("khronos-gltf-samples/CesiumMan.glb"), "", nullptr));
    ASSERT_NE(root, nullptr);
    const auto renderers = root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u);
    const engine::Mesh& mesh = *renderers[0]->sharedMesh;
    // The loop below uses one index for both position and normal, so there must be a normal for
    // every vertex.
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    std::size_t agreeing = 0;
    const std::size_t triangles = mesh.triangles.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        // Vertex index of corner k of triangle t: for t = 2 and k = 1 it is entry 7 of the list.
        const auto i = [&](int k) { return mesh.triangles[3 * t + static_cast<std::size_t>(k)]; };
        const glm::vec3 a = mesh.vertices[i(0)], b = mesh.vertices[i(1)], c = mesh.vertices[i(2)];
        // The sum of the corner normals is not normalised, because only the sign of the dot
        // product matters.
        const glm::vec3 normal = mesh.normals[i(0)] + mesh.normals[i(1)] + mesh.normals[i(2)];
        // A triangle without area has a zero cross product and does not count as agreeing.
        if (glm::dot(glm::cross(b - a, c - a), normal) > 0.0f) ++agreeing;
    }
    // Some room is left for triangles whose smoothed normals lean away from the face: of 1000,
    // more than 950 must agree. With the winding reversed, nearly all would fail.
    EXPECT_GT(agreeing, triangles * 95 / 100);
}

TEST_F(AssetLoaderTest, MeshesOfOneNodeCanBeCombined) {
    engine::AssetLoader loader;
    engine::SceneObject* separate =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", nullptr));
    engine::ModelImporterOptions options;
    options.combineMeshes = true;
    engine::SceneObject* combined =
        testing_support::Expected(loader.LoadFromFile(Fixture("quaternius/Male_Casual.fbx"), "", &options));
    ASSERT_NE(separate, nullptr);
    ASSERT_NE(combined, nullptr);
    // The file's six meshes hang on one node: the first on the node itself, the others on children.
    const auto parts = separate->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    EXPECT_EQ(parts.size(), 6u);
    std::size_t vertices = 0;
    // The combined mesh must have exactly this many vertices, so combining may neither merge nor
    // drop any.
    for (const auto* part : parts) vertices += part->sharedMesh->vertices.size();
    EXPECT_EQ(separate->transform().Find("BaseHuman")->childCount(), 5u);
    const auto renderers = combined->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u);
    // The one combined mesh sits on the node itself, so the children that held the other five are
    // gone.
    EXPECT_EQ(combined->transform().Find("BaseHuman")->childCount(), 0u);
    EXPECT_EQ(renderers[0]->sharedMesh->vertices.size(), vertices);
    // The same 31 bones expected above as the most for any single mesh of this file: the parts
    // share one bone list instead of each adding its own copy.
    EXPECT_EQ(renderers[0]->bones.size(), 31u);
}

}  // namespace
