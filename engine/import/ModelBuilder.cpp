/*
 * Builds the scene objects for an imported Assimp scene. The folded node tree comes first and
 * yields one object per node; meshes, cameras, lights and clips are then attached to those
 * objects, found by tree index or by name. That order matters, because a skinned mesh may name
 * bones anywhere in the hierarchy. Meshes, materials, textures and clips are also recorded in the
 * caller's ImportedAssets as they are made.
 */
#define GLM_ENABLE_EXPERIMENTAL  // glm::decompose
#include "engine/import/ModelBuilder.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/NodeDepth.h"
#include "engine/import/AssimpConversion.h"
#include "engine/import/ClipBuilder.h"
#include "engine/import/FoldedNodeTree.h"
#include "engine/import/MaterialBuilder.h"
#include "engine/import/MeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Mirrors the matrix first, then splits it into position, rotation and scale. Skew and perspective
// have no place in a Transform and are discarded.
void PlaceLocal(Transform& node, const glm::mat4& rightHanded) {
    glm::vec3 scale, position, skew;
    glm::quat rotation;
    glm::vec4 perspective;
    glm::decompose(ToLeftHanded(rightHanded), scale, rotation, position, skew, perspective);
    node.SetLocalPositionAndRotation(position, rotation);
    node.SetLocalScale(scale);
}

// Meant for a single Build() call, since its lists and maps are filled as it goes. It keeps
// references to the request, the scene and the assets, so all of them must outlive it.
class Builder {
public:
    Builder(const ModelBuildRequest& request, ImportedAssets& assets)
        : request_(request), scene_(*request.scene), options_(request.options), assets_(assets), tree_(scene_) {}

    SceneObject* Build() {
        root_ = SceneObject::Create(request_.name, request_.wrapper);
        // The tree lists a parent before its children, so objects_[node.parent] exists by the time
        // it is read.
        for (const FoldedNodeTree::Node& node : tree_.nodes()) {
            Transform* parent = node.parent < 0 ? &root_->transform() : objects_[static_cast<std::size_t>(node.parent)];
            SceneObject* object = SceneObject::Create(node.name, parent);
            PlaceLocal(object->transform(), FoldedNodeTree::RestTransform(node));
            objects_.push_back(&object->transform());
            // When several nodes share a name, the first in tree order keeps it, and bones,
            // cameras and lights with that name resolve to it.
            byName_.try_emplace(node.name, &object->transform());
        }
        if (options_.importMeshes)
            for (std::size_t i = 0; i < tree_.nodes().size(); ++i) AddMeshes(tree_.nodes()[i], *objects_[i]);
        if (options_.importCameras)
            for (unsigned i = 0; i < scene_.mNumCameras; ++i) AddCamera(*scene_.mCameras[i]);
        if (options_.importLights)
            for (unsigned i = 0; i < scene_.mNumLights; ++i) AddLight(*scene_.mLights[i]);
        AddClips();
        return root_;
    }

private:
    // Builds each material on first use and hands the same one to later meshes with that index.
    // The plain fallback, used when materials are off or the index is out of range, is new each
    // time and isn't recorded in the assets.
    std::shared_ptr<Material> MaterialFor(unsigned index) {
        if (!options_.importMaterials || index >= scene_.mNumMaterials) return std::make_shared<Material>();
        auto& slot = materials_[index];
        if (!slot) {
            slot = BuildMaterial(scene_, *scene_.mMaterials[index], request_.modelFolder, request_.basePath,
                                 assets_.textures);
            assets_.materials.push_back(slot);
        }
        return slot;
    }

    void AddMeshes(const FoldedNodeTree::Node& node, Transform& object) {
        // The last link of the chain is the real node; the ones before it are pivot helpers, whose
        // meshes are not read.
        const aiNode& real = *node.chain.back();
        std::vector<const aiMesh*> parts;
        for (unsigned i = 0; i < real.mNumMeshes; ++i)
            if (real.mMeshes[i] < scene_.mNumMeshes) parts.push_back(scene_.mMeshes[real.mMeshes[i]]);
        if (parts.empty()) return;
        if (options_.combineMeshes) {
            AttachMesh(object, parts);
            return;
        }
        // The first mesh sits on the node itself, any others on children named after them.
        AttachMesh(object, {parts[0]});
        for (std::size_t i = 1; i < parts.size(); ++i)
            AttachMesh(SceneObject::Create(parts[i]->mName.C_Str(), &object)->transform(), {parts[i]});
    }

    void AttachMesh(Transform& object, const std::vector<const aiMesh*>& parts) {
        BuiltMesh built = BuildMesh(parts);
        assets_.meshes.push_back(built.mesh);
        // One material covers the whole mesh, so combined parts all take the first part's.
        const std::shared_ptr<Material> material = MaterialFor(parts.front()->mMaterialIndex);
        SceneObject& owner = object.sceneObject();
        if (!built.mesh->skinned()) {
            owner.AddComponent<MeshFilter>()->mesh = built.mesh;
            owner.AddComponent<MeshRenderer>()->sharedMaterial = material;
            return;
        }
        auto* renderer = owner.AddComponent<SkinnedMeshRenderer>();
        renderer->sharedMesh = built.mesh;
        renderer->sharedMaterial = material;
        Transform* top = nullptr;
        for (const std::string& boneName : built.boneNames) {
            const auto found = byName_.find(boneName);
            Transform* bone = found == byName_.end() ? nullptr : found->second;
            // A bone without a matching node still gets a null entry, because bones[i] has to stay
            // paired with bindposes[i].
            renderer->bones.emplace_back(bone);
            // The bone nearest the top of the hierarchy becomes the root bone; on a tie the
            // earlier one stays.
            if (bone && (!top || NodeDepth(*bone) < NodeDepth(*top))) top = bone;
        }
        renderer->rootBone = top;
    }

    Transform* NodeNamed(const aiString& name) {
        const auto found = byName_.find(name.C_Str());
        return found == byName_.end() ? nullptr : found->second;
    }

    // Assimp's cameras and lights face their own direction in the node; ours face +Z, so each gets a child
    // turned that way.
    SceneObject* FacingChild(Transform& node, const char* suffix, const aiVector3D& direction, const aiVector3D& up) {
        SceneObject* child = SceneObject::Create(node.name() + suffix, &node);
        const glm::vec3 forward = glm::normalize(ToLeftHanded(direction));
        // A missing up vector arrives as zero length and can't be normalised, so +Y stands in.
        const glm::vec3 upward =
            glm::length(ToLeftHanded(up)) > 0.0f ? glm::normalize(ToLeftHanded(up)) : glm::vec3(0, 1, 0);
        // Builds a perpendicular basis around forward: up +Y and forward +Z give right +X and no
        // rotation. Up is then derived again from the other two, as the file's may not be at a
        // right angle to forward.
        const glm::vec3 right = glm::normalize(glm::cross(upward, forward));
        child->transform().SetLocalRotation(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
        return child;
    }

    void AddCamera(const aiCamera& source) {
        Transform* node = NodeNamed(source.mName);
        if (!node) return;
        auto* camera = FacingChild(*node, " camera", source.mLookAt, source.mUp)->AddComponent<Camera>();
        // Without an aspect ratio in the file, 16:9 is assumed.
        const float aspect = source.mAspect > 0.0f ? source.mAspect : 16.0f / 9.0f;
        // Converts the horizontal angle to a vertical one through the tangent of its half: 90
        // degrees at 16:9 gives atan(1 / 1.778) = 29.4, doubled to about 58.7 degrees.
        camera->fieldOfView = glm::degrees(2.0f * std::atan(std::tan(source.mHorizontalFOV / 2.0f) / aspect));
        // Clip planes that make no sense leave the camera's defaults in place.
        if (source.mClipPlaneNear > 0.0f) camera->nearClipPlane = source.mClipPlaneNear;
        if (source.mClipPlaneFar > source.mClipPlaneNear) camera->farClipPlane = source.mClipPlaneFar;
    }

    void AddLight(const aiLight& source) {
        Transform* node = NodeNamed(source.mName);
        // Other light types, such as spot and area lights, are left out.
        if (!node || (source.mType != aiLightSource_DIRECTIONAL && source.mType != aiLightSource_POINT)) return;
        // A point light shines all round, so a fixed direction is used to give FacingChild
        // something it can normalise.
        const aiVector3D direction =
            source.mType == aiLightSource_DIRECTIONAL ? source.mDirection : aiVector3D(0, 0, -1);
        auto* light = FacingChild(*node, " light", direction, source.mUp)->AddComponent<Light>();
        light->type = source.mType == aiLightSource_DIRECTIONAL ? LightType::Directional : LightType::Point;
        const aiColor3D& c = source.mColorDiffuse;
        // Splits brightness from colour: (2, 1, 0.5) becomes intensity 2 and colour (1, 0.5,
        // 0.25). The tiny floor prevents division by zero for a black light.
        const float intensity = std::max({c.r, c.g, c.b, 1e-6f});
        light->color = glm::vec4(c.r / intensity, c.g / intensity, c.b / intensity, 1.0f);
        light->intensity = intensity;
    }

    void AddClips() {
        if (scene_.mNumAnimations == 0) return;
        std::vector<std::shared_ptr<AnimationClip>> clips;
        for (unsigned i = 0; i < scene_.mNumAnimations; ++i) {
            auto clip = BuildClip(*scene_.mAnimations[i], tree_, static_cast<int>(i));
            // Wrap mode and legacy flag are set before clipCreated runs, so the callback sees
            // them.
            clip->wrapMode = options_.animationWrapMode;
            clip->legacy = options_.useLegacyAnimations;
            assets_.clips.push_back(clip);
            clips.push_back(clip);
            if (request_.clipCreated) request_.clipCreated(static_cast<int>(i), clip);
        }
        // Legacy clips go onto an Animation component by name; otherwise each clip becomes a state
        // at speed 1 in a single-layer controller, in file order.
        if (options_.useLegacyAnimations) {
            auto* animation = root_->AddComponent<Animation>();
            animation->playAutomatically = options_.autoPlayAnimations;
            for (const auto& clip : clips) animation->AddClip(clip, clip->name);
            return;
        }
        auto controller = std::make_shared<AnimatorController>();
        AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        for (const auto& clip : clips) layer.states.push_back({clip->name, clip, 1.0f});
        controller->layers.push_back(std::move(layer));
        auto* animator = root_->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        animator->avatar = AvatarBuilder::BuildGenericAvatar();
    }

    const ModelBuildRequest& request_;
    const aiScene& scene_;
    const ModelImporterOptions& options_;
    ImportedAssets& assets_;
    // Built from scene_, which must therefore be declared before it. BuildClip reads the same
    // tree, so curves and objects agree on the nodes.
    FoldedNodeTree tree_;
    SceneObject* root_ = nullptr;
    // Parallel to tree_.nodes(): the object at index i was made from node i.
    std::vector<Transform*> objects_;
    std::unordered_map<std::string, Transform*> byName_;
    std::unordered_map<unsigned, std::shared_ptr<Material>> materials_;
};

}  // namespace

// Both request.scene and its root node must exist, as they are dereferenced unchecked. The
// returned object is the new root under request.wrapper.
SceneObject* BuildModel(const ModelBuildRequest& request, ImportedAssets& assets) {
    return Builder(request, assets).Build();
}

}  // namespace engine
