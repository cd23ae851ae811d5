/*
 * Builds the app's two feeds, explore and the user's own scans, on pages that the navigation
 * already holds. The window's shape picks a phone list or a desktop list of rows, and both kinds
 * sit on the same masked scroll view. The lists are given cell factories, which make a cell and
 * wire its parts to its module when called. Those factories keep a reference to the router and a
 * raw pointer to the scan status, so both must outlive the lists. Overlays and filters are added
 * after the list, so that they stand over it.
 */
#include <array>
#include <string>

#include "app/NavigationController.h"
#include "app/feeds/ExploreDesktopList.h"
#include "app/feeds/ExploreMobileList.h"
#include "app/feeds/ScenesDesktopList.h"
#include "app/feeds/ScenesMobileList.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/VirtualScrollList.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"
#include "scenes/parts/DrawnSprites.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {
namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// The enum's value is the index into the navigation's screens, so their order must match
// MenuScreens, and the page's slider must be set before the feeds are built.
engine::Transform& PageOf(NavigationController& navigation, MenuScreens page) {
    return navigation.mainScreens[static_cast<std::size_t>(page)].slider->sceneObject().transform();
}

// The scroll view a feed sits on, with its content anchored at the top.
SceneObject& ScrollView(engine::Transform& page, layout::UiRect rect) {
    engine::RectTransform& view = ui::ColouredPanel("FeedList", page, rect, layout::backgroundColour);
    view.sceneObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view.sceneObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform& content = engine::NewUiObject("Content", &view.transform());
    // Stretched between the left and right edges and hung from the top: the width follows the
    // view, while the height starts at zero and grows downwards from the pivot once it is given a
    // size.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    scroll->content = &content;
    view.sceneObject().AddComponent<engine::VirtualScrollList>()->scrollRect = scroll;
    return view.sceneObject();
}

// A feed's overlays: the loading line, the empty or failed page, the panel shown while a scan opens.
template <class List>
void AddOverlays(List& list, engine::Transform& page) {
    // The three messages share one rectangle and start hidden, so showing two at once would lay
    // one over the other. The lambda borrows the page by reference, which is fine because it is
    // used up within this call.
    const auto message = [&page](const char* name, const char* text) -> SceneObject& {
        SceneObject& panel = ui::ColouredPanel(name, page, layout::feedMessage, layout::buttonColour).sceneObject();
        ui::Label("Text", panel.transform(), {12, 16, 316, 30}, text, 20.0f);
        panel.SetActive(false);
        return panel;
    };
    list.loading = &message("Loading", "Loading scans...");
    list.emptyScans = &message("EmptyScans", "No scans to show here.");
    list.loadPopup = &message("LoadPopup", "Opening the scan...");
}

// The parts every scan cell has: its face, the preview (hidden until it has loaded), the texts below it,
// the like count and button.
template <class Cell>
Cell& CellParts(engine::Transform& content, QuorrixAPIRouter& router, SceneStatusData* status) {
    // The parts are made from back to front, since later siblings are drawn over earlier ones:
    // face, preview, loading text, then likes. The status pointer may be null, as it is for
    // explore cells, so code shared by both kinds of cell can't count on it.
    engine::RectTransform& root = engine::NewUiObject("Cell", &content);
    root.sceneObject().AddComponent<engine::UiImage>()->color = layout::backgroundColour;
    auto* cell = root.sceneObject().AddComponent<Cell>();
    cell->quorrixAPI = &router;
    cell->sceneStatusData = status;
    SceneObject& face = ui::ColouredPanel("Face", root.transform(), {6, 2, 388, 206}, layout::cellColour).sceneObject();
    // The face and the preview take no pointer hits, so a press on them lands on the root's own
    // image, the object on which both kinds of cell put their Button.
    face.GetComponent<engine::UiImage>()->raycastTarget = false;
    engine::RectTransform& frame = ui::Panel("PreviewFrame", root.transform(), layout::cellPreview);
    frame.sceneObject().AddComponent<engine::RectMask2D>();
    cell->sizingRect = &frame;
    SceneObject& image = ui::FullPanel("Preview", frame.transform()).sceneObject();
    cell->preview = image.AddComponent<engine::RawImage>();
    cell->preview->raycastTarget = false;
    cell->previewFitter = image.AddComponent<engine::AspectRatioFitter>();
    // The picture covers the whole frame and the frame's mask cuts off what sticks out: in a frame
    // twice as wide as it is high, a square picture takes the full width and loses half its
    // height.
    cell->previewFitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
    cell->loading = &ui::Label("Loading", frame.transform(), {150, 60, 200, 30}, "Loading...", 18.0f).sceneObject();
    cell->likes = &ui::Label("Likes", root.transform(), layout::cellLikes, "", 18.0f);
    cell->likes->horizontalAlignment = engine::HorizontalAlignment::Right;
    cell->likeActive = DrawnSprites::Heart();
    cell->likeInactive = DrawnSprites::HeartOutline();
    engine::UiImage& like = widgets::Image("Like", root.transform(), ui::Place(layout::cellLike), layout::likeColour);
    // The heart starts as an outline, matching a scan that is not liked; the cell holds both
    // sprites so that it can swap them on this image.
    like.sprite = cell->likeInactive;
    cell->like = &like;
    cell->likesButton = like.sceneObject().AddComponent<engine::Button>();
    cell->likesButton->onClick.Subscribe(*cell, [cell] { cell->Like(); });
    return *cell;
}

// The null status marks the difference from the user's own cells: an explore cell has no
// processing state, just the shared parts with a title and a view count.
ExploreSceneModule& ExploreCell(engine::Transform& content, QuorrixAPIRouter& router) {
    ExploreSceneModule& cell = CellParts<ExploreSceneModule>(content, router, nullptr);
    engine::Transform& root = cell.sceneObject().transform();
    cell.sceneObject().AddComponent<engine::Button>();
    cell.title = &ui::Label("Title", root, layout::cellTitle, "", 18.0f);
    cell.views = &ui::Label("Views", root, layout::cellViews, "", 15.0f);
    return cell;
}

// The processing, available and failed overlays are all laid on the same strip of the cell and
// start hidden, so whoever shows one has to hide the others.
SceneObject& StatusOverlay(engine::Transform& root, const char* name, const char* text, glm::vec4 colour) {
    SceneObject& overlay = ui::ColouredPanel(name, root, layout::cellStatus, colour).sceneObject();
    ui::Label("Text", overlay.transform(), {12, 8, 300, 26}, text, 20.0f);
    overlay.SetActive(false);
    return overlay;
}

MySceneModule& MySceneCell(engine::Transform& content, QuorrixAPIRouter& router, SceneStatusData& status) {
    MySceneModule& cell = CellParts<MySceneModule>(content, router, &status);
    engine::Transform& root = cell.sceneObject().transform();
    cell.selectButton = cell.sceneObject().AddComponent<engine::Button>();
    cell.title = &ui::Label("Title", root, layout::cellTitle, "", 18.0f);
    cell.views = &ui::Label("Views", root, layout::cellViews, "", 15.0f);
    // Made after the preview and with the same rectangle, so it veils the picture when active;
    // without pointer hits of its own it leaves the cell selectable.
    SceneObject& grey = ui::ColouredPanel("Grayscale", root, layout::cellPreview, layout::grayscaleColour).sceneObject();
    grey.GetComponent<engine::UiImage>()->raycastTarget = false;
    grey.SetActive(false);
    cell.uiEffectGrayscale = &grey;
    cell.processingOverlay = &StatusOverlay(root, "ProcessingOverlay", "Processing...", layout::processingColour);
    cell.processingBar = &widgets::BarSlider("ProcessingBar", cell.processingOverlay->transform(),
                                             ui::Place({200, 14, 168, 12}), layout::tabOnColour);
    // The bar reports progress only, so it must not react to being dragged.
    cell.processingBar->interactable = false;
    cell.availableOverlay = &StatusOverlay(root, "AvailableOverlay", "New: ready to view", layout::availableColour);
    cell.failedOverlay = &StatusOverlay(root, "FailedOverlay", "Failed", layout::failedColour);
    cell.failedTag = &ui::Label("FailedTag", root, {20, 60, 240, 30}, "This scan could not be made.", 16.0f).sceneObject();
    cell.failedTag->SetActive(false);
    engine::Button& remove = ui::Button("DeleteButton", root, layout::cellDelete, "Delete");
    remove.onClick.Subscribe(cell, [&cell] { cell.DeleteScene(); });
    // Both fields lead to the same object, one as the button and one as the scene object to show
    // or hide. Hiding it through either field hides it for both.
    cell.deleteButton = &remove;
    cell.failedDeleteButton = &remove.sceneObject();
    remove.sceneObject().SetActive(false);
    return cell;
}

// A row of a desktop feed: `count` cells side by side, each as wide as the phone column.
template <class T, class Cell>
ModulesRow<T>& Row(engine::Transform& content, int count, const std::function<Cell&(engine::Transform&)>& cell) {
    // The cell factory places nothing itself, so the row sets each cell's anchors, position and
    // size. Cells are pinned to the top left and stepped by one cell width: index 0 starts at 0,
    // index 2 at two widths. The modules are stored in the same order, so an index into them is
    // also the column.
    engine::RectTransform& root = engine::NewUiObject("Row", &content);
    auto* row = root.sceneObject().AddComponent<ModulesRow<T>>();
    for (int i = 0; i < count; ++i) {
        engine::RectTransform& rect = *cell(root.transform()).sceneObject().template GetComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
        rect.anchoredPosition = {layout::feedCellWidth * static_cast<float>(i), 0.0f};
        rect.sizeDelta = {layout::feedCellWidth, layout::feedCellHeight};
        row->modules.emplace_back(&rect.sceneObject());
    }
    return *row;
}

// The feed on `page`: the phone list, or in a wide window the desktop one with rows of its cells.
template <class Mobile, class Desktop, class T, class Cell>
Mobile& AddFeed(engine::Transform& page, bool wide, std::function<Cell&(engine::Transform&)> cell) {
    // Desktop has to derive from Mobile, because the wide branch returns its list as a Mobile too;
    // the caller can then wire either kind in the same way.
    const CellTemplate<Cell> cellTemplate{cell, layout::feedCellHeight};
    if (!wide) {
        auto* list = ScrollView(page, layout::feedList).template AddComponent<Mobile>();
        list->scenePrefab = cellTemplate;
        return *list;
    }
    SceneObject& view = ScrollView(page, layout::feedList);
    auto* list = view.AddComponent<Desktop>();
    // The number of cells per row comes from the list component, so the view is first made with
    // the phone's rectangle and resized once the list exists. The same number sizes the view and
    // fills the rows, which keeps the two in step.
    const widgets::Box box = ui::Place(layout::DesktopFeedList(list->scenesPerRow));
    auto* rect = view.GetComponent<engine::RectTransform>();
    rect->anchoredPosition = box.position;
    rect->sizeDelta = box.size;
    list->scenePrefab = cellTemplate;
    const int perRow = list->scenesPerRow;
    // Captured by value, because the list calls this factory after AddFeed has returned.
    list->rowPrefab = {[perRow, cell](engine::Transform& content) -> ModulesRow<T>& { return Row<T>(content, perRow, cell); },
                       layout::feedCellHeight};
    return *list;
}

// The explore filters: own content, favourites, and one choice each of popularity and time.
FiltersModule& FiltersPanel(engine::Transform& page, ExploreMobileList& list) {
    SceneObject& panel = ui::ColouredPanel("FiltersPanel", page, layout::filtersPanel, layout::tabColour).sceneObject();
    auto* filters = panel.AddComponent<FiltersModule>();
    // A null group gives an independent switch, while toggles that share a group exclude one
    // another. The text doubles as the start of the object's name. The label is made after the
    // "On" face, so it stays readable on top of it.
    const auto toggle = [&panel](const std::string& text, int column, int row, engine::ToggleGroup* group) {
        SceneObject& face = ui::ColouredPanel(text + "Toggle", panel.transform(), layout::FilterToggle(column, row),
                                              layout::buttonColour)
                                .sceneObject();
        SceneObject& on = ui::ColouredPanel("On", face.transform(), {0, 0, 104, 48}, layout::tabOnColour).sceneObject();
        ui::Label("Text", face.transform(), {8, 12, 96, 26}, text, 16.0f);
        auto* made = face.AddComponent<engine::Toggle>();
        made->graphic = on.GetComponent<engine::UiImage>();
        if (group) made->SetGroup(group);
        return made;
    };
    ui::Label("Title", panel.transform(), {16, 8, 300, 26}, "Filters", 20.0f);
    filters->quorrixSelected = toggle("Mine", 0, 0, nullptr);
    filters->favorites = toggle("Liked by me", 1, 0, nullptr);
    auto* popularity = panel.AddComponent<engine::ToggleGroup>();
    // The toggles are stored from left to right, so index 0 is "Most liked" and index 2 is
    // "Recent"; reordering the pairs changes what an index means to the filters module.
    for (auto [column, text] : {std::pair{0, "Most liked"}, {1, "Most viewed"}, {2, "Recent"}})
        filters->popularityFilters.push_back(toggle(text, column, 1, popularity));
    // This empty panel exists to carry the second group, so that time and popularity each keep a
    // choice of their own. The time toggles themselves are still children of the filters panel.
    SceneObject& timeRow = ui::Panel("TimeFilters", panel.transform(), {0, 0, 360, 330}).sceneObject();
    auto* time = timeRow.AddComponent<engine::ToggleGroup>();
    for (auto [column, text] : {std::pair{0, "All time"}, {1, "This month"}, {2, "This week"}})
        filters->timeFilters.push_back(toggle(text, column, 2, time));
    // Runs after both lists of toggles are filled, so that the defaults have toggles to act on.
    filters->ResetToDefault();
    ui::Button("ResetButton", panel.transform(), {16, 240, 156, 50}, "Reset")
        .onClick.Subscribe(*filters, [filters] { filters->ResetToDefault(); });
    ui::Button("ApplyButton", panel.transform(), {188, 240, 156, 50}, "Apply")
        .onClick.Subscribe(list, [&list, &panel] {
            panel.SetActive(false);
            list.ReloadScenes(true);
        });
    panel.SetActive(false);
    return *filters;
}

}  // namespace

FeedPages BuildFeedPages(NavigationController& navigation, QuorrixAPIRouter& router, const FeedAssets& assets) {
    // Comparing against the height times the limit avoids a division, so a height of zero is
    // harmless and counts as wide, as does a window exactly at the limit. The choice is made once:
    // resizing the window later does not swap the list.
    const bool wide = static_cast<float>(engine::Screen::width()) >=
                      layout::wideWindowAspect * static_cast<float>(engine::Screen::height());
    engine::Transform& explorePage = PageOf(navigation, MenuScreens::Explore);
    auto* explore = &AddFeed<ExploreMobileList, ExploreDesktopList, ExploreSceneInfo, ExploreSceneModule>(
        explorePage, wide, [&router](engine::Transform& content) -> ExploreSceneModule& { return ExploreCell(content, router); });
    explore->router = &router;
    explore->visualizerController = assets.visualizer;
    // ScrollView put the virtual list on the same object as the feed, so it is found there in both
    // layouts.
    explore->scroller = explore->sceneObject().GetComponent<engine::VirtualScrollList>();
    AddOverlays(*explore, explorePage);
    explore->filters = &FiltersPanel(explorePage, *explore);
    SceneObject* filtersPanel = &explore->filters->sceneObject();
    // Made after the panel and outside it, so the button stays available to close what it opened.
    ui::Button("FiltersButton", explorePage, layout::filtersButton, "Filters")
        .onClick.Subscribe(*explore, [filtersPanel] { filtersPanel->SetActive(!filtersPanel->activeSelf()); });

    engine::Transform& scenesPage = PageOf(navigation, MenuScreens::Scenes);
    // MySceneCell takes the status by reference, so this must not be null by the time a cell is
    // made; RegisterAppScenes fills it in when the caller gave none. The lambda copies the raw
    // pointer and does not keep the object alive.
    SceneStatusData* status = assets.sceneStatusData.get();
    auto* scenes = &AddFeed<ScenesMobileList, ScenesDesktopList, MySceneInfo, MySceneModule>(
        scenesPage, wide, [&router, status](engine::Transform& content) -> MySceneModule& {
            return MySceneCell(content, router, *status);
        });
    scenes->router = &router;
    scenes->visualizerController = assets.visualizer;
    scenes->sceneStatusData = status;
    scenes->scroller = scenes->sceneObject().GetComponent<engine::VirtualScrollList>();
    AddOverlays(*scenes, scenesPage);
    return {explore, scenes};
}

}  // namespace quorrix
