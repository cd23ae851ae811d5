#include "bridge/ViewerSettings.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumber.h"

#include <stdexcept>

namespace quorrix {
namespace {

// Host fields quoted in a message are cut to this much: a number or a version is short, whatever was sent.
constexpr std::size_t kQuotedFieldBytes = 256;

// One leading "v" is a prefix and everything from the first "-" a pre-release tag: "v3.0.0-rc1" is 3.0.0.
// (Dropping the first character whenever a "v" appears anywhere would read "3.0.0-dev" and "v3.0.0-rc1"
// as unparsable, hence as 1.0.0 and the wrong rig.)
std::string_view VersionPart(std::string_view text) {
    if (text.starts_with('v')) text.remove_prefix(1);
    return text.substr(0, text.find('-'));
}

}  // namespace

std::string ViewerSettings::ToJson() const { return engine::ToJson(*this); }

int ViewerSettings::fpsAsInt() const {
    const std::optional<int> value = engine::ParseWholeNumber<int>(fps);
    if (!value)
        throw std::invalid_argument("fps '" + engine::Excerpt(fps, kQuotedFieldBytes) + "' is not a whole number");
    return *value;
}

Version ViewerSettings::CurrentAIVersion() const {
    if (currentAIVersion) return *currentAIVersion;
    const engine::Result<Version> parsed =
        aiversion.empty() ? engine::Fail("the version text is empty") : Version::Parse(VersionPart(aiversion));
    if (parsed) {
        currentAIVersion = *parsed;
    } else {
        engine::Log::Warning("Tried to convert version " + engine::Excerpt(aiversion, kQuotedFieldBytes) +
                             ", with error: " + engine::Excerpt(parsed.error(), kQuotedFieldBytes));
        currentAIVersion = Version{1, 0, 0};
    }
    return *currentAIVersion;
}

}  // namespace quorrix
