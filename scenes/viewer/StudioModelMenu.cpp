/*
 * Builds the closed model menu: a button that toggles it, a scrolling grid of model icons and a
 * credits box, all registered with the controller. The grid's cells are created in display order,
 * packages before the catalogue, and a click on a catalogue cell goes to the picker with that
 * cell's item. The panel, its background and the scroll view each get a component that fits them
 * to one full-screen reference, with the size they were built with as the limit.
 */
#include "scenes/viewer/StudioModelMenu.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "motion/retarget/CreditsUI.h"
#include "motion/retarget/ModelSelectionItem.h"
#include "motion/retarget/ModelSelectionItemsContainer.h"
#include "motion/retarget/ModelsInfo.h"
#include "scenes/parts/Widgets.h"
#include "scenes/viewer/StudioPackageOptions.h"
#include "ui/StretchWithLimit.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/StudioCreditsRows.h"
#include "viewer/studio/StudioModelPicker.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using widgets::Box;

constexpr float kMargin = 20.0f;
// The toggle button ends 20 + 52 = 72 below the screen's top, so the menu opens 12 under it.
constexpr float kMenuTop = -84.0f;
constexpr float kCell = 80.0f;
constexpr float kSpacing = 6.0f;
// Serves both as the visible rim around an icon and as the grid's padding, so changing it moves
// both.
constexpr float kIconInset = 4.0f;

// Sizes `rect` after the full screen, never beyond the controller's limits.
StretchWithLimit& LimitedBy(engine::RectTransform& rect, engine::RectTransform& fullscreen, bool width) {
    // The limits are taken from the rectangle's size at this moment, so it must have its final
    // built size before the call. For a band stretched across its parent sizeDelta.x is 0, which
    // is why such bands are passed with `width` false.
    auto* stretch = rect.sceneObject().AddComponent<StretchWithLimit>();
    stretch->fullyStretchedReferenceRect = &fullscreen;
    stretch->myRect = &rect;
    stretch->doItForWidth = width;
    stretch->limitWidth = rect.sizeDelta.x;
    stretch->limitHeight = rect.sizeDelta.y;
    return *stretch;
}

// A stretch across the parent's width hanging from its top, `height` tall.
Box TopBand(float height) { return Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, height}}; }

// Adds one cell for each catalogue entry and records it in the picker; an empty catalogue adds
// none. The grid places the cells, so their own position is left at zero.
void BuildPickerButtons(engine::RectTransform& content, const ModelsInfo& models, StudioModelPicker& picker) {
    for (std::size_t i = 0; i < models.modelItems.size(); ++i) {
        const ModelListItem& entry = models.modelItems[i];
        engine::UiImage& outline = widgets::Image("ModelSelectionItem" + std::to_string(i), content.transform(),
                                                  Box::At({0.0f, 1.0f}, {}, {kCell, kCell}), glm::vec4(1.0f));
        auto* item = outline.sceneObject().AddComponent<ModelSelectionItem>();
        // The index is the entry's place in modelItems, not its place in the grid, where packages
        // may stand before it.
        item->targetIndex = static_cast<int>(i);
        item->autoSwap = entry.usesAutoModelSwap;
        // The icon is inset by 4 on each side, 72 in a cell of 80, so the image behind it shows as
        // a frame. The picker receives that image together with the item.
        engine::RectTransform& iconRect = widgets::Element("Icon", outline.transform(), Box::Fill(kIconInset));
        auto* icon = iconRect.sceneObject().AddComponent<engine::RawImage>();
        icon->texture = entry.iconSprite;
        engine::Button& button = *outline.sceneObject().AddComponent<engine::Button>();
        button.onClick.Subscribe(picker, [target = &picker, item] { target->Choose(*item); });
        picker.entries.push_back({item, &outline});
    }
}

// Makes one line of text with an invisible button over it and appends it to `rows`, so the order
// of calls is the order in that list. The width of -16 leaves 8 free on either side.
CreditsListem& CreditsRow(const char* name, engine::Transform& parent, float y, StudioCreditsRows& rows) {
    engine::Text& label = widgets::Label(name, parent, Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {-16.0f, 26.0f}},
                                         "", {.fontSize = 16.0f, .horizontal = engine::HorizontalAlignment::Left});
    auto* row = label.sceneObject().AddComponent<CreditsListem>();
    // The whole row opens its link; without one the button is hidden and the label stays.
    engine::Button& link = widgets::TextButton("ButtonExternalLink", label.transform(), Box::Fill(), "", glm::vec4(0.0f));
    link.onClick.Subscribe(*row, [row] { row->ButtonClickHandlerExternalLink(); });
    row->buttonExternalLink = &link.sceneObject();
    link.sceneObject().SetActive(false);
    rows.rows.push_back({row, &label});
    return *row;
}

CreditsUI& BuildCredits(engine::RectTransform& panel, PlaybackController& controller) {
    // Starts as large as the menu panel. The pivot is on the top edge, so a change of height moves
    // the bottom and leaves the top where it is.
    engine::UiImage& box = widgets::Image("Credits", panel.transform(),
                                          Box{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {}}, widgets::kPanelColor);
    controller.creditsRect = &box.rectTransform();
    auto* credits = box.sceneObject().AddComponent<CreditsUI>();
    auto* rows = box.sceneObject().AddComponent<StudioCreditsRows>();
    // Rows are 26 tall and 28 apart, which leaves 2 between them; the last one ends 92 + 26 = 118
    // below the box's top.
    credits->creditsListemCreator = &CreditsRow("Creator", box.transform(), -8.0f, *rows);
    credits->creditsListemLicense = &CreditsRow("License", box.transform(), -36.0f, *rows);
    credits->creditsListemAccess = &CreditsRow("Access", box.transform(), -64.0f, *rows);
    credits->creditsListemChanges = &CreditsRow("Changes", box.transform(), -92.0f, *rows);
    return *credits;
}

}  // namespace

void BuildStudioModelMenu(PlaybackController& controller, engine::Transform& ui) {
    // Draws nothing and serves as the measure of the screen for the three limited rectangles
    // below.
    engine::RectTransform& fullscreen = widgets::Element("FullscreenRect", ui, Box::Fill());
    controller.fullscreenRect = &fullscreen;

    // Starts at 96, which is the margin of 20, the back button's 56 and another 20.
    engine::Button& open = widgets::TextButton("ButtonTriggerModelSelectionMenu", ui,
                                               Box::At({0.0f, 1.0f}, {96.0f, -kMargin}, {112.0f, 52.0f}), "Models",
                                               widgets::kQuietColor);
    open.onClick.Subscribe(controller, [target = &controller] { target->ToggleModelSelectionMenu(); });
    controller.button_triggerModelSelectionMenu = &open.sceneObject();

    engine::RectTransform& panel = widgets::Element("PanelModelSelectionMenu", ui,
                                                    Box::At({0.0f, 1.0f}, {kMargin, kMenuTop}, {205.1f, 394.0f}));
    controller.panelModelSelectionMenu = &panel.sceneObject();
    controller.modelSelectionWidthControl = &LimitedBy(panel, fullscreen, true);
    // One component on the panel stands in for both controls, so a change made through either
    // field affects the other.
    controller.heightControlPanelModelSelection = controller.modelSelectionWidthControl;

    engine::UiImage& background = widgets::Image("Background", panel.transform(), TopBand(213.0f), widgets::kPanelColor);
    controller.heightControlBGPanelModelSelection = &LimitedBy(background.rectTransform(), fullscreen, false);

    engine::RectTransform& view = widgets::Element("ScrollView", panel.transform(), TopBand(210.0f));
    controller.heightControlScrollViewPanelModelSelection = &LimitedBy(view, fullscreen, false);
    // Cells that reach beyond the view are cut off here; without the mask they would be drawn over
    // whatever lies below.
    view.sceneObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view.sceneObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform& content = widgets::Element("Content", view.transform(), TopBand(0.0f));
    scroll->content = &content;
    auto* grid = content.sceneObject().AddComponent<engine::GridLayoutGroup>();
    // At the panel's built width of 205.1 two columns fit: 4 + 80 + 6 + 80 + 4 = 174, while a
    // third would need 260.
    grid->cellSize = {kCell, kCell};
    grid->spacing = {kSpacing, kSpacing};
    grid->padding = {kIconInset, kIconInset, kIconInset, kIconInset};
    content.sceneObject().AddComponent<ModelSelectionItemsContainer>()->adaptToLandscape = false;

    auto* picker = panel.sceneObject().AddComponent<StudioModelPicker>();
    picker->grid = grid;
    // The packages a person added come first, above the built-in catalogue.
    BuildStudioPackageOptions(controller, content);
    // Without a catalogue the menu is still built, just without these buttons.
    if (const ModelsInfo* models = controller.modelsInfo.get()) BuildPickerButtons(content, *models, *picker);
    // Has to follow BuildPickerButtons, which fills the entries; the container then lists the
    // items in the picker's order.
    for (const auto& entry : picker->entries)
        content.GetComponent<ModelSelectionItemsContainer>()->modelSelectionItems.push_back(entry.item);

    controller.creditsUI = &BuildCredits(panel, controller);
    // The menu starts closed and is hidden last, when its parts are in place; the toggle button
    // lies outside the panel, so it stays usable.
    panel.sceneObject().SetActive(false);
}

}  // namespace quorrix
