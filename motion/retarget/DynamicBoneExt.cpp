/*
 * Swings a bone chain by simulating one particle per bone, plus optional end particles that have
 * no transform. OnUpdate puts the bones back to their setup pose, animation may then pose them,
 * and OnLateUpdate reads that pose as the rest shape, steps the particles and writes the result to
 * the bones. Particles and bone frames are parallel arrays with parents ahead of their children,
 * and the passes rely on that order. A change of the hierarchy calls for SetupParticles, a change
 * of the settings for UpdateParameters.
 */
#include "motion/retarget/DynamicBoneExt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

namespace {

// Bounds the work after a long frame; the time beyond it is dropped, not caught up later.
constexpr int kMaxStepsPerFrame = 3;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zero gravity has no direction, and dividing by its length would spread NaN into the particles.
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

// The frame of a node turned and scaled under its parent's frame, with its origin at `origin` (world).
glm::mat4 FrameUnder(const glm::mat4& parentToWorld, const glm::quat& localRotation, const glm::vec3& localScale,
                     const glm::vec3& origin) {
    glm::mat3 turned = glm::mat3(parentToWorld) * glm::mat3_cast(localRotation);
    // Scaling the columns applies the scale before the rotation, so it stays along the node's own
    // axes.
    turned[0] *= localScale.x;
    turned[1] *= localScale.y;
    turned[2] *= localScale.z;
    glm::mat4 frame(turned);
    frame[3] = glm::vec4(origin, 1.0f);
    return frame;
}

// Moves the particle alone, along the line to its parent. At 0.15 from the parent with a rest
// length of 0.1, it shifts a third of the way, 0.05 inwards. Coincident points give no direction
// and stay put.
void KeepLength(glm::vec3& position, const glm::vec3& parentPosition, float restLength) {
    const glm::vec3 d = parentPosition - position;
    const float length = glm::length(d);
    if (length > 0.0f) position += d * ((length - restLength) / length);
}

// A missing curve or one without keys leaves the value as it is.
float Distributed(float value, const std::optional<engine::AnimationCurve>& curve, float along) {
    return curve && !curve->keys().empty() ? value * curve->Evaluate(along) : value;
}

}  // namespace

// Reflects v in the plane whose normal is axis, which must have unit length: (1, 2, 0) with the x
// axis gives (-1, 2, 0).
glm::vec3 DynamicBoneExt::MirrorVector(const glm::vec3& v, const glm::vec3& axis) {
    return v - axis * (2.0f * glm::dot(v, axis));
}

// A weight that is not finite counts as 0. Dropping to 0 restores the setup pose, as no later step
// would; leaving 0 restarts the particles at the bones, so that they do not jump from where they
// were last simulated.
void DynamicBoneExt::SetWeight(float w) {
    w = std::clamp(std::isfinite(w) ? w : 0.0f, 0.0f, 1.0f);
    if (m_Weight == w) return;
    if (w == 0.0f)
        InitTransforms();
    else if (m_Weight == 0.0f)
        ResetParticlesPosition();
    m_Weight = w;
}

void DynamicBoneExt::OnStart() { SetupParticles(); }

void DynamicBoneExt::OnEnable() { ResetParticlesPosition(); }

void DynamicBoneExt::OnDisable() { InitTransforms(); }

void DynamicBoneExt::OnUpdate() {
    // Before the frame's animation sampling, so that what the animation leaves is what the step starts from.
    if (canUpdate && m_Weight > 0.0f && !(m_DistantDisable && m_DistantDisabled)) InitTransforms();
}

void DynamicBoneExt::OnLateUpdate() {
    if (!canUpdate) return;
    // The flag lasts for one step and must be set again before the next frame that should swing.
    // OnUpdate reads it without clearing it, so it has to be set by then for the pose to be
    // restored as well.
    canUpdate = false;
    if (m_DistantDisable) CheckDistance();
    if (m_Weight > 0.0f && !(m_DistantDisable && m_DistantDisabled)) {
        const float t = static_cast<float>(engine::Time::deltaTime());
        engine::Log::Info("update time: " + std::to_string(t));
        UpdateDynamicBones(t);
    }
}

void DynamicBoneExt::SetupParticles() {
    m_Particles.clear();
    if (!m_Root) return;
    // Gravity in the root's own axes at setup; turned back with the root later, it tells how far
    // the root has tilted since.
    m_LocalGravity = glm::inverse(m_Root->rotation()) * m_Gravity;
    m_ObjectScale = std::abs(transform().lossyScale().x);
    m_ObjectPrevPosition = transform().position();
    m_ObjectMove = glm::vec3(0.0f);
    m_BoneTotalLength = 0.0f;
    AppendParticles(m_Root.get(), -1, 0.0f);
    m_BoneFrames.assign(m_Particles.size(), BoneFrame{});
    // Has to come after the particles are appended, since the curves are read by each one's share
    // of the total length.
    UpdateParameters();
}

bool DynamicBoneExt::HasEndParticle() const { return m_EndLength > 0.0f || m_EndOffset != glm::vec3(0.0f); }

// Depth first, a particle being stored before its children. A null b makes an end particle, which
// hangs at a fixed offset in its parent bone's space and gives the last bone something to point
// at.
void DynamicBoneExt::AppendParticles(engine::Transform* b, int parentIndex, float boneLength) {
    Particle p;
    p.m_Transform = b;
    p.m_ParentIndex = parentIndex;
    if (b) {
        p.m_Position = p.m_PrevPosition = b->position();
        p.m_InitLocalPosition = b->localPosition();
        p.m_InitLocalRotation = b->localRotation();
    } else {
        const engine::Transform& parentBone = *m_Particles[static_cast<std::size_t>(parentIndex)].m_Transform;
        if (m_EndLength > 0.0f) {
            const engine::Transform* grandParent = parentBone.parent();
            // The end continues the parent bone's own direction by m_EndLength of its length: with
            // the grandparent at height 1.0, the parent at 0.8 and a value of 0.5, it lies at 0.7.
            // Without a grandparent it goes along the local x axis.
            p.m_EndOffset =
                grandParent ? parentBone.InverseTransformPoint(parentBone.position() * 2.0f - grandParent->position()) *
                                  m_EndLength
                            : glm::vec3(m_EndLength, 0.0f, 0.0f);
        } else {
            // m_EndOffset is given in this object's axes, so it is converted to the bone's space
            // to turn with the bone from then on.
            p.m_EndOffset =
                parentBone.InverseTransformPoint(transform().TransformDirection(m_EndOffset) + parentBone.position());
        }
        p.m_Position = p.m_PrevPosition = parentBone.TransformPoint(p.m_EndOffset);
    }
    if (parentIndex >= 0) {
        const float length =
            glm::distance(m_Particles[static_cast<std::size_t>(parentIndex)].m_Transform->position(), p.m_Position);
        if (length <= 0.0f)
            engine::Log::Warning("Spring bone " + (b ? b->sceneObject().name() : std::string("end")) +
                                 " has no length; it is not turned towards it");
        boneLength += length;
        p.m_BoneLength = boneLength;
        // The longest path from the root, not the sum over branches, so that the furthest particle
        // sits at 1 on the curves.
        m_BoneTotalLength = std::max(m_BoneTotalLength, boneLength);
    }
    const int index = static_cast<int>(m_Particles.size());
    m_Particles.push_back(p);
    if (!b) return;
    // An excluded child ends the chain on that branch; it gets an end particle in its place if one
    // is configured.
    for (engine::Transform* child : b->children()) {
        const bool excluded = std::any_of(m_Exclusions.begin(), m_Exclusions.end(),
                                          [child](const engine::Ref<engine::Transform>& e) { return e == child; });
        if (!excluded)
            AppendParticles(child, index, boneLength);
        else if (HasEndParticle())
            AppendParticles(nullptr, index, boneLength);
    }
    if (b->childCount() == 0 && HasEndParticle()) AppendParticles(nullptr, index, boneLength);
}

// Starts again from the base settings, so repeated calls do not compound the curves: a damping of
// 0.2 where the curve reads 0.5 gives 0.1 each time. It also takes the root's present rotation as
// the new rest direction for gravity.
void DynamicBoneExt::UpdateParameters() {
    if (!m_Root) return;
    m_LocalGravity = glm::inverse(m_Root->rotation()) * m_Gravity;
    for (Particle& p : m_Particles) {
        p.m_Damping = m_Damping;
        p.m_Elasticity = m_Elasticity;
        p.m_Stiffness = m_Stiffness;
        p.m_Inert = m_Inert;
        p.m_Radius = m_Radius;
        if (m_BoneTotalLength > 0.0f) {
            const float along = p.m_BoneLength / m_BoneTotalLength;
            p.m_Damping = Distributed(p.m_Damping, m_DampingDistrib, along);
            p.m_Elasticity = Distributed(p.m_Elasticity, m_ElasticityDistrib, along);
            p.m_Stiffness = Distributed(p.m_Stiffness, m_StiffnessDistrib, along);
            p.m_Inert = Distributed(p.m_Inert, m_InertDistrib, along);
            p.m_Radius = Distributed(p.m_Radius, m_RadiusDistrib, along);
        }
        p.m_Damping = std::clamp(p.m_Damping, 0.0f, 1.0f);
        p.m_Elasticity = std::clamp(p.m_Elasticity, 0.0f, 1.0f);
        p.m_Stiffness = std::clamp(p.m_Stiffness, 0.0f, 1.0f);
        p.m_Inert = std::clamp(p.m_Inert, 0.0f, 1.0f);
        p.m_Radius = std::max(p.m_Radius, 0.0f);
    }
}

// Acts on a change of state alone. Coming back into range restarts the particles at the bones;
// with neither a reference object nor a main camera the state stays as it was.
void DynamicBoneExt::CheckDistance() {
    const engine::Transform* reference = m_ReferenceObject.get();
    if (!reference) {
        if (const engine::Camera* camera = engine::Camera::main()) reference = &camera->transform();
    }
    if (!reference) return;
    const glm::vec3 offset = reference->position() - transform().position();
    const bool far = glm::dot(offset, offset) > m_DistanceToObject * m_DistanceToObject;
    if (far == m_DistantDisabled) return;
    if (!far) ResetParticlesPosition();
    m_DistantDisabled = far;
}

// Looks at the bone each particle hangs from, not at its own, because end particles have none by
// design.
bool DynamicBoneExt::ChainIntact() const {
    return std::all_of(m_Particles.begin(), m_Particles.end(), [this](const Particle& p) {
        return p.m_ParentIndex < 0
                   ? static_cast<bool>(p.m_Transform)
                   : static_cast<bool>(m_Particles[static_cast<std::size_t>(p.m_ParentIndex)].m_Transform);
    });
}

void DynamicBoneExt::UpdateDynamicBones(float t) {
    if (!m_Root) return;
    // A bone destroyed inside the chain takes its particles' frames with it.
    if (!ChainIntact()) SetupParticles();
    m_ObjectScale = std::abs(transform().lossyScale().x);
    const glm::vec3 position = transform().position();
    m_ObjectMove = position - m_ObjectPrevPosition;
    m_ObjectPrevPosition = position;

    // A rate of 0 means one step per frame. Otherwise unused time carries over: at a rate of 60, a
    // frame of 0.04 s runs two steps and keeps about 0.0067 s.
    int steps = 1;
    if (m_UpdateRate > 0.0f) {
        const float dt = 1.0f / m_UpdateRate;
        m_Time += t;
        steps = 0;
        while (m_Time >= dt) {
            m_Time -= dt;
            if (++steps >= kMaxStepsPerFrame) {
                m_Time = 0.0f;
                break;
            }
        }
    }
    // Must precede the steps and the writing of bones, while the transforms still hold the
    // animated pose that serves as rest.
    ReadBoneFrames();
    for (const auto& collider : m_Colliders)
        if (collider && collider->isActiveAndEnabled()) collider->Prepare();
    if (steps == 0) {
        SkipUpdateParticles();
    } else {
        for (int i = 0; i < steps; ++i) {
            UpdateParticles1();
            UpdateParticles2();
            // The object's move belongs to the first step; further steps in the same frame would
            // apply it again.
            m_ObjectMove = glm::vec3(0.0f);
        }
    }
    // Needed even when no step ran, because OnUpdate has put the bones back to their setup pose.
    ApplyParticlesToTransforms();
}

glm::vec3 DynamicBoneExt::LocalGravityNow() const { return m_Root->rotation() * m_LocalGravity; }

void DynamicBoneExt::UpdateParticles1() {
    const glm::vec3 direction = NormalizedOrZero(m_Gravity);
    // Takes out the gravity the rest pose already bears. With the root as at setup all of it
    // cancels; tilted by 60 degrees half remains, and from 90 degrees on it acts in full.
    const glm::vec3 alongRest = direction * std::max(0.0f, glm::dot(LocalGravityNow(), direction));
    const glm::vec3 force = (m_Gravity - alongRest + m_Force) * m_ObjectScale;
    for (Particle& p : m_Particles) {
        if (p.m_ParentIndex < 0) {
            p.m_PrevPosition = p.m_Position;
            p.m_Position = p.m_Transform->position();
            continue;
        }
        // Verlet integration: the velocity is the difference of the last two positions, and force
        // is a displacement per step, with no time factor.
        const glm::vec3 velocity = p.m_Position - p.m_PrevPosition;
        const glm::vec3 move = m_ObjectMove * p.m_Inert;
        // Shifting both positions carries the particle along without adding velocity. If the
        // object moves 0.1 with an inertia of 0.25, 0.025 is carried and the rest shows as lag.
        p.m_PrevPosition = p.m_Position + move;
        p.m_Position += velocity * (1.0f - p.m_Damping) + force + move;
    }
}

void DynamicBoneExt::ReadBoneFrames() {
    if (m_Particles.empty()) return;
    const engine::Transform& root = *m_Particles.front().m_Transform;
    BoneFrame& rootFrame = m_BoneFrames.front();
    rootFrame.toWorld = root.LocalToWorld();
    rootFrame.rotation = root.rotation();
    rootFrame.origin = glm::vec3(rootFrame.toWorld[3]);
    rootFrame.framed = true;
    if (const engine::Transform* above = root.parent()) {
        m_RootParentFrame.toWorld = above->LocalToWorld();
        m_RootParentFrame.rotation = above->rotation();
    } else {
        m_RootParentFrame.toWorld = glm::mat4(1.0f);
        m_RootParentFrame.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    for (std::size_t i = 1; i < m_Particles.size(); ++i) {
        const Particle& p = m_Particles[i];
        // The 3 x 3 part suffices, as offsets have no origin; it includes the scale, so rest
        // lengths are in world units.
        const glm::mat3 parentFrame(m_Particles[static_cast<std::size_t>(p.m_ParentIndex)].m_Transform->LocalToWorld());
        BoneFrame& frame = m_BoneFrames[i];
        // A bone's world place is its parent's frame applied to its local one: the rest length is that offset's.
        frame.restOffset = parentFrame * (p.m_Transform ? p.m_Transform->localPosition() : p.m_EndOffset);
        frame.restLength = glm::length(frame.restOffset);
    }
}

const DynamicBoneExt::BoneFrame& DynamicBoneExt::FrameAbove(const Particle& p) const {
    return p.m_ParentIndex < 0 ? m_RootParentFrame : m_BoneFrames[static_cast<std::size_t>(p.m_ParentIndex)];
}

const glm::mat4& DynamicBoneExt::ToWorld(std::size_t index) {
    BoneFrame& frame = m_BoneFrames[index];
    // Rebuilt from the frame above and the origin that ApplyParticlesToTransforms stored; both
    // must be current, which its parent-first order provides.
    if (!frame.framed) {
        const engine::Transform& bone = *m_Particles[index].m_Transform;
        frame.toWorld = FrameUnder(FrameAbove(m_Particles[index]).toWorld, bone.localRotation(), bone.localScale(),
                                   frame.origin);
        frame.framed = true;
    }
    return frame.toWorld;
}

void DynamicBoneExt::LimitToStiffness(Particle& p, const Particle& q, const BoneFrame& rest, bool pull) const {
    // Blends towards fully stiff as the weight falls: a stiffness of 0.2 at weight 0.5 becomes
    // 0.6, which lets a bone of length 0.1 stray 0.08 from rest. At 0 there is no limit, though
    // elasticity may still pull.
    const float stiffness = 1.0f + (p.m_Stiffness - 1.0f) * m_Weight;
    if (!(stiffness > 0.0f || (pull && p.m_Elasticity > 0.0f))) return;
    // The animated offset is hung from the parent's simulated position, so the rest shape follows
    // the swing above it.
    const glm::vec3 restPosition = q.m_Position + rest.restOffset;
    if (pull) p.m_Position += (restPosition - p.m_Position) * p.m_Elasticity;
    if (!(stiffness > 0.0f)) return;
    // Kept within 2 L (1 - s) of the rest position.
    const glm::vec3 d = restPosition - p.m_Position;
    const float length = glm::length(d);
    const float limit = rest.restLength * (1.0f - stiffness) * 2.0f;
    if (length > limit) p.m_Position += d * ((length - limit) / length);
}

void DynamicBoneExt::UpdateParticles2() {
    for (std::size_t i = 1; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        const Particle& q = m_Particles[static_cast<std::size_t>(p.m_ParentIndex)];
        const BoneFrame& rest = m_BoneFrames[i];
        // The order matters: pull towards rest, push out of colliders, flatten to the frozen
        // plane, and restore the length last so that no earlier correction leaves the bone
        // stretched. The parent has already had its turn and is final for this step.
        LimitToStiffness(p, q, rest, true);
        const float radius = p.m_Radius * m_ObjectScale;
        for (const auto& collider : m_Colliders)
            if (collider && collider->isActiveAndEnabled()) collider->Collide(p.m_Position, radius);
        if (m_FreezeAxis != FreezeAxis::None) {
            const engine::Transform& bone = *q.m_Transform;
            const glm::vec3 normal = m_FreezeAxis == FreezeAxis::X   ? bone.right()
                                     : m_FreezeAxis == FreezeAxis::Y ? bone.up()
                                                                     : bone.forward();
            // Removes the part along the frozen axis, which leaves the particle in the plane
            // through its parent.
            p.m_Position -= normal * glm::dot(p.m_Position - q.m_Position, normal);
        }
        KeepLength(p.m_Position, q.m_Position, rest.restLength);
    }
}

void DynamicBoneExt::SkipUpdateParticles() {
    for (std::size_t i = 0; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        if (p.m_ParentIndex < 0) {
            p.m_PrevPosition = p.m_Position;
            p.m_Position = p.m_Transform->position();
            continue;
        }
        // Both positions move, so the chain travels with the object while its velocity is kept for
        // the next real step.
        p.m_PrevPosition += m_ObjectMove;
        p.m_Position += m_ObjectMove;
        const Particle& q = m_Particles[static_cast<std::size_t>(p.m_ParentIndex)];
        // No elastic pull here: it is a share per step, and applying it on skipped frames would
        // make it depend on the frame rate.
        LimitToStiffness(p, q, m_BoneFrames[i], false);
        KeepLength(p.m_Position, q.m_Position, m_BoneFrames[i].restLength);
    }
}

void DynamicBoneExt::ApplyParticlesToTransforms() {
    // The root's frame was just read and stays valid; the others are rebuilt once their bone has
    // been placed.
    for (std::size_t i = 1; i < m_BoneFrames.size(); ++i) m_BoneFrames[i].framed = false;
    for (std::size_t i = 1; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        const auto parentIndex = static_cast<std::size_t>(p.m_ParentIndex);
        Particle& q = m_Particles[parentIndex];
        // Whatever went wrong upstream (a shape or force of NaN), the bones keep their last sound pose.
        if (!Finite(p.m_Position) || !Finite(q.m_Position)) {
            // Restarting from the bones clears the bad values, which would otherwise feed the next
            // step.
            ResetParticlesPosition();
            return;
        }
        engine::Transform& parentBone = *q.m_Transform;
        engine::Transform* bone = p.m_Transform.get();
        BoneFrame& parentFrame = m_BoneFrames[parentIndex];
        // A bone with several children has no single direction to follow, so it keeps its rotation
        // and its children are just moved.
        if (parentBone.childCount() <= 1) {
            const glm::vec3 from = parentFrame.rotation * (bone ? bone->localPosition() : p.m_EndOffset);
            const glm::vec3 to = p.m_Position - q.m_Position;
            const float fromLength = glm::length(from);
            const float toLength = glm::length(to);
            if (fromLength > 0.0f && toLength > 0.0f) {
                // Unit rotations: the conjugate is the inverse, without its divisions.
                const glm::quat above = FrameAbove(q).rotation;
                // The shortest turn from the rest direction to the simulated one, applied in world
                // space on top of the parent's rotation; glm::rotation needs unit vectors.
                const glm::quat turned =
                    glm::rotation(from * (1.0f / fromLength), to * (1.0f / toLength)) * parentFrame.rotation;
                parentBone.SetLocalRotation(glm::conjugate(above) * turned);
                parentFrame.rotation = glm::normalize(above * parentBone.localRotation());
                // The turn outdates the matrix, so ToWorld rebuilds it before the child is placed.
                parentFrame.framed = false;
            }
        }
        // An end particle has done its part by turning its parent.
        if (!bone) continue;
        // The parent's frame is affine: its 3 x 3 part inverted places the bone.
        const glm::mat4& parentToWorld = ToWorld(parentIndex);
        bone->SetLocalPosition(glm::inverse(glm::mat3(parentToWorld)) * (p.m_Position - glm::vec3(parentToWorld[3])));
        BoneFrame& frame = m_BoneFrames[i];
        frame.rotation = glm::normalize(parentFrame.rotation * bone->localRotation());
        frame.origin = p.m_Position;
    }
}

void DynamicBoneExt::InitTransforms() {
    for (const Particle& p : m_Particles)
        if (p.m_Transform) p.m_Transform->SetLocalPositionAndRotation(p.m_InitLocalPosition, p.m_InitLocalRotation);
}

// Equal positions mean no velocity, and taking the object's position anew keeps a jump made in the
// meantime out of the next move.
void DynamicBoneExt::ResetParticlesPosition() {
    for (Particle& p : m_Particles) {
        if (p.m_Transform) {
            p.m_Position = p.m_PrevPosition = p.m_Transform->position();
        } else if (const auto* parentBone = m_Particles[static_cast<std::size_t>(p.m_ParentIndex)].m_Transform.get()) {
            p.m_Position = p.m_PrevPosition = parentBone->TransformPoint(p.m_EndOffset);
        }
    }
    m_ObjectPrevPosition = transform().position();
}

}  // namespace quorrix
