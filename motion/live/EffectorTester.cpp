/*
 * Once a read completes, flattens the imported rig and the playback skeleton into lists, picks the
 * joints to compare by name and writes their local rotations as text. Building the text is
 * separate from writing it, so the report can also be had without a file.
 */
#include "motion/live/EffectorTester.h"

#include <set>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace quorrix {
namespace {

// `root` and everything below it, depth first in hierarchy order.
void CollectBelow(engine::Transform& root, std::vector<engine::Transform*>& out) {
    out.push_back(&root);
    for (std::size_t i = 0; i < root.childCount(); ++i) CollectBelow(*root.GetChild(i), out);
}

const char* RigTypeName(RigType type) {
    switch (type) {
        case RigType::Legacy: return "Legacy";
        case RigType::Gen2: return "Gen2";
        case RigType::Gen3: return "Gen3";
        case RigType::Gen3x1: return "Gen3x1";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

}  // namespace

// An unset rig or skeleton gives an empty list, and the report is then just its heading. Without a
// reader the heading has an empty name and the type Gen3.
std::string EffectorTester::Report() const {
    std::vector<engine::Transform*> fbx, skeleton;
    if (fbxFile) CollectBelow(*fbxFile, fbx);
    if (aiSkeleton) CollectBelow(*aiSkeleton, skeleton);
    std::set<std::string> fbxNames;
    for (engine::Transform* t : fbx) fbxNames.insert(t->sceneObject().name());
    std::vector<engine::Transform*> a, f;
    std::set<std::string> aNames;
    // Only joints without children count, and only if the rig has the name too: a childless "Hand"
    // is kept if the rig has a "Hand", but dropped once it has a finger below it.
    for (engine::Transform* t : skeleton)
        if (t->childCount() == 0 && fbxNames.count(t->sceneObject().name())) {
            a.push_back(t);
            aNames.insert(t->sceneObject().name());
        }
    for (engine::Transform* t : fbx)
        if (aNames.count(t->sceneObject().name())) f.push_back(t);

    std::string text = "EFFECTOR COMPARISON - " + (reader ? reader->InputName() : std::string()) + "(" +
                       RigTypeName(reader ? reader->Type() : RigType::Gen3) + ")\n\n\n";
    for (std::size_t k = 0; k < a.size() && k < f.size(); ++k) {
        if (k > 0) text += "\n\n";
        const glm::quat fr = f[k]->localRotation(), ar = a[k]->localRotation();
        text += a[k]->sceneObject().name() + ":\nFbx (w, x, y, z): " + Format(fr.x, fr.y, fr.z, fr.w) +
                "\nAI Skeleton (w, x, y, z): " + Format(ar.x, ar.y, ar.z, ar.w);
    }
    return text;
}

void EffectorTester::OnReadComplete() { WriteFile(FolderPathBelowData() + "/" + fileName + ".txt", Report()); }

}  // namespace quorrix
