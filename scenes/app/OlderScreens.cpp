/*
 * Builds the screens behind the profile page's More button: two scan grids, a page with two
 * tutorial videos and the side menu that opens them. A menu item hides the side panel, shows its
 * screen, tells the menu manager and, for the grids, starts loading; Back hides the screen again.
 * The grids share templates for screen and cell and differ in their module and cell types. Later
 * children of the frame cover earlier ones, so the side panel is made after the screens. The
 * navigation's pages must exist before BuildOlderScreens runs, since it puts a button on the
 * profile page.
 */
#include <array>
#include <string>

#include "app/MenuManagerMobile.h"
#include "app/NavigationController.h"
#include "app/feeds/ExploreSceneModule.h"
#include "app/feeds/MySceneModule.h"
#include "app/legacy/ExplorerModule.h"
#include "app/legacy/MyUploadsModule.h"
#include "app/legacy/TutorialsModuleMobile.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "engine/video/VideoPlayerComponent.h"
#include "motion/demo/DemoScan.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {
namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// A screen over the whole phone column with its header and back button, hidden until the side menu opens it.
SceneObject& OlderScreen(engine::Transform& frame, const std::string& name, const std::string& title,
                         glm::vec4 headerColour, MenuManagerMobile& menu) {
    // Comes back still active, so that the caller can add its content; BuildOlderScreens hides it
    // at the end.
    SceneObject& screen = ui::ColouredPanel(name, frame, {0, 0, layout::frameWidth, layout::frameHeight},
                                            layout::backgroundColour)
                              .sceneObject();
    ui::Header(screen.transform(), layout::pageHeader, headerColour, title);
    // Both steps are needed: the menu manager is told to hide what it has open, while this screen
    // object is switched off directly.
    ui::Button("BackButton", screen.transform(), layout::olderBackButton, "Back")
        .onClick.Subscribe(menu, [&screen, &menu] {
            screen.SetActive(false);
            menu.HideAll();
        });
    return screen;
}

// The parts of a grid cell: its face, the preview, the title; clicking it opens the scan.
template <class Cell>
Cell& GridCell(engine::Transform& content, QuorrixAPIRouter& router) {
    // Works for any cell type that has the fields filled in here. The root gets no size, because
    // the grid's layout group sets it from cellSize.
    engine::RectTransform& root = engine::NewUiObject("Cell", &content);
    // The face gives the button a surface to be clicked on, so it has to cover the whole cell.
    root.sceneObject().AddComponent<engine::UiImage>()->color = layout::cellColour;
    auto* cell = root.sceneObject().AddComponent<Cell>();
    cell->quorrixAPI = &router;
    root.sceneObject().AddComponent<engine::Button>();
    engine::RectTransform& frame = ui::ColouredPanel("PreviewFrame", root.transform(), layout::olderCellPreview,
                                                     layout::previewColour);
    // The frame and the picture in it leave clicks to the face of the cell, which carries the
    // button.
    frame.sceneObject().GetComponent<engine::UiImage>()->raycastTarget = false;
    // Clips the picture, which is made to overflow the frame whenever their shapes differ.
    frame.sceneObject().AddComponent<engine::RectMask2D>();
    SceneObject& image = ui::FullPanel("Preview", frame.transform()).sceneObject();
    cell->preview = image.AddComponent<engine::RawImage>();
    cell->preview->raycastTarget = false;
    cell->previewFitter = image.AddComponent<engine::AspectRatioFitter>();
    // The picture keeps its shape and grows until it covers the frame: a square picture in a frame
    // 200 by 100 becomes 200 by 200, and the mask hides 100 of its height.
    cell->previewFitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
    // Made after the picture, so the line is drawn over it.
    cell->loading = &ui::Label("Loading", frame.transform(), {50, 45, 120, 24}, "Loading...", 15.0f).sceneObject();
    cell->title = &ui::Label("Title", root.transform(), layout::olderCellTitle, "", 15.0f);
    return *cell;
}

// A grid screen: the scroll view with its pooled cells, the loading line and the empty message.
template <class Module>
Module& GridScreen(SceneObject& screen, QuorrixAPIRouter& router, const FeedAssets& assets) {
    // Fills in everything the two grid modules have in common. The scanPrefab is left to the
    // caller, as the cell type differs, and has to be set before the module is asked for results.
    engine::RectTransform& area = ui::ColouredPanel("Grid", screen.transform(), layout::olderGrid,
                                                    layout::backgroundColour);
    area.sceneObject().AddComponent<engine::RectMask2D>();
    auto* scroll = area.sceneObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform& content = engine::NewUiObject("Content", &area.transform());
    // The anchors span the full width at the top edge, and with the pivot at the top the content
    // grows downwards. As sizeDelta.x is 0, the content is exactly as wide as the area.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    scroll->content = &content;
    auto* grid = content.sceneObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {layout::olderCellWidth, layout::olderCellHeight};
    // There is no gap between columns, only between rows.
    grid->spacing = {0.0f, layout::olderCellSpacing};

    auto* list = screen.AddComponent<Module>();
    list->router = &router;
    list->visualizerController = assets.visualizer;
    // The module gets the content as well as the area around it, so it can compare what is
    // scrolled with what is visible.
    list->gridParts.content = &content;
    list->gridParts.area = &area;
    list->gridParts.layout = grid;
    // Makes a boxed message that starts hidden. Both messages use the same rectangle and are added
    // after the grid, so they cover it and would cover each other if shown together.
    const auto message = [&screen](const char* name, const char* text) -> SceneObject& {
        SceneObject& panel = ui::ColouredPanel(name, screen.transform(), layout::feedMessage, layout::buttonColour)
                                 .sceneObject();
        ui::Label("Text", panel.transform(), {12, 16, 316, 30}, text, 20.0f);
        panel.SetActive(false);
        return panel;
    };
    list->gridParts.loading = &message("Loading", "Loading scans...");
    list->emptyScans = &message("EmptyScans", "No scans to show here.");
    return *list;
}

// Adds the explore cell to the common grid.
ExplorerModule& ExplorerScreen(SceneObject& screen, QuorrixAPIRouter& router, const FeedAssets& assets) {
    ExplorerModule& list = GridScreen<ExplorerModule>(screen, router, assets);
    // A prefab here is a function that builds a cell under the given content, together with the
    // height of a cell without the spacing. It returns the base type, so the module never needs to
    // know the concrete cell.
    list.gridParts.scanPrefab = {[&router](engine::Transform& content) -> ScanModule<ExploreSceneInfo>& {
                                     return GridCell<ExploreSceneModule>(content, router);
                                 },
                                 layout::olderCellHeight};
    return list;
}

// Like ExplorerScreen, but its cells also get the status data and a delete button.
MyUploadsModule& MyUploadsScreen(SceneObject& screen, QuorrixAPIRouter& router, const FeedAssets& assets) {
    MyUploadsModule& list = GridScreen<MyUploadsModule>(screen, router, assets);
    // A plain pointer does not keep the status data alive, so its owner has to hold it for as long
    // as cells are made and used.
    SceneStatusData* status = assets.sceneStatusData.get();
    list.gridParts.scanPrefab = {[&router, &list, status](engine::Transform& content) -> ScanModule<MySceneInfo>& {
                                     MySceneModule& cell = GridCell<MySceneModule>(content, router);
                                     cell.sceneStatusData = status;
                                     // Added after the other parts, so it lies on top and takes
                                     // the click that would otherwise open the scan.
                                     engine::Button& remove = ui::Button("DeleteButton", cell.sceneObject().transform(),
                                                                         layout::olderCellDelete, "Delete");
                                     // The handler gets the cell's object and not a scan, because
                                     // no scan is known yet when the cell is built. The pointer is
                                     // copied into the handler, so it stays good after this
                                     // function returns.
                                     SceneObject* object = &cell.sceneObject();
                                     remove.onClick.Subscribe(list, [&list, object] { list.ShowDeleteScanPrompt(*object); });
                                     return cell;
                                 },
                                 layout::olderCellHeight};
    return list;
}

// One tutorial video: its picture, its poster over it, the tap area, and the controls along its bottom.
void TutorialVideo(TutorialsModuleMobile& page, int video, const std::string& path) {
    // The order of creation is the order of the layers: picture, poster, tap area, controls. The
    // controls have to come after the tap area, or it would take the clicks meant for the buttons
    // and the slider.
    engine::Transform& root = page.sceneObject().transform();
    SceneObject& block = ui::ColouredPanel("Video" + std::to_string(video), root, layout::TutorialVideo(video),
                                           glm::vec4(0.0f, 0.0f, 0.0f, 1.0f))
                             .sceneObject();
    // Children are placed relative to the block, so the full area starts at 0, 0 and only the size
    // is taken from the layout.
    const layout::UiRect whole{0, 0, layout::TutorialVideo(video).width, layout::TutorialVideo(video).height};
    SceneObject& picture = ui::Panel("Picture", block.transform(), whole).sceneObject();
    auto* image = picture.AddComponent<engine::RawImage>();
    image->raycastTarget = false;
    // Until the picture is switched on, only the poster and the black block are seen.
    image->SetEnabled(false);
    auto* player = picture.AddComponent<engine::VideoPlayerComponent>();
    // The screen is switched on once while it is built and again whenever the menu opens it;
    // without this line each of those would start the clip.
    player->player().SetPlayOnEnable(false);
    player->player().SetUrl(path);
    SceneObject& poster = ui::ColouredPanel("Poster", block.transform(), whole, layout::posterColour).sceneObject();
    poster.GetComponent<engine::UiImage>()->raycastTarget = false;
    ui::Label("Title", poster.transform(), {16, 60, 328, 40}, "Tutorial " + std::to_string(video), 24.0f)
        .horizontalAlignment = engine::HorizontalAlignment::Center;
    SceneObject& area = ui::Panel("VideoArea", block.transform(), whole).sceneObject();
    // Fully transparent, so it draws nothing, but the button needs an image to receive taps.
    area.AddComponent<engine::UiImage>()->color = glm::vec4(0.0f);
    auto* tap = area.AddComponent<engine::Button>();

    SceneObject& controls = ui::Panel("Controls", block.transform(), whole).sceneObject();
    // One group over the buttons and the slider lets the page fade or block them together.
    auto* group = controls.AddComponent<engine::CanvasGroup>();
    engine::Button& play = ui::Button("PlayButton", controls.transform(), layout::tutorialPlayButton, "Play");
    engine::Button& pause = ui::Button("PauseButton", controls.transform(), layout::tutorialPlayButton, "Pause");
    // Play and Pause stand in the same place, so only one of them may be active. The video starts
    // stopped, which leaves Play.
    pause.sceneObject().SetActive(false);
    engine::Slider& slider = widgets::BarSlider("Slider", controls.transform(), ui::Place(layout::tutorialSlider),
                                                layout::tabOnColour, 16.0f);

    // Picks the set of fields to fill: 1 means the first set and any other number the second, so a
    // third video would overwrite the second one's parts. Each conditional names a field and not a
    // copy, which is why it can be assigned to.
    const bool first = video == 1;
    (first ? page.videoPlayer_1 : page.videoPlayer_2) = player;
    (first ? page.rawImage_video1 : page.rawImage_video2) = image;
    (first ? page.initialImg1 : page.initialImg2) = &poster;
    (first ? page.playBtn_video1 : page.playBtn_video2) = &play;
    (first ? page.pauseBtn_video1 : page.pauseBtn_video2) = &pause;
    (first ? page.videoArea1 : page.videoArea2) = tap;
    (first ? page.slider_video1 : page.slider_video2) = &slider;
    (first ? page.controls_video1 : page.controls_video2) = group;
}

// The tutorials' clips: the videos the settings name, else the project's demonstration video.
std::string TutorialPath(int video) {
    // Both videos fall back to the same clip. The keys are tutorial_video_1 and tutorial_video_2,
    // and each can be set without the other.
    const std::string fallback = DemoScanFilesIn(engine::AppFolders::PersistentData()).video.string();
    return engine::Settings::GetOr("tutorial_video_" + std::to_string(video), fallback);
}

}  // namespace

// Each screen is made first and its module after it, because the menu items further down refer to
// both. The objects are held by reference in the handlers, so they must stay alive as long as the
// menu can be used.
void BuildOlderScreens(engine::Transform& frame, NavigationController& navigation, MenuManagerMobile& menu,
                       QuorrixAPIRouter& router, const FeedAssets& assets) {
    SceneObject& explore = OlderScreen(frame, "OlderExploreScreen", "Explore grid", layout::olderHeaderColour, menu);
    ExplorerModule& explorer = ExplorerScreen(explore, router, assets);
    SceneObject& uploads = OlderScreen(frame, "OlderUploadsScreen", "My uploads", layout::olderHeaderColour, menu);
    MyUploadsModule& myUploads = MyUploadsScreen(uploads, router, assets);
    SceneObject& tutorials = OlderScreen(frame, "TutorialsScreen", "Tutorials", layout::tutorialsHeaderColour, menu);
    auto* page = tutorials.AddComponent<TutorialsModuleMobile>();
    TutorialVideo(*page, 1, TutorialPath(1));
    TutorialVideo(*page, 2, TutorialPath(2));
    // Looks the page up at the time of the call instead of capturing it, so the call does nothing
    // when there is no tutorials page.
    menu.resetTutorialVideos = [] {
        if (TutorialsModuleMobile::instance) TutorialsModuleMobile::instance->ResetVideos();
    };

    using Screens = MenuManagerMobile::Screens;
    SceneObject& side = ui::ColouredPanel("SidePanel", frame, {0, 0, layout::frameWidth, layout::frameHeight},
                                          layout::sideMenuColour)
                            .sceneObject();
    ui::Header(side.transform(), layout::pageHeader, layout::olderHeaderColour, "More");
    // One line of the side menu: its text, the value reported to the menu manager, the screen to
    // show and what to run once it is open.
    struct Item {
        const char* label;
        Screens screen;
        SceneObject* object;
        std::function<void()> opened;
    };
    const std::array<Item, 3> items = {{
        {"Explore grid", Screens::Explore, &explore, [&explorer] { explorer.GetResults(); }},
        {"My uploads grid", Screens::MyUploads, &uploads, [&myUploads] { myUploads.GetResults(); }},
        {"Tutorials", Screens::Tutorials, &tutorials, {}},
    }};
    for (std::size_t row = 0; row < items.size(); ++row) {
        // The handler below captures this by value. The array is gone when the function returns,
        // so a captured reference would be dead by the first click.
        const Item& item = items[row];
        ui::Button(std::string(item.label) + "Item", side.transform(), layout::SideMenuItem(static_cast<int>(row)),
                   item.label)
            .onClick.Subscribe(menu, [&menu, &side, item] {
                // The screen is active before the menu manager is told and before the results are
                // asked for, so loading starts on a visible grid.
                side.SetActive(false);
                item.object->SetActive(true);
                menu.SideMenuItemClicked(static_cast<int>(item.screen));
                // Tutorials has nothing to load, and calling an empty std::function would throw.
                if (item.opened) item.opened();
            });
    }
    // Takes the first free place: the three items use rows 0 to 2, so Close is on row 3 and moves
    // down by itself when an item is added.
    ui::Button("CloseItem", side.transform(), layout::SideMenuItem(static_cast<int>(items.size())), "Close")
        .onClick.Subscribe(menu, [&side] { side.SetActive(false); });

    // The slider sits on the root object of the page, so this is the profile page itself.
    engine::Transform& profile =
        navigation.mainScreens[static_cast<std::size_t>(MenuScreens::MyProfile)].slider->sceneObject().transform();
    ui::Button("MoreButton", profile, layout::moreButton, "More")
        .onClick.Subscribe(menu, [&side] { side.SetActive(true); });

    // Each screen is made once now, with its grid, and then waits hidden.
    for (SceneObject* screen : {&explore, &uploads, &tutorials, &side}) {
        screen->SetActive(true);
        screen->SetActive(false);
    }
}

}  // namespace quorrix
