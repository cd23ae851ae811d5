/*
 * Turns a rig's node tree into a HumanDescription by matching substrings of node names and
 * checking the tree's shape, with positions consulted only for a foot that stands apart from its
 * leg. Guess flattens the tree once, then LimbChain picks one chain for each leg and arm, and
 * everything later rests on those four. MapLeg, MapArm and MapFingers name the limb bones; the
 * trunk comes last, from where the legs' chains and the arms' chains join. The results go through
 * Mapping, which skips null nodes, so a bone that was not found has no entry. The index helpers
 * read chain[0], so a chain must be checked for being empty before it reaches them.
 */
#include "engine/humanoid/HumanBoneMapper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/humanoid/HumanTrait.h"
#include "engine/humanoid/NodeDepth.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using B = HumanBodyBones;
// None is a real answer, not a wildcard: InGroup compares sides exactly, so an unsided "Hips"
// stays out of both leg chains although it contains "hip".
enum class Side { None, Left, Right };

// English, then French ("jambe", "bras droit", "main gauche").
const std::initializer_list<std::string_view> kLegWords = {
    "leg",   "thigh", "calf",  "shin",   "knee",    "foot",  "ankle", "toe",   "ball",
    "femur", "tibia", "hip",   "jambe",  "cuisse",  "genou", "mollet", "pied", "cheville", "orteil"};
// LimbChain admits a node to an arm only by these words, so a name matching only the shoulder or
// forearm lists below would never reach the code that tests them. The accented spelling is the two
// UTF-8 bytes of é; the "p" after it is no hex digit, so the escape ends there.
const std::initializer_list<std::string_view> kArmWords = {
    "arm",   "shoulder", "clavicle", "collar", "elbow",  "hand",   "wrist",   "palm", "humerus",
    "radius", "bras",    "epaule",   "\xc3\xa9paule", "coude", "main", "poignet"};
const std::initializer_list<std::string_view> kShoulderWords = {"shoulder", "clavicle", "collar", "epaule",
                                                                "\xc3\xa9paule"};
// Names of the knee's bone in a leg chain; the thigh is the chain node above it. Biovision's "LeftHip" is
// the thigh, and "LHipJoint" above it only offsets the hip.
const std::initializer_list<std::string_view> kShinWords = {"knee",  "calf",     "shin",     "tibia",  "lowerleg",
                                                            "lowleg", "lower_leg", "leftleg", "rightleg", "genou",
                                                            "mollet"};
// Used only to look for a foot outside the chain; within a chain the foot is simply the second
// node after the thigh.
const std::initializer_list<std::string_view> kFootWords = {"foot", "ankle", "pied", "cheville"};
// "avant" is for "avant-bras", which gets into the chain by its "bras".
const std::initializer_list<std::string_view> kForearmWords = {"elbow", "forearm", "lowerarm", "lower_arm", "lowarm",
                                                               "coude", "avant"};

// Cuts a namespace prefix at the last colon, so "mixamorig:LeftArm" gives "LeftArm" and a prefix
// cannot decide the side or match a word. The result is a view into the argument and lives no
// longer than its text.
std::string_view BareName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, and the bytes of accented
    // letters are negative where char is signed, hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HasAny(const std::string& lower, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

// Tries the clearest sign first: a whole word for the side, then a lone "l" or "r" between
// separators, then a capital L or R before another capital. "leg_joint_L_1" has no side word, but
// splits into "leg", "joint", "l" and "1", so it is Left.
Side SideOf(std::string_view name) {
    const std::string_view bare = BareName(name);
    const std::string lower = Lower(bare);
    if (lower.find("left") != std::string::npos || lower.find("gauche") != std::string::npos) return Side::Left;
    if (lower.find("right") != std::string::npos || lower.find("droit") != std::string::npos) return Side::Right;
    std::string token;
    // Runs one step past the end so that the last token is tested too; without it the "l" of
    // "thigh.l" would be gathered and never compared.
    for (std::size_t i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && std::isalnum(static_cast<unsigned char>(lower[i]))) {
            token += lower[i];
            continue;
        }
        if (token == "l") return Side::Left;
        if (token == "r") return Side::Right;
        token.clear();
    }
    // "LHipJoint", "RThumb"
    if (bare.size() > 1 && IsUpper(bare[1])) {
        if (bare[0] == 'L') return Side::Left;
        if (bare[0] == 'R') return Side::Right;
    }
    return Side::None;
}

// Leaf markers that exporters add at chain ends.
bool IsEndMarker(const Transform& node) {
    const std::string lower = Lower(node.name());
    return lower.ends_with("end") || lower.ends_with("nub") || lower.ends_with("site");
}

bool InGroup(const Transform& node, Side side, std::initializer_list<std::string_view> words) {
    return !IsEndMarker(node) && SideOf(node.name()) == side && HasAny(Lower(BareName(node.name())), words);
}

// Levels below the node: 0 for a leaf, 2 for a node with a grandchild but nothing deeper. It
// serves to prefer the branch that goes on over a short side branch.
int Height(const Transform& node) {
    int height = 0;
    for (const Transform* child : node.children()) height = std::max(height, 1 + Height(*child));
    return height;
}

// Parents come before their children, and siblings keep their order; searches that keep the first
// of equal matches depend on this order.
void Collect(const Transform& node, std::vector<const Transform*>& out) {
    out.push_back(&node);
    for (const Transform* child : node.children()) Collect(*child, out);
}

// The longest chain of group members on one side (shallowest on a tie), following the member child with the
// deepest subtree at each step.
std::vector<const Transform*> LimbChain(const std::vector<const Transform*>& nodes, Side side,
                                        std::initializer_list<std::string_view> words) {
    std::vector<const Transform*> best;
    for (const Transform* start : nodes) {
        if (!InGroup(*start, side, words)) continue;
        // A node whose parent is in the group is already covered by a chain starting higher up, so
        // only the topmost members start one.
        if (start->parent() && InGroup(*start->parent(), side, words)) continue;
        std::vector<const Transform*> chain{start};
        for (const Transform* at = start;;) {
            const Transform* next = nullptr;
            // Only direct children are tried, so a node with a foreign name in the middle of a
            // limb ends the chain there. Of children equally deep the first wins.
            for (const Transform* child : at->children())
                if (InGroup(*child, side, words) && (!next || Height(*child) > Height(*next))) next = child;
            if (!next) break;
            chain.push_back(next);
            at = next;
        }
        if (chain.size() > best.size() ||
            (chain.size() == best.size() && !best.empty() && NodeDepth(*start) < NodeDepth(*best[0])))
            best = chain;
    }
    return best;
}

// Climbs from a, beginning with a itself, so the first node that also holds b is the lowest one
// they share. Null when the two have none in common.
const Transform* CommonAncestor(const Transform* a, const Transform* b) {
    for (const Transform* x = a; x; x = x->parent())
        if (b->IsChildOf(*x)) return x;
    return nullptr;
}

// Nodes strictly below `top` down to and including `bottom`.
std::vector<const Transform*> PathBelow(const Transform* top, const Transform* bottom) {
    std::vector<const Transform*> path;
    for (const Transform* t = bottom; t && t != top; t = t->parent()) path.push_back(t);
    std::reverse(path.begin(), path.end());
    return path;
}

// The shallowest match, so a finger is found at its first joint. The search includes top itself,
// which callers must allow for.
const Transform* FindNamed(const Transform& top, std::string_view word) {
    std::vector<const Transform*> below;
    Collect(top, below);
    const Transform* best = nullptr;
    for (const Transform* node : below)
        if (!IsEndMarker(*node) && Lower(BareName(node->name())).find(word) != std::string::npos &&
            (!best || NodeDepth(*node) < NodeDepth(*best)))
            best = node;
    return best;
}

class Mapping {
public:
    explicit Mapping(HumanDescription& description) : description_(description) {}
    // Stores the full name, prefix included, because a description refers to nodes by exact name;
    // BareName is for matching only.
    void Set(B bone, const Transform* node) {
        if (node) description_.human[bone] = node->name();
    }

private:
    HumanDescription& description_;
};

// The index of the node right above the first one (from the second on) named with one of the words.
std::optional<std::size_t> AboveNamed(const std::vector<const Transform*>& chain,
                                      std::initializer_list<std::string_view> words) {
    // Starting at 1 keeps i - 1 in range: a chain headed by a node with such a name has nothing
    // above it to return. For LeftShoulder, LeftArm, LeftForeArm, LeftHand the match is at 2 and
    // the result is 1.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (HasAny(Lower(BareName(chain[i]->name())), words)) return i - 1;
    return std::nullopt;
}

// The thigh: above the node named like a shin, else below a hip offset ("LHipJoint") that heads a long chain.
std::size_t ThighIndex(const std::vector<const Transform*>& chain) {
    if (const auto above = AboveNamed(chain, kShinWords)) return *above;
    const std::string top = Lower(BareName(chain[0]->name()));
    // More than four nodes means that thigh, shin, foot and toes still remain once the offset is
    // dropped.
    return chain.size() > 4 && top.find("hip") != std::string::npos && top.find("joint") != std::string::npos ? 1 : 0;
}

// A foot outside the leg chain, as rigs with IK feet have it (the foot a child of the rig's root, the shin
// ending where it sits): the side's foot-named node at the shin's end.
const Transform* DetachedFoot(const std::vector<const Transform*>& nodes, const Transform& shin, Side side) {
    const Transform* end = nullptr;
    for (const Transform* child : shin.children())
        if (IsEndMarker(*child)) end = child;
    if (!end) return nullptr;
    // The tolerance is a tenth of the shin's length, so it follows the rig's scale: a shin 0.4
    // long accepts a foot within 0.04 of its end. The rig must be in a pose where the foot sits at
    // the leg.
    const float near = 0.1f * glm::distance(shin.position(), end->position());
    for (const Transform* node : nodes)
        if (InGroup(*node, side, kFootWords) && !node->IsChildOf(shin) && !shin.IsChildOf(*node) &&
            glm::distance(node->position(), end->position()) <= near)
            return node;
    return nullptr;
}

void MapLeg(Mapping& map, const std::vector<const Transform*>& nodes, const std::vector<const Transform*>& chain,
            Side side) {
    const bool left = side == Side::Left;
    const std::array<B, 4> bones = left ? std::array{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, B::LeftToes}
                                        : std::array{B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, B::RightToes};
    const std::size_t thigh = ThighIndex(chain);
    for (std::size_t i = 0; thigh + i < chain.size() && i < bones.size(); ++i) map.Set(bones[i], chain[thigh + i]);
    // Exactly two nodes from the thigh on means that the chain stopped at the shin, so its last
    // node is the shin and the foot has to be sought elsewhere. Toes stay unset in this case.
    if (thigh + 2 == chain.size()) map.Set(bones[2], DetachedFoot(nodes, *chain.back(), side));
}

// The upper arm: above the node named like a forearm (Biovision's "LeftShoulder" is the upper arm, above
// "LeftElbow"), else after a leading shoulder node.
std::size_t UpperArmIndex(const std::vector<const Transform*>& chain) {
    if (const auto above = AboveNamed(chain, kForearmWords)) return *above;
    return chain.size() > 1 && HasAny(Lower(BareName(chain[0]->name())), kShoulderWords) ? 1 : 0;
}

const Transform* MapArm(Mapping& map, const std::vector<const Transform*>& chain, bool left) {
    const std::size_t at = UpperArmIndex(chain);
    // With the upper arm at index 0 there is no node for a shoulder, and the bone is left out:
    // LeftShoulder, LeftElbow, LeftWrist become upper arm, lower arm and hand.
    if (at > 0) map.Set(left ? B::LeftShoulder : B::RightShoulder, chain[at - 1]);
    const std::array<B, 3> bones = left ? std::array{B::LeftUpperArm, B::LeftLowerArm, B::LeftHand}
                                        : std::array{B::RightUpperArm, B::RightLowerArm, B::RightHand};
    // Stays null when the chain ends before a third bone, which tells Guess to skip the fingers.
    const Transform* hand = nullptr;
    for (std::size_t i = 0; i < bones.size() && at + i < chain.size(); ++i) {
        map.Set(bones[i], chain[at + i]);
        if (i == 2) hand = chain[at + i];
    }
    return hand;
}

void MapFingers(Mapping& map, const Transform& hand, bool left) {
    // The order must match HumanTrait's, since the bone index is computed from the position here:
    // three joints a finger, so the middle finger's second joint is first + 2 * 3 + 1, or first +
    // 7.
    const std::array<std::initializer_list<std::string_view>, 5> fingers = {
        {{"thumb"}, {"index"}, {"middle"}, {"ring"}, {"pinky", "little"}}};
    const int first = HumanTrait::Index(left ? B::LeftThumbProximal : B::RightThumbProximal);
    for (std::size_t f = 0; f < fingers.size(); ++f) {
        const Transform* node = nullptr;
        for (std::string_view word : fingers[f])
            if (!node) node = FindNamed(hand, word);
        // FindNamed may return the hand itself if its own name holds the word; that finger is then
        // skipped rather than mapped from the hand down.
        for (int joint = 0; joint < 3 && node && node != &hand; ++joint) {
            map.Set(HumanTrait::Bone(first + static_cast<int>(f) * 3 + joint), node);
            const Transform* next = nullptr;
            // Takes the first child that is no end marker, unless a later one carries the finger's
            // own word, so joints without a telling name are still followed.
            for (const Transform* child : node->children())
                if (!IsEndMarker(*child) && (!next || HasAny(Lower(BareName(child->name())), fingers[f]))) next = child;
            node = next;
        }
    }
}

void MapNeckAndHead(Mapping& map, const Transform& branch, const std::vector<const Transform*>& armStarts) {
    const Transform* upper = nullptr;
    for (const Transform* child : branch.children()) {
        // A child that leads to either arm is a shoulder branch, so the neck is sought among the
        // others, the one with the deepest subtree first.
        const bool onArm =
            std::any_of(armStarts.begin(), armStarts.end(), [&](const Transform* a) { return a->IsChildOf(*child); });
        if (!onArm && !IsEndMarker(*child) && (!upper || Height(*child) > Height(*upper))) upper = child;
    }
    if (!upper) return;
    const Transform* head = FindNamed(*upper, "head");
    if (!head) {
        // With no node named as a head, the first children are followed to the last node before an
        // end marker or a leaf, and that one is the head.
        head = upper;
        while (head->childCount() > 0 && !IsEndMarker(*head->GetChild(0))) head = head->GetChild(0);
    }
    map.Set(B::Head, head);
    // The node right below the head turns it, so it is the neck even when more neck nodes come first.
    if (head != upper) map.Set(B::Neck, head->parent());
}

}  // namespace

HumanDescription HumanBoneMapper::Guess(const Transform& root) {
    HumanDescription description;
    Mapping map(description);
    std::vector<const Transform*> nodes;
    Collect(root, nodes);

    const auto leftLeg = LimbChain(nodes, Side::Left, kLegWords);
    const auto rightLeg = LimbChain(nodes, Side::Right, kLegWords);
    const auto leftArm = LimbChain(nodes, Side::Left, kArmWords);
    const auto rightArm = LimbChain(nodes, Side::Right, kArmWords);
    // All four limbs are needed, since the hips and the chest are found from pairs of them; if one
    // is missing the description comes back empty.
    if (leftLeg.empty() || rightLeg.empty() || leftArm.empty() || rightArm.empty()) return description;

    MapLeg(map, nodes, leftLeg, Side::Left);
    MapLeg(map, nodes, rightLeg, Side::Right);
    if (const Transform* hand = MapArm(map, leftArm, true)) MapFingers(map, *hand, true);
    if (const Transform* hand = MapArm(map, rightArm, false)) MapFingers(map, *hand, false);

    const Transform* hips = CommonAncestor(leftLeg[0], rightLeg[0]);
    const Transform* branch = CommonAncestor(leftArm[0], rightArm[0]);
    // The arms must branch off strictly below the hips, which also ensures that the spine path has
    // at least one node for spine[0]. Otherwise the limbs and fingers mapped so far are returned
    // without a trunk.
    if (!hips || !branch || branch == hips || !branch->IsChildOf(*hips)) return description;
    map.Set(B::Hips, hips);
    const auto spine = PathBelow(hips, branch);
    // The first two nodes and the last are used, and those between stay unmapped: of five, indices
    // 0, 1 and 4 become Spine, Chest and UpperChest. With two, the node where the arms branch off
    // is the Chest.
    map.Set(B::Spine, spine[0]);
    if (spine.size() >= 2) map.Set(B::Chest, spine[1]);
    if (spine.size() >= 3) map.Set(B::UpperChest, spine.back());
    MapNeckAndHead(map, *branch, {leftArm[0], rightArm[0]});
    return description;
}

}  // namespace engine
