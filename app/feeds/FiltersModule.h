#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Toggle;
}

namespace quorrix {

// The explore feed's filter panel: four toggle groups turned into the explore request's query values.
class FiltersModule : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> quorrixSelected;  // own content only
    engine::Ref<engine::Toggle> favorites;
    std::vector<engine::Ref<engine::Toggle>> popularityFilters;  // "liked", "viewed", "recent"
    std::vector<engine::Ref<engine::Toggle>> timeFilters;        // "all", "month", "week"

    bool Quorrix() const;
    bool Favorites() const;
    // The first toggle that is on among the first three; throws std::runtime_error when none is.
    std::string GetPopularityFilter() const;
    std::string GetTimeFilter() const;
    void ResetToDefault();
};

}  // namespace quorrix
