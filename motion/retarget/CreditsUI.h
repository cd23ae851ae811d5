#pragma once

#include "engine/scene/Behaviour.h"
#include "motion/retarget/CreditsListem.h"
#include "motion/retarget/ModelListItem.h"

namespace quorrix {

// The credits panel of the chosen catalogue entry.
class CreditsUI : public engine::Behaviour {
public:
    engine::Ref<CreditsListem> creditsListemCreator;
    engine::Ref<CreditsListem> creditsListemLicense;
    engine::Ref<CreditsListem> creditsListemAccess;
    engine::Ref<CreditsListem> creditsListemChanges;

    // With the flag (several characters, or characters swapped automatically) every row shows "-".
    void SetData(const ModelListItem& selectedItem, bool isMultipleModelsOrAutoModelSwapTriggered);
};

}  // namespace quorrix
