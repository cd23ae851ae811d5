/*
 * Plays a finished read back as animation and copies each pose onto the characters. The reader's
 * completion event starts Stepping, which for each frame moves the playback skeleton, passes its
 * pose through pose_ to the models and, if set, adds root motion. OnReadCompleteOnPrem and
 * SampleFromValues show single frames through the same UpdateModelsJoints. OnStart makes the
 * skeletons' pose handlers, without which no pose is copied. The reader's type decides which of
 * the two skeleton pairs is in use.
 */
#include "motion/ai/AIPlayer.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/SingletonSlot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace quorrix {

AIPlayer& AIPlayer::Instance() {
    if (AIPlayer* found = SingletonSlot<AIPlayer>::Find()) return *found;
    throw std::logic_error("AI Player could not be found. Remember to place it on the scene you are using.");
}

void AIPlayer::OnCreate() {
    SingletonSlot<AIPlayer>::Set(this);
    if (reader) {
        reader->OnReadComplete.Subscribe(*this, [this] { OnReadComplete(); });
        reader->OnReadComplete_OnPrem.Subscribe(*this, [this] { OnReadCompleteOnPrem(); });
    }
    SetActive(active);
}

std::unique_ptr<engine::HumanPoseHandler> AIPlayer::MakeHandler(std::shared_ptr<const engine::Avatar> avatar,
                                                                engine::Transform* root) {
    // Callers take null as "no pose to copy": a missing avatar or root and an avatar the handler
    // rejects all end that way, the last with a warning.
    if (!avatar || !root) return nullptr;
    try {
        return std::make_unique<engine::HumanPoseHandler>(std::move(avatar), *root);
    } catch (const std::invalid_argument& error) {
        engine::Log::Warning("No humanoid pose for " + root->sceneObject().name() + ": " + error.what());
        return nullptr;
    }
}

std::unique_ptr<engine::HumanPoseHandler> AIPlayer::MakeFirstChildHandler(const engine::Component* owner,
                                                                          std::shared_ptr<const engine::Avatar> avatar) {
    if (!owner || owner->transform().childCount() == 0) return nullptr;
    return MakeHandler(std::move(avatar), owner->transform().GetChild(0));
}

std::shared_ptr<const engine::Avatar> AIPlayer::AvatarBelow(const engine::Component* owner) {
    const auto* animator = owner ? owner->sceneObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
    return animator ? animator->avatar : nullptr;
}

void AIPlayer::OnStart() {
    playbackHandler30_ = MakeFirstChildHandler(playbackSkeleton30.get(), AvatarBelow(playbackSkeleton30.get()));
    playbackHandler31_ = MakeFirstChildHandler(playbackSkeleton31.get(), AvatarBelow(playbackSkeleton31.get()));
    tposeHandler30_ = MakeFirstChildHandler(tPoseSkeleton30.get(), tPoseSkeleton30 ? tPoseSkeleton30->avatar : nullptr);
    tposeHandler31_ = MakeFirstChildHandler(tPoseSkeleton31.get(), tPoseSkeleton31 ? tPoseSkeleton31->avatar : nullptr);
}

AISkeleton* AIPlayer::PlaybackSkeleton() const {
    // Without a reader the choice falls to 30 here and to 31 in TPoseSkeleton, since one tests for
    // Gen3x1 and the other for Gen3. The two handler getters follow the same rules.
    const bool gen3x1 = reader && reader->Type() == RigType::Gen3x1;
    return gen3x1 ? playbackSkeleton31.get() : playbackSkeleton30.get();
}

AIModel* AIPlayer::TPoseSkeleton() const {
    const bool gen3 = reader && reader->Type() == RigType::Gen3;
    return gen3 ? tPoseSkeleton30.get() : tPoseSkeleton31.get();
}

engine::HumanPoseHandler* AIPlayer::PlaybackHandler() {
    const bool gen3x1 = reader && reader->Type() == RigType::Gen3x1;
    return gen3x1 ? playbackHandler31_.get() : playbackHandler30_.get();
}

engine::HumanPoseHandler* AIPlayer::TPoseHandler() {
    const bool gen3 = reader && reader->Type() == RigType::Gen3;
    return gen3 ? tposeHandler30_.get() : tposeHandler31_.get();
}

float AIPlayer::FrameRate() const {
    // Gen3 text is stepped at four times the set rate: 30 gives 120 frames a second, a delay of
    // about 8.3 ms.
    return reader && reader->Type() == RigType::Gen3 ? frameRate * 4.0f : frameRate;
}

bool AIPlayer::UseAssignedModel() const {
    return useAssignedModel_ && assignedModel_ && assignedModel_->enabled();
}

std::vector<AIModel*> AIPlayer::ActiveModels() const {
    if (UseAssignedModel()) return {assignedModel_.get()};
    std::vector<AIModel*> models;
    // Empty entries are left out, so an index passed to SetModelActive counts the models present,
    // not the slots of aiModels.
    for (const auto& model : aiModels)
        if (model) models.push_back(model.get());
    return models;
}

void AIPlayer::Startup() {
    if (reader) reader->Startup();
}

void AIPlayer::SetActive(bool value) {
    if (value) {
        if (showAllModels)
            for (AIModel* model : ActiveModels()) model->sceneObject().SetActive(true);
        if (reader) reader->Stop();
    } else {
        if (reader) reader->Stop();
        for (AIModel* model : ActiveModels()) model->sceneObject().SetActive(false);
    }
}

void AIPlayer::SetModelActive(int index) {
    const std::vector<AIModel*> models = ActiveModels();
    for (std::size_t i = 0; i < models.size(); ++i)
        models[i]->sceneObject().SetActive(static_cast<int>(i) == index);
    selectedIndex_ = index;
}

void AIPlayer::ChangeModel(int way) {
    const int count = static_cast<int>(ActiveModels().size());
    if (count == 0) return;
    // The remainder keeps its sign in C++: from model 0 of 3, a way of -1 gives -1, which wraps to
    // 2.
    int index = (selectedIndex_ + way) % count;
    if (index < 0) index += count;
    SetModelActive(index);
}

void AIPlayer::AssignModel(engine::SceneObject* model) {
    if (!model) return;
    // A take that drives the earlier model ends here; the next OnReadComplete starts stepping
    // again.
    if (assignedModel_) StopRoutine(stepping_);
    model->transform().SetParent(focusPivot.get(), false);
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    AIModel* driven = model->GetComponent<AIModel>();
    if (!driven) {
        driven = model->AddComponent<AIModel>();
        driven->SetupAuto();
    }
    // A disabled AIModel is not taken over: the earlier assignment and its handler stay.
    if (!driven->enabled()) return;
    useAssignedModel_ = true;
    assignedModel_ = driven;
    driven->GetDistances();
    modelHandler_ = MakeHandler(driven->avatar, driven->pivot.get());
}

void AIPlayer::SetupModels() {
    if (playbackHandler31_) playbackHandler31_->GetHumanPose(pose_);
    if (!UseAssignedModel()) {
        for (const auto& ref : aiModels) {
            AIModel* model = ref.get();
            if (!model || !model->hipJoint || !model->pivot) continue;
            const glm::vec3 before = model->hipJoint->position();
            modelHandler_ = MakeHandler(model->avatar, model->pivot.get());
            if (modelHandler_ && playbackHandler31_) modelHandler_->SetHumanPose(pose_);
            // Posing can move the hips, and the default position takes that shift back: hips going
            // from y 0.9 to 1.0 with the pivot at 0 give a default y of -0.1.
            const glm::vec3 shift = model->hipJoint->position() - before;
            model->SetDefaultPosition(model->pivot->position() - shift);
        }
    }
    // ResetModelValues puts the playback skeleton back here before the take loops.
    if (AISkeleton* skeleton = PlaybackSkeleton()) playbackPos_ = skeleton->transform().localPosition();
    if (AIModel* tPose = TPoseSkeleton()) tPose->GetDistances();
    if (!showAllModels && focusPivot) {
        const glm::vec3 focus = focusPivot->localPosition();
        for (AIModel* model : ActiveModels()) {
            engine::Transform& placed = model->transform();
            placed.SetLocalPosition({focus.x, placed.localPosition().y, focus.z});
        }
    }
}

void AIPlayer::OnReadComplete() {
    // A new read replaces the running take, so that two routines do not step the same skeleton.
    StopRoutine(stepping_);
    stepping_ = StartRoutine(Stepping());
}

void AIPlayer::OnReadCompleteOnPrem() {
    AISkeleton* skeleton = PlaybackSkeleton();
    if (!skeleton) return;
    skeleton->SetupBonesToReader();
    // A chunk carries one frame, so index 0 is the one to show. The bones are bound first because
    // each scan brings new lists.
    skeleton->UpdateBonesAt(0);
    UpdateModelsJoints();
}

engine::Routine AIPlayer::Stepping() {
    for (;;) {
        co_await engine::EndOfFrame{};
        const double frameDelay = 1.0 / FrameRate();
        // frameCount throws without keys, so the empty list is tested first.
        const int length = reader && !reader->bonesInfo().empty() ? reader->frameCount() : 0;
        AISkeleton* skeleton = PlaybackSkeleton();
        if (length == 0 || !skeleton) co_return;
        double accumulated = 0.0;
        for (int i = 0; i < length;) {
            skeleton->UpdateBonesAt(i);
            UpdateModelsJoints();
            if (useRootMotion) UpdateRootMotion(i);
            double mark = engine::Time::time();
            // Time left over from the previous frame counts towards this one, so short delays even
            // out to the set rate.
            while (accumulated < frameDelay) {
                co_await engine::EndOfFrame{};
                // A stopped reader ends its take at once: something else drives the characters now.
                if (reader->bonesInfo().empty()) co_return;
                accumulated += engine::Time::time() - mark;
                mark = engine::Time::time();
            }
            // One frame per frame delay; whole delays that built up beyond that are skipped.
            const double before = accumulated;
            ++i;
            accumulated -= frameDelay;
            // With a 10 ms delay and 35 ms built up, i moves on by 3 and 5 ms carry over: one step
            // above, then two here while late is 35 and 25.
            for (double late = before; late > 2.0 * frameDelay; late -= frameDelay) {
                ++i;
                accumulated -= frameDelay;
            }
        }
        co_await engine::WaitSeconds(loopDelay);
        ResetModelValues();
    }
}

void AIPlayer::UpdateModelsJoints() {
    if (!PlaybackHandler()) return;
    // A Gen3 take moves skeleton 30, so its pose is first carried to skeleton 31, the one source
    // the models copy from.
    if (reader && reader->Type() == RigType::Gen3 && playbackHandler30_ && playbackHandler31_) {
        playbackHandler30_->GetHumanPose(pose_);
        playbackHandler31_->SetHumanPose(pose_);
    }
    if (!playbackHandler31_) return;
    playbackHandler31_->GetHumanPose(pose_);
    for (AIModel* model : ActiveModels()) {
        if (!UseAssignedModel()) {
            // modelHandler_ has room for one model, so each model of a list needs its own handler
            // made just before use.
            modelHandler_ = MakeHandler(model->avatar, model->pivot.get());
            engine::Log::Info("Assigning " + model->sceneObject().name() + " not!");
        }
        if (modelHandler_) modelHandler_->SetHumanPose(pose_);
    }
}

void AIPlayer::UpdateRootMotion(int index) {
    const std::shared_ptr<const BoneInfo> root = reader ? reader->GetBoneInfo("root_t") : nullptr;
    // A take without "root_t", or with fewer values there than frames, gets no root motion for
    // this frame.
    if (!root || index < 0 || static_cast<std::size_t>(index) >= root->values().size()) return;
    glm::vec3 p = root->values()[static_cast<std::size_t>(index)].vector3;
    if (reader->isRightHanded) p.x = -p.x;
    UpdateRootMotion(index == 0, p);
}

void AIPlayer::UpdateRootMotion(bool isFirstFrame, glm::vec3 value) {
    AISkeleton* skeleton = PlaybackSkeleton();
    AIModel* tPose = TPoseSkeleton();
    if (!skeleton || !tPose || !tPose->hipJoint) return;
    if (isFirstFrame) {
        if (skeleton->hips) skeleton->rootPos = skeleton->hips->localPosition();
        startRootPos_ = value;
        startRootDelta_ = tPose->hipJoint->localPosition() - value;
        // The first frame only records starting points and moves nothing. Hidden models get the
        // start too, so one shown later in the take already has it.
        for (AIModel* model : ActiveModels()) {
            model->SetRootPos(value);
            model->SetInputStart(value);
        }
        return;
    }
    // motionAxis scales the way travelled since the first frame: 0 holds the start, 1 follows the
    // take.
    const glm::vec3 target = startRootPos_ + (value - startRootPos_) * motionAxis;
    const float tHip = tPose->hipJoint->localPosition().y;
    skeleton->UpdateRootMotionAt(target);
    for (AIModel* model : ActiveModels()) {
        if (!model->sceneObject().activeSelf()) continue;
        // With T-pose hips at 1.0 and a start of 0.9 the delta is 0.1, so a target of 1.1 gives y
        // 1.0. A target below 1.0 keeps the start height, and AdjustFootPivoting lowers the pivots
        // instead.
        const float y = target.y >= tHip ? target.y - startRootDelta_.y : startRootPos_.y;
        model->ApplyPositionDelta({target.x, y, target.z});
    }
    if (target.y < tHip) AdjustFootPivoting();
}

void AIPlayer::AdjustFootPivoting() {
    AISkeleton* skeleton = PlaybackSkeleton();
    AIModel* base = skeleton ? skeleton->GetComponent<AIModel>() : nullptr;
    AIModel* tPose = TPoseSkeleton();
    if (base && tPose) AdjustFootPivoting(*base, *tPose);
}

void AIPlayer::AdjustFootPivoting(AIModel& baseModel, AIModel& tPose) {
    if (!baseModel.hipJoint || !tPose.hipJoint) return;
    const float a = baseModel.hipJoint->position().y;
    const float b = tPose.hipJoint->position().y;
    const auto hit = engine::Physics::Raycast(tPose.hipJoint->position(), {0.0f, -1.0f, 0.0f});
    // When the ray hits nothing, the floor is taken to lie at world height 0.
    const float c = hit ? hit->point.y : 0.0f;
    // T-pose hips on the floor give no share to take; the characters stay where they are.
    if (c == b) return;
    // The share of the hip height by which the played hips differ: at 0.6 against T-pose hips at
    // 1.0 and a floor at 0, k is 0.4, and a floorDistance of 0.9 puts the pivot at -0.36.
    const float k = std::abs((a - b) / (c - b));
    for (AIModel* model : ActiveModels()) {
        engine::Transform* pivot = model->pivot.get();
        if (!pivot) continue;
        const glm::vec3 local = pivot->localPosition();
        pivot->SetLocalPosition({local.x, -k * model->floorDistance, local.z});
    }
}

void AIPlayer::ResetModelValues() {
    if (useRootMotion)
        for (AIModel* model : ActiveModels()) model->ResetToDefault();
    if (AISkeleton* skeleton = PlaybackSkeleton()) skeleton->transform().SetLocalPosition(playbackPos_);
    if (tposeHandler31_) {
        // The T-pose goes into pose_, but only an assigned model is put into it, as modelHandler_
        // stays with that model between frames.
        tposeHandler31_->GetHumanPose(pose_);
        if (UseAssignedModel() && modelHandler_) modelHandler_->SetHumanPose(pose_);
    }
    // The next SampleFromValues then counts as a first frame and records a new start.
    firstValues_ = false;
}

void AIPlayer::SampleFromValues(std::span<const float> values) {
    if (values.size() != kPoseVectorSize) return;
    AISkeleton* skeleton = PlaybackSkeleton();
    if (!skeleton) return;
    skeleton->UpdateFromOnPrem(values, reader && reader->isRightHanded, false);
    UpdateModelsJoints();
    glm::vec3 p(values[0], values[1], values[2]);
    if (reader && reader->isRightHanded) p.x = -p.x;
    // Root motion applies here whatever useRootMotion says: the first call sets the start and
    // later ones move from it.
    UpdateRootMotion(!firstValues_, p);
    firstValues_ = true;
}

}  // namespace quorrix
