/*
 * Checks that a model's opening bytes are matched against its file name before an importer sees
 * them. A table of names and contents goes straight to the signature check, and a stored damaged
 * input goes through the loader's in-memory path. Both must end in the same refusal of content
 * that does not fit its extension.
 */
#include "engine/import/FormatSignature.h"

#include "engine/import/AssetLoader.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened yields an empty vector rather than an error, so the caller has to
// assert that bytes arrived.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FormatSignatureTest, KnownFormatsMustLookTheirPart) {
    struct Case {
        const char* name;
        std::string bytes;
        bool taken;
    };
    // Binary rows pass an explicit length because their bytes include NULs, at which a plain
    // literal would be cut: the FBX header is 20 characters plus 3 bytes, 23 in all.
    const Case cases[] = {
        {"scan.fbx", "; FBX 7.5.0 project file\n", true},
        {"scan.FBX", std::string("Kaydara FBX Binary  \0\x1a\0", 23), true},
        {"scan.fbx", "nothing of the kind", false},
        {"take.bvh", "  HIERARCHY\nROOT Hips\n", true},
        {"take.bvh", "ROOT Hips\n", false},
        {"model.glb", std::string("glTF\x02\0\0\0\x0c\0\0\0", 12), true},
        {"model.glb", "glTF", false},
        {"model.gltf", R"({"asset":{"version":"2.0"}})", true},
        {"model.gltf", R"({"asse"sgeometry})", false},
        {"model.gltf", R"({"scenes":[]})", false},
        {"model.dae", "anything: the importer decides", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::CheckFormatSignature(Bytes(c.bytes), c.name).ok(), c.taken) << c.name << ": " << c.bytes;
}

class FormatSignatureLoadTest : public testing_support::EngineTest {};

TEST_F(FormatSignatureLoadTest, AnInputNoImporterClaimsIsRefusedBeforeTheImporterProbesOtherFormats) {
    // Found by fuzzing: the importer library read past the end of these bytes while trying every format on them.
    const auto bytes = FileBytes(std::string(QUORRIX_SOURCE_DIR) + "/fuzz/regressions/assimp-content-probe-overread.gltf");
    ASSERT_FALSE(bytes.empty());
    engine::AssetLoader loader;
    for (const char* name : {"found.gltf", "found.glb"}) {
        const auto loaded = loader.LoadFromMemory(bytes, name, "", nullptr);
        ASSERT_FALSE(loaded) << name;
        // The message text shows that the refusal came from the signature check and not from a
        // later import failure.
        EXPECT_NE(loaded.error().find("is not a"), std::string::npos) << loaded.error();
    }
}

}  // namespace
