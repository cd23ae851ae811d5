/*
 * Turns an Assimp animation into a clip of curves for a folded tree, where one node may stand for
 * a chain of source nodes. Channels are first read into seconds, still right-handed, and grouped
 * by tree node and chain link. A node that stands for a single source node keeps its keys and only
 * has them mirrored; the others have their links multiplied together at each key time and the
 * product split into position, rotation and scale. Mirroring to the left-handed world comes last
 * on both paths, so the matrix work stays in Assimp's space.
 */
#define GLM_ENABLE_EXPERIMENTAL  // glm::decompose
#include "engine/import/ClipBuilder.h"

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/import/AssimpConversion.h"

namespace engine {
namespace {

// One channel's keys in seconds, still right-handed.
struct Channel {
    std::vector<Keyframe<glm::vec3>> position;
    std::vector<Keyframe<glm::quat>> rotation;
    std::vector<Keyframe<glm::vec3>> scale;
};

Channel ReadChannel(const aiNodeAnim& anim, double ticksPerSecond) {
    Channel channel;
    // The rate must be positive, which BuildClip sees to: tick 50 at 25 ticks a second becomes 2
    // s.
    const auto seconds = [&](double ticks) { return static_cast<float>(ticks / ticksPerSecond); };
    for (unsigned i = 0; i < anim.mNumPositionKeys; ++i)
        channel.position.push_back({seconds(anim.mPositionKeys[i].mTime), ToGlm(anim.mPositionKeys[i].mValue)});
    for (unsigned i = 0; i < anim.mNumRotationKeys; ++i)
        channel.rotation.push_back({seconds(anim.mRotationKeys[i].mTime), ToGlm(anim.mRotationKeys[i].mValue)});
    for (unsigned i = 0; i < anim.mNumScalingKeys; ++i)
        channel.scale.push_back({seconds(anim.mScalingKeys[i].mTime), ToGlm(anim.mScalingKeys[i].mValue)});
    return channel;
}

// For positions and rotations only: mirroring X negates a position's x and a quaternion's y and z,
// so (1, 2, 3) becomes (-1, 2, 3). Scale has no handedness and must not pass through here, as its
// x would turn negative.
template <class T>
std::vector<Keyframe<T>> Mirrored(const std::vector<Keyframe<T>>& keys) {
    std::vector<Keyframe<T>> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        if constexpr (std::is_same_v<T, glm::quat>)
            out.push_back({key.time, glm::normalize(glm::quat(key.value.w, key.value.x, -key.value.y, -key.value.z))});
        else
            out.push_back({key.time, glm::vec3(-key.value.x, key.value.y, key.value.z)});
    }
    return out;
}

// A link's local matrix at a time: its channel's values where it has them, its rest transform elsewhere.
glm::mat4 LinkAt(const aiNode& link, const Channel* channel, float time) {
    // An unanimated link uses its matrix directly, which also keeps any skew that the rebuild from
    // parts below drops.
    if (!channel) return ToGlm(link.mTransformation);
    glm::vec3 restScale, restPosition, skew;
    glm::quat restRotation;
    glm::vec4 perspective;
    glm::decompose(ToGlm(link.mTransformation), restScale, restRotation, restPosition, skew, perspective);
    const glm::vec3 p = channel->position.empty() ? restPosition : SampleKeys(channel->position, time);
    const glm::quat r = channel->rotation.empty() ? restRotation : SampleKeys(channel->rotation, time);
    const glm::vec3 s = channel->scale.empty() ? restScale : SampleKeys(channel->scale, time);
    return glm::scale(glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r), s);
}

NodeCurves FoldChain(const FoldedNodeTree::Node& node, const std::map<int, Channel>& links) {
    // The union of key times over all links: keys at 0 and 1 on one link and at 0.5 on another
    // give three output keys. Only exactly equal floats merge.
    std::set<float> times;
    for (const auto& [link, channel] : links) {
        for (const auto& key : channel.position) times.insert(key.time);
        for (const auto& key : channel.rotation) times.insert(key.time);
        for (const auto& key : channel.scale) times.insert(key.time);
    }
    NodeCurves curves;
    curves.path = node.path;
    for (float time : times) {
        glm::mat4 m(1.0f);
        for (std::size_t i = 0; i < node.chain.size(); ++i) {
            const auto found = links.find(static_cast<int>(i));
            // Links multiply from the outermost inwards, parent before child, so the chain's order
            // matters.
            m = m * LinkAt(*node.chain[i], found == links.end() ? nullptr : &found->second, time);
        }
        glm::vec3 scale, position, skew;
        glm::quat rotation;
        glm::vec4 perspective;
        glm::decompose(FoldedNodeTree::Inheriting(node, m), scale, rotation, position, skew, perspective);
        // Each time adds a key to all three curves, even if the links animate rotation alone.
        curves.position.push_back({time, glm::vec3(-position.x, position.y, position.z)});
        curves.rotation.push_back({time, glm::normalize(glm::quat(rotation.w, rotation.x, -rotation.y, -rotation.z))});
        curves.scale.push_back({time, scale});
    }
    return curves;
}

float FrameRate(const aiAnimation& animation, double ticksPerSecond, float length) {
    // A plausible tick rate serves as the frame rate. Rates of 1000 and up, such as millisecond
    // ticks, fall through to an estimate from the keys.
    if (ticksPerSecond > 1.0 && ticksPerSecond < 1000.0) return static_cast<float>(ticksPerSecond);
    unsigned keys = 0;
    for (unsigned c = 0; c < animation.mNumChannels; ++c)
        keys = std::max({keys, animation.mChannels[c]->mNumPositionKeys, animation.mChannels[c]->mNumRotationKeys});
    // Keys bound intervals, hence the minus one: 61 keys over 2 s give 30. A single key or zero
    // length leaves nothing to divide, so 30 is assumed.
    return keys > 1 && length > 0.0f ? static_cast<float>(keys - 1) / length : 30.0f;
}

}  // namespace

std::shared_ptr<AnimationClip> BuildClip(const aiAnimation& animation, const FoldedNodeTree& tree, int index) {
    // Assimp leaves the rate at 0 when the file gives none; its convention is then 25 ticks a second.
    const double ticksPerSecond = animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond : 25.0;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = animation.mName.length > 0 ? animation.mName.C_Str() : "clip" + std::to_string(index);
    clip->length = static_cast<float>(animation.mDuration / ticksPerSecond);
    clip->frameRate = FrameRate(animation, ticksPerSecond, clip->length);

    std::map<int, std::map<int, Channel>> byNode;  // node -> chain link -> channel
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
        const aiNodeAnim& anim = *animation.mChannels[c];
        int node = 0;
        int link = 0;
        // A channel whose node the tree can't locate is dropped. Two channels for the same link
        // don't merge; the later one replaces the earlier.
        if (tree.Locate(anim.mNodeName.C_Str(), node, link)) byNode[node][link] = ReadChannel(anim, ticksPerSecond);
    }
    for (const auto& [nodeIndex, links] : byNode) {
        const FoldedNodeTree::Node& node = tree.nodes()[static_cast<std::size_t>(nodeIndex)];
        // Copying keys is right only when the node's single link carries the channel and no parent
        // scale has to be allowed for. This path keeps the file's key times and leaves missing
        // tracks empty, while FoldChain fills all three.
        const bool plain = links.size() == 1 && links.begin()->first == static_cast<int>(node.chain.size()) - 1 &&
                           node.chain.size() == 1 && node.ignoredParentScale == glm::vec3(1.0f);
        if (plain) {
            const Channel& channel = links.begin()->second;
            clip->curves.push_back({node.path, Mirrored(channel.position), Mirrored(channel.rotation), channel.scale});
        } else {
            clip->curves.push_back(FoldChain(node, links));
        }
    }
    return clip;
}

}  // namespace engine
