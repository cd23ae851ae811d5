/*
 * Makes the two rigs by reading a whole text fixture into memory, editing it with regular
 * expressions and writing the result under a fixed name in the caller's folder. Nothing parses the
 * formats, so the patterns depend on how the fixtures are written. The BVH edit renames joints in
 * place, while the FBX edit walks the joint blocks and copies the text between them unchanged.
 */
#include "tests/support/TestRigs.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/support/Fidelity.h"

namespace testing_support {
namespace {

// Throws when the fixture cannot be opened, so a wrong fixtures path ends the call before a rig is
// written.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// One LimbNode's property block: scaled by 0.01 without passing it on, its translation 100 times longer
// unless its parent is unscaled (the hips, below the reference node).
std::string CompensatedJoint(const std::string& block, bool translationInScaledParent) {
    // The new scaling line is added behind the inherit type, so a block without that line gets no
    // scale.
    std::string out = std::regex_replace(block, std::regex(R"(P: "InheritType", "enum", "", "",\d)"),
                                         R"(P: "InheritType", "enum", "", "",2
			P: "Lcl Scaling", "Lcl Scaling", "", "A",0.01,0.01,0.01)");
    if (!translationInScaledParent) return out;
    const std::regex translation(R"((P: "Lcl Translation", "Lcl Translation", "", "A",)([^,\n]+),([^,\n]+),([^,\n]+))");
    std::smatch m;
    if (!std::regex_search(out, m, translation)) return out;
    // For example "-1.5" is written back as "-150.000000".
    const auto longer = [&](int i) { return std::to_string(std::stod(m[i].str()) * 100.0); };
    return m.prefix().str() + m[1].str() + longer(2) + "," + longer(3) + "," + longer(4) + m.suffix().str();
}

}  // namespace

std::string WriteBiovisionLegsClip(const std::filesystem::path& fixtures, const std::filesystem::path& folder) {
    std::string bvh = ReadText(fixtures / "assimp-bvh/01_01.bvh");
    // The side must be followed directly by the old name, so the Leg pass does not touch
    // LeftUpLeg.
    for (const auto& [from, to] : {std::pair{"UpLeg", "Hip"}, {"Leg", "Knee"}, {"Foot", "Ankle"}, {"ToeBase", "Toes"}})
        bvh = std::regex_replace(bvh, std::regex(std::string("JOINT (Left|Right)") + from + "\\b"),
                                 std::string("JOINT $1") + to);
    return WriteText(folder / kBiovisionLegsClip, bvh);
}

std::string WriteCompoundingScaleRig(const std::filesystem::path& fixtures, const std::filesystem::path& folder) {
    const std::string fbx = ReadText(fixtures / "ufbx/maya_character_7500_ascii.fbx");
    // A block ends at the first closing brace after its opening one; group 1 is the joint's name.
    const std::regex joint(R"re(Model: \d+, "Model::([^"]+)", "LimbNode" \{[^}]*\})re");
    std::string out;
    std::size_t at = 0;
    for (auto it = std::sregex_iterator(fbx.begin(), fbx.end(), joint); it != std::sregex_iterator(); ++it) {
        out += fbx.substr(at, static_cast<std::size_t>(it->position()) - at);
        out += CompensatedJoint(it->str(), (*it)[1].str() != "Character1_Hips");
        at = static_cast<std::size_t>(it->position() + it->length());
    }
    // The rest after the last joint; had no joint matched, this would be the whole file.
    out += fbx.substr(at);
    return WriteText(folder / kCompoundingScaleCharacter, out);
}

}  // namespace testing_support
