/*
 * Translates the filter panel's toggles into query values by position: the index of the first
 * toggle that is on selects the string at the same index. The order of the toggles in each vector
 * therefore has to match the order of the values here.
 */
#include "app/feeds/FiltersModule.h"

#include <array>
#include <stdexcept>

#include "engine/ui/Toggle.h"

namespace quorrix {
namespace {

// An unassigned toggle counts as off.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->isOn(); }

std::string FirstOn(const std::vector<engine::Ref<engine::Toggle>>& toggles, const std::array<const char*, 3>& values,
                    const char* error) {
    // Both bounds are needed: with four toggles and only the last one on, the loop stops at index
    // 3 and the error is thrown.
    for (std::size_t i = 0; i < toggles.size() && i < values.size(); ++i)
        if (IsOn(toggles[i])) return values[i];
    throw std::runtime_error(error);
}

void SetOn(engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

}  // namespace

bool FiltersModule::Quorrix() const { return IsOn(quorrixSelected); }

bool FiltersModule::Favorites() const { return IsOn(favorites); }

std::string FiltersModule::GetPopularityFilter() const {
    return FirstOn(popularityFilters, {"liked", "viewed", "recent"}, "No popularity filter was found active");
}

std::string FiltersModule::GetTimeFilter() const {
    return FirstOn(timeFilters, {"all", "month", "week"}, "No time filter was found active");
}

void FiltersModule::ResetToDefault() {
    SetOn(quorrixSelected.get(), false);
    SetOn(favorites.get(), false);
    // The lowest index wins in FirstOn, so with the front toggle on the getters give "liked" and
    // "all" even if a later toggle is still on.
    if (!popularityFilters.empty()) SetOn(popularityFilters.front().get(), true);
    if (!timeFilters.empty()) SetOn(timeFilters.front().get(), true);
}

}  // namespace quorrix
