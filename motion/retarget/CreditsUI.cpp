/*
 * Passes a catalogue entry's texts and links on to the credit rows, skipping rows that are not
 * set.
 */
#include "motion/retarget/CreditsUI.h"

namespace quorrix {

namespace {

void Show(const engine::Ref<CreditsListem>& row, const std::string& label, const std::string& link) {
    if (row) row->SetData(label, link);
}

}  // namespace

void CreditsUI::SetData(const ModelListItem& item, bool isMultipleModelsOrAutoModelSwapTriggered) {
    if (isMultipleModelsOrAutoModelSwapTriggered) {
        for (const auto& row : {creditsListemCreator, creditsListemLicense, creditsListemAccess, creditsListemChanges})
            Show(row, "-", "");
        return;
    }
    Show(creditsListemCreator, item.labelTextCreator, item.linkURLCreator);
    Show(creditsListemLicense, item.labelTextLicense, item.linkURLLicense);
    Show(creditsListemAccess, item.labelTextAccess, item.linkURLAccess);
    // Changes never have a link, so the empty string leaves this row's text plain and its button
    // inactive.
    Show(creditsListemChanges, item.labelTextChanges, "");
}

}  // namespace quorrix
