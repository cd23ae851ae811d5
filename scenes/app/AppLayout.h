#pragma once

#include <glm/vec4.hpp>

namespace quorrix::app_layout {

// The app is laid out on a phone's portrait column of frameWidth x frameHeight canvas units, centred in the
// window and scaled to its height. Rectangles are x, y from the column's top left, then width and height.
struct UiRect {
    float x, y, width, height;
};

inline constexpr float frameWidth = 400.0f;
inline constexpr float frameHeight = 800.0f;

// Account forms.
inline constexpr UiRect formHeader{0, 0, 400, 120};
// Where the form's header slides while a field is being edited.
inline constexpr UiRect formHeaderRaised{0, -70, 400, 120};
inline constexpr UiRect firstField{40, 180, 320, 48};
inline constexpr UiRect secondField{40, 250, 320, 48};
inline constexpr UiRect thirdField{40, 320, 320, 48};
inline constexpr UiRect mainButton{40, 400, 320, 56};
inline constexpr UiRect firstLink{40, 480, 320, 40};
inline constexpr UiRect secondLink{40, 530, 320, 40};
inline constexpr UiRect errorLabel{40, 590, 320, 90};
inline constexpr UiRect backendLabel{40, 130, 320, 36};
inline constexpr UiRect loadingPanel{40, 340, 320, 80};

// Pages: a coloured header, the content below, the bottom bar with one tab per page.
// The safe area's strip stands above every page's header.
inline constexpr UiRect safeArea{0, 0, 400, 24};
inline constexpr UiRect pageHeader{0, 24, 400, 80};
inline constexpr UiRect pageNote{30, 130, 340, 120};
inline constexpr UiRect navigationBar{0, 728, 400, 72};
inline constexpr float tabWidth = 80.0f;
// The tab of page `index` (the order of MenuScreens).
inline constexpr UiRect Tab(int index) { return {tabWidth * static_cast<float>(index), 728, tabWidth, 72}; }
// The new-scan page's camera preview, the countdown over it and the remaining time below it.
inline constexpr UiRect cameraPreview{20, 105, 360, 140};
inline constexpr UiRect cameraCountdown{160, 30, 100, 80};
inline constexpr UiRect recordingTime{40, 250, 320, 30};
// The camera-choice button in the new-scan page's header, and the list of cameras it opens over the preview.
inline constexpr UiRect cameraChoiceButton{276, 44, 116, 40};
inline constexpr UiRect cameraDropdown{20, 108, 300, 36};
// The new-scan page's preview of a recording or a picked video, and the upload page over it: both cover the
// page below its header. Each upload screen shows its own colour in a strip at its top.
inline constexpr UiRect newScanOverlay{0, 104, 400, 696};
inline constexpr UiRect previewVideo{20, 120, 360, 320};
inline constexpr UiRect overlayButton{40, 470, 320, 50};
inline constexpr UiRect overlaySecondButton{40, 532, 320, 50};
inline constexpr UiRect uploadStateStrip{0, 104, 400, 40};
inline constexpr UiRect privateToggle{40, 170, 320, 40};
inline constexpr UiRect uploadNote{40, 230, 320, 200};
// The countdown's choices, in a row under its button (the last row of page buttons); x within the row.
inline constexpr UiRect countdownOptions{40, 714, 320, 40};
inline constexpr UiRect CountdownOption(int index) { return {80 * static_cast<float>(index), 0, 76, 40}; }
// A column of buttons on a page.
inline constexpr UiRect PageButton(int row) { return {40, 280 + 62 * static_cast<float>(row), 320, 50}; }

// The explore and my-scenes feeds: a list between the header and the bottom bar, one scan a row; within a
// row, its preview and below it the scan's texts and like button.
inline constexpr UiRect feedList{0, 104, 400, 624};
inline constexpr float feedCellHeight = 210.0f;
inline constexpr UiRect cellPreview{10, 6, 380, 148};
inline constexpr UiRect cellBottom{10, 154, 380, 50};
inline constexpr UiRect cellTitle{18, 158, 290, 24};
inline constexpr UiRect cellViews{18, 182, 150, 20};
inline constexpr UiRect cellLikes{300, 168, 44, 24};
inline constexpr UiRect cellLike{346, 160, 38, 38};
inline constexpr UiRect cellStatus{10, 6, 380, 40};
inline constexpr UiRect cellStatusBar{20, 120, 360, 16};
inline constexpr UiRect cellDelete{270, 100, 110, 40};
// Row `row` of a feed scrolled to its top, in the phone column.
inline constexpr UiRect FeedCell(int row) {
    return {0, feedList.y + feedCellHeight * static_cast<float>(row), 400, feedCellHeight};
}
// A part of row `row`, from its rectangle within the row.
inline constexpr UiRect InFeedCell(int row, UiRect part) {
    return {part.x, FeedCell(row).y + part.y, part.width, part.height};
}
// A wide window lists its feeds in rows of phone-column-wide cells, centred on the column; it is wide when a
// row of three fits beside the column's height.
inline constexpr float feedCellWidth = 400.0f;
inline constexpr float wideWindowAspect = 1.5f;
inline constexpr UiRect DesktopFeedList(int scenesPerRow) {
    const float width = feedCellWidth * static_cast<float>(scenesPerRow);
    return {(frameWidth - width) / 2, feedList.y, width, feedList.height};
}
inline constexpr UiRect feedMessage{30, 140, 340, 60};
inline constexpr UiRect filtersButton{296, 44, 96, 40};
inline constexpr UiRect filtersPanel{20, 108, 360, 330};
inline constexpr UiRect FilterToggle(int column, int row) {
    return {16 + 112 * static_cast<float>(column), 40 + 62 * static_cast<float>(row), 104, 48};
}

// The profile page.
inline constexpr UiRect accountName{30, 110, 230, 40};
inline constexpr UiRect logoutButton{270, 110, 100, 40};
inline constexpr UiRect planLine{30, 150, 340, 30};
inline constexpr UiRect periodLine{30, 180, 340, 30};
inline constexpr UiRect uploadDial{30, 220, 160, 120};
inline constexpr UiRect downloadDial{210, 220, 160, 120};
inline constexpr UiRect ProfileButton(int row) { return {40, 370 + 62 * static_cast<float>(row), 320, 50}; }

// The buttons of the settings and about panels.
inline constexpr UiRect LinkButton(int row) { return {40, 120 + 58 * static_cast<float>(row), 320, 48}; }

// The notifications page: its list below the header, one row after another under a section header; the
// banner that a push slides in over every page; the red dot in the corner of a tab.
inline constexpr UiRect inboxList{0, 104, 400, 624};
inline constexpr UiRect inboxBubble{316, 60, 64, 32};
inline constexpr float inboxHeaderHeight = 36.0f;
inline constexpr float inboxRowHeight = 96.0f;
inline constexpr float inboxSpacing = 4.0f;
inline constexpr UiRect inboxThumbnail{10, 8, 80, 80};
inline constexpr UiRect inboxText{100, 6, 220, 86};
inline constexpr UiRect inboxButton{326, 28, 66, 40};
inline constexpr UiRect banner{10, 30, 380, 96};
inline constexpr UiRect tabRedDot{56, 8, 16, 16};

// The older side menu, opened from the profile page's header, and the screens it leads to: each covers the
// phone column with its own header and a back button. The grids hold two cells a row; the tutorials page
// two videos, each with its controls along the bottom of the picture.
inline constexpr UiRect moreButton{296, 44, 96, 40};
inline constexpr UiRect SideMenuItem(int row) { return {40, 130 + 62 * static_cast<float>(row), 320, 50}; }
inline constexpr UiRect olderBackButton{296, 44, 96, 40};
inline constexpr UiRect olderGrid{0, 104, 400, 696};
inline constexpr float olderCellWidth = 200.0f;
inline constexpr float olderCellHeight = 180.0f;
inline constexpr float olderCellSpacing = 10.0f;
inline constexpr UiRect olderCellPreview{6, 4, 188, 120};
inline constexpr UiRect olderCellTitle{10, 128, 180, 22};
inline constexpr UiRect olderCellDelete{110, 150, 84, 28};
inline constexpr UiRect TutorialVideo(int video) { return {20, 130 + 300 * static_cast<float>(video - 1), 360, 203}; }
// Within the picture.
inline constexpr UiRect tutorialPlayButton{8, 153, 80, 44};
inline constexpr UiRect tutorialSlider{100, 170, 248, 12};
// A part of video `video`'s picture, in the phone column.
inline constexpr UiRect InTutorialVideo(int video, UiRect part) {
    return {TutorialVideo(video).x + part.x, TutorialVideo(video).y + part.y, part.width, part.height};
}

// Colours by which screenshots tell the screens apart.
inline constexpr glm::vec4 backgroundColour{0.07f, 0.08f, 0.10f, 1.0f};
inline constexpr glm::vec4 loginHeaderColour{0.10f, 0.35f, 0.85f, 1.0f};
inline constexpr glm::vec4 registerHeaderColour{0.55f, 0.20f, 0.80f, 1.0f};
inline constexpr glm::vec4 resetHeaderColour{0.85f, 0.45f, 0.10f, 1.0f};
inline constexpr glm::vec4 PageHeaderColour(int index) {
    constexpr glm::vec4 colours[] = {{0.80f, 0.15f, 0.20f, 1.0f},
                                     {0.15f, 0.60f, 0.55f, 1.0f},
                                     {0.10f, 0.70f, 0.20f, 1.0f},
                                     {0.85f, 0.75f, 0.10f, 1.0f},
                                     {0.20f, 0.30f, 0.70f, 1.0f}};
    return colours[index];
}
inline constexpr glm::vec4 buttonColour{0.22f, 0.25f, 0.32f, 1.0f};
inline constexpr glm::vec4 fieldColour{0.93f, 0.94f, 0.96f, 1.0f};
inline constexpr glm::vec4 tabColour{0.13f, 0.14f, 0.18f, 1.0f};
inline constexpr glm::vec4 tabOnColour{0.30f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 safeAreaColour{0.45f, 0.12f, 0.35f, 1.0f};
inline constexpr glm::vec4 settingsHeaderColour{0.45f, 0.45f, 0.50f, 1.0f};
inline constexpr glm::vec4 bannerColour{0.95f, 0.55f, 0.15f, 1.0f};
inline constexpr glm::vec4 redDotColour{0.92f, 0.10f, 0.12f, 1.0f};
inline constexpr glm::vec4 inboxRowColour{0.16f, 0.18f, 0.23f, 1.0f};
inline constexpr glm::vec4 aboutHeaderColour{0.60f, 0.35f, 0.25f, 1.0f};
inline constexpr glm::vec4 cellColour{0.16f, 0.17f, 0.21f, 1.0f};
inline constexpr glm::vec4 likeColour{0.92f, 0.25f, 0.35f, 1.0f};
inline constexpr glm::vec4 processingColour{0.95f, 0.60f, 0.10f, 1.0f};
inline constexpr glm::vec4 availableColour{0.20f, 0.75f, 0.35f, 1.0f};
inline constexpr glm::vec4 failedColour{0.85f, 0.15f, 0.15f, 1.0f};
inline constexpr glm::vec4 grayscaleColour{0.35f, 0.35f, 0.35f, 0.65f};
inline constexpr glm::vec4 previewColour{0.12f, 0.16f, 0.26f, 1.0f};
inline constexpr glm::vec4 uploadScreenColour{0.25f, 0.45f, 0.75f, 1.0f};
inline constexpr glm::vec4 uploadingScreenColour{0.55f, 0.55f, 0.60f, 1.0f};
inline constexpr glm::vec4 uploadSuccessColour{0.20f, 0.65f, 0.35f, 1.0f};
inline constexpr glm::vec4 sideMenuColour{0.18f, 0.20f, 0.26f, 1.0f};
inline constexpr glm::vec4 olderHeaderColour{0.35f, 0.25f, 0.60f, 1.0f};
inline constexpr glm::vec4 tutorialsHeaderColour{0.10f, 0.50f, 0.70f, 1.0f};
inline constexpr glm::vec4 posterColour{0.30f, 0.20f, 0.45f, 1.0f};
inline constexpr glm::vec4 uploadFailureColour{0.75f, 0.25f, 0.20f, 1.0f};

}  // namespace quorrix::app_layout
