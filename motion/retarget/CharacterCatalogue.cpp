/*
 * Reads the catalogue file into plain entries first and only then creates characters, so malformed
 * data is reported before the scene is touched. For each entry the second pass generates its
 * characters, lines them up below the parent, collects their animators and draws one icon of the
 * group. The returned items keep the order of the file.
 */
#include "motion/retarget/CharacterCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonFile.h"
#include "engine/storage/AppFolders.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/CharacterShape.h"
#include "motion/retarget/CharacterThumbnail.h"

namespace quorrix {

namespace {

constexpr float kGroupSpacing = 0.9f;  // metres between characters of one entry

struct Entry {
    ModelListItem item;
    std::vector<CharacterParameters> characters;
};

// A required key that is missing, or a value of the wrong type, throws a JSON exception, which
// Build turns into a failure. The optional keys fall back to the defaults already in the item or
// the parameters, so those defaults live in one place.
Entry ReadEntry(const nlohmann::json& data) {
    Entry entry;
    ModelListItem& item = entry.item;
    item.meshName = data.at("meshName").get<std::string>();
    item.usesManyModelsContainer = data.value("usesManyModelsContainer", item.usesManyModelsContainer);
    item.usesAutoModelSwap = data.value("usesAutoModelSwap", item.usesAutoModelSwap);
    item.labelTextCreator = data.value("labelTextCreator", item.labelTextCreator);
    item.linkURLCreator = data.value("linkURLCreator", item.linkURLCreator);
    item.labelTextLicense = data.value("labelTextLicense", item.labelTextLicense);
    item.linkURLLicense = data.value("linkURLLicense", item.linkURLLicense);
    item.labelTextAccess = data.value("labelTextAccess", item.labelTextAccess);
    item.linkURLAccess = data.value("linkURLAccess", item.linkURLAccess);
    item.labelTextChanges = data.value("labelTextChanges", item.labelTextChanges);
    for (const auto& character : data.at("characters")) {
        CharacterParameters p;
        p.name = character.at("name").get<std::string>();
        p.height = character.value("height", p.height);
        p.build = character.value("build", p.build);
        p.ponytailBones = character.value("ponytailBones", p.ponytailBones);
        const auto& c = character.at("color");
        // Three numbers are needed: a shorter array throws, and further elements are ignored.
        p.color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()};
        entry.characters.push_back(std::move(p));
    }
    return entry;
}

}  // namespace

std::filesystem::path CharacterCatalogue::DefaultFile() {
    return engine::AppFolders::Assets() / "catalogue" / "characters.json";
}

engine::Result<std::vector<ModelListItem>> CharacterCatalogue::Build(engine::Transform& parent,
                                                                     const std::filesystem::path& file) {
    const engine::Result<nlohmann::json> read = engine::ReadJsonObjectFile(file);
    if (!read) return engine::Fail(read.error());
    const nlohmann::json& data = *read;

    std::vector<Entry> entries;
    // The whole list is parsed inside this block. One bad entry therefore rejects the complete
    // catalogue, even if the entries before it were fine.
    try {
        for (const auto& entry : data.at("entries")) entries.push_back(ReadEntry(entry));
    } catch (const nlohmann::json::exception& e) {
        return engine::Fail(file.string() + ": " + e.what());
    }

    std::vector<ModelListItem> items;
    for (Entry& entry : entries) {
        std::vector<CharacterShape> shapes;
        std::vector<glm::vec3> colors;
        // Centres the row on the parent's origin: three characters stand at -0.9, 0 and 0.9, two
        // at -0.45 and 0.45, and a single one at 0.
        const float first = -0.5f * kGroupSpacing * static_cast<float>(entry.characters.size() - 1);
        for (std::size_t i = 0; i < entry.characters.size(); ++i) {
            const CharacterParameters& p = entry.characters[i];
            engine::SceneObject* character = CharacterGenerator::Build(p, &parent);
            character->transform().SetLocalPosition({first + kGroupSpacing * static_cast<float>(i), 0.0f, 0.0f});
            // The rows of different entries share the same origin and would stand inside each
            // other if shown together.
            character->SetActive(false);
            entry.item.modelAnimators.emplace_back(character->GetComponent<engine::Animator>());
            // The generator returns just the scene object, so the shape is made again from the
            // same parameters for the icon. Shapes and colours must stay in step, one of each per
            // character.
            shapes.push_back(CharacterShape::Make(p));
            colors.push_back(p.color);
        }
        entry.item.iconSprite = std::make_shared<engine::Texture2D>(CharacterThumbnail::Draw(shapes, colors));
        // The item is moved out last, after its animators and icon are in place; the entry is not
        // used again.
        items.push_back(std::move(entry.item));
    }
    return items;
}

}  // namespace quorrix
