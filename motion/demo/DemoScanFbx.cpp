/*
 * Builds an Assimp scene in memory from a motion's skeleton and returns it as ASCII FBX bytes. The
 * nodes carry the rest transforms and the take carries sampled local transforms; the two are tied
 * only by node name. Positions and rotations pass through ToRightHanded on the way in, while
 * scales are copied as they are. The scene owns all that is allocated here and frees it when it
 * goes out of scope, after the export.
 */
#include "motion/demo/DemoScanFbx.h"

#include <unordered_map>
#include <vector>

#include <assimp/scene.h>
#include <assimp/metadata.h>

#include "motion/demo/SceneExport.h"

namespace quorrix {
namespace {

aiNode* MakeNode(const SkeletonDescription::Node& node) {
    auto* made = new aiNode(node.name);
    made->mTransformation = aiMatrix4x4(aiVector3D(node.scale.x, node.scale.y, node.scale.z),
                                        ToRightHanded(node.rotation), ToRightHanded(node.position));
    return made;
}

// Every node below the top one moves; positions only where they change.
aiAnimation* MakeTake(const DemoMotion& motion) {
    const auto& nodes = motion.skeleton().nodes;
    std::vector<DemoMotion::Pose> poses;
    // Both ends are sampled: 8 s at 30 frames gives keys 0 to 240, so 241 poses, and the last
    // falls at 240 / 30 = 8 s, the take's duration.
    for (int key = 0; key <= DemoMotion::kFrameCount; ++key)
        poses.push_back(motion.Sample(static_cast<float>(key) / DemoMotion::kFrameRate));

    auto* take = new aiAnimation();
    take->mName = "demo";
    // Key times are written as seconds whatever the rate says; one tick per second reads back right.
    take->mTicksPerSecond = 1.0;
    take->mDuration = DemoMotion::kLengthSeconds;
    // Node 0 gets a channel only when it is the hips; otherwise it keeps its rest transform. With
    // 5 nodes and the hips at 1, `first` is 1 and nodes 1 to 4 fill channels 0 to 3.
    const unsigned first = motion.hipsNode() == 0 ? 0u : 1u;
    take->mNumChannels = static_cast<unsigned>(nodes.size()) - first;
    take->mChannels = new aiNodeAnim*[take->mNumChannels];
    for (unsigned n = first; n < nodes.size(); ++n) {
        auto* channel = new aiNodeAnim();
        channel->mNodeName = nodes[n].name;
        const bool moves = static_cast<int>(n) == motion.hipsNode();
        channel->mNumPositionKeys = moves ? static_cast<unsigned>(poses.size()) : 1u;
        channel->mPositionKeys = new aiVectorKey[channel->mNumPositionKeys];
        channel->mNumRotationKeys = static_cast<unsigned>(poses.size());
        channel->mRotationKeys = new aiQuatKey[channel->mNumRotationKeys];
        channel->mNumScalingKeys = 1;
        channel->mScalingKeys = new aiVectorKey[1];
        channel->mScalingKeys[0] = aiVectorKey(0.0, aiVector3D(nodes[n].scale.x, nodes[n].scale.y, nodes[n].scale.z));
        for (unsigned key = 0; key < poses.size(); ++key) {
            const double time = static_cast<double>(key) / DemoMotion::kFrameRate;
            // A node other than the hips has room for one position key, so only the first pose's
            // position is stored, at time 0.
            if (key < channel->mNumPositionKeys)
                channel->mPositionKeys[key] = aiVectorKey(time, ToRightHanded(poses[key].localPositions[n]));
            channel->mRotationKeys[key] = aiQuatKey(time, ToRightHanded(poses[key].localRotations[n]));
        }
        take->mChannels[n - first] = channel;
    }
    return take;
}

}  // namespace

engine::Result<std::string> ExportDemoScanFbx(const DemoMotion& motion) {
    const auto& nodes = motion.skeleton().nodes;
    aiScene scene;
    scene.mFlags = AI_SCENE_FLAGS_INCOMPLETE;  // a skeleton and its take, no meshes
    scene.mRootNode = new aiNode("RootNode");
    std::unordered_map<std::string, aiNode*> byName;
    // Parents must precede their children in the description, since `at` throws for a name not yet
    // added.
    for (const auto& node : nodes) {
        aiNode* child = MakeNode(node);
        aiNode* parent = node.parent.empty() ? scene.mRootNode : byName.at(node.parent);
        parent->addChildren(1, &child);
        byName[node.name] = child;
    }
    // Metres, as the scans' own exporter writes them; the importer would otherwise read centimetres.
    scene.mMetaData = aiMetadata::Alloc(1);
    // The factor counts centimetres per unit, so 100 makes one unit a metre.
    scene.mMetaData->Set(0, "UnitScaleFactor", 100.0);
    scene.mNumAnimations = 1;
    scene.mAnimations = new aiAnimation*[1]{MakeTake(motion)};

    return ExportSceneBytes(scene, "fbxa", "FBX");
}

}  // namespace quorrix
