#include "bridge/ViewerSettings.h"

#include "engine/core/Excerpt.h"
#include "engine/core/WholeNumber.h"

#include <stdexcept>

namespace quorrix {
namespace {

// Host fields quoted in a message are cut to this much: a number or a version is short, whatever was sent.
constexpr std::size_t kQuotedFieldBytes = 256;

}  // namespace

std::string ViewerSettings::ToJson() const { return engine::ToJson(*this); }

int ViewerSettings::fpsAsInt() const {
    const std::optional<int> value = engine::ParseWholeNumber<int>(fps);
    if (!value)
        throw std::invalid_argument("fps '" + engine::Excerpt(fps, kQuotedFieldBytes) + "' is not a whole number");
    return *value;
}

Version ViewerSettings::CurrentAIVersion() const {
    if (!currentAIVersion) currentAIVersion = Version::FromAIVersionText(aiversion);
    return *currentAIVersion;
}

}  // namespace quorrix
