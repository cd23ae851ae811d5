/*
 * Fills the profile page with the account name and logout, the plan, two usage dials and the
 * Settings and About panels. BuildProfilePage makes the visible parts and hands them to scripts on
 * the page, which later write the texts and move the bars. Button taps go straight to methods of
 * those scripts. The two panels are made last and hidden, and are returned so that the navigation
 * can treat them as screens of its own.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AboutScreen.h"
#include "app/AccountPanel.h"
#include "app/ProfileModuleMobile.h"
#include "app/SettingsScreen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// The parts of a dial that change after it is built; the title and the track are left out because
// they stay as they are.
struct DialParts {
    engine::Text* total;
    engine::Text* remaining;
    engine::UiImage* bar;
    engine::RectTransform* tick;
};

// A usage dial: the used time, a bar filled by the used share, a tick turned by it, the time left.
DialParts Dial(const std::string& name, engine::Transform& page, layout::UiRect rect, const std::string& title) {
    // All places below are relative to the dial, and the wide parts take their width from it with
    // a margin of 10 on each side.
    engine::Transform& dial = ui::ColouredPanel(name, page, rect, layout::buttonColour).transform();
    ui::Label("Title", dial, {10, 6, rect.width - 20, 26}, title, 17.0f);
    DialParts parts{};
    // Stands in for the time until there is a figure to show.
    parts.total = &ui::Label("Used", dial, {10, 34, 100, 30}, "--:--", 24.0f);
    parts.tick = &ui::ColouredPanel("Tick", dial, {rect.width - 40, 34, 24, 24}, layout::tabOnColour);
    parts.tick->pivot = {0.5f, 0.5f};
    // With its pivot in the middle the tick turns on the spot, but the same position would now
    // mean its centre and shift it by half its size. Moving it by half of 24 puts it back: in a
    // dial 200 wide its left edge is at 160 and its centre at 172.
    parts.tick->anchoredPosition += glm::vec2(12.0f, -12.0f);
    // Same rectangle as the bar and made before it, so it shows through where the bar is not
    // filled.
    ui::ColouredPanel("Track", dial, {10, 72, rect.width - 20, 10}, layout::tabColour);
    parts.bar = ui::ColouredPanel("Bar", dial, {10, 72, rect.width - 20, 10}, layout::tabOnColour)
                    .sceneObject()
                    .GetComponent<engine::UiImage>();
    // A filled image is cut to the share in fillAmount, from 0 to 1. In a dial 200 wide the bar is
    // 180, so 0.25 would show 45 of it.
    parts.bar->type = engine::UiImage::Type::Filled;
    parts.bar->fillAmount = 0.0f;
    parts.remaining = &ui::Label("Remaining", dial, {10, 88, rect.width - 20, 26}, "", 16.0f);
    return parts;
}

// A panel over the profile page with a column of link buttons and a way back.
SceneObject& LinkPanel(const std::string& name, engine::Transform& page, glm::vec4 colour, const std::string& title,
                       std::vector<std::pair<std::string, std::function<void()>>> buttons, engine::Object& owner) {
    SceneObject& panel = ui::FullPanel(name, page).sceneObject();
    // Covers the page behind the panel with the background colour.
    panel.AddComponent<engine::UiImage>()->color = layout::backgroundColour;
    ui::Header(panel.transform(), layout::pageHeader, colour, title);
    // Counts the link buttons as they are placed and so ends on the first free row: six links take
    // rows 0 to 5 and Back gets row 6.
    int row = 0;
    // The list is taken by value and walked without const, so that each action can be moved into
    // its handler instead of copied.
    for (auto& [label, action] : buttons)
        ui::Button(label + "Button", panel.transform(), layout::LinkButton(row++), label)
            .onClick.Subscribe(owner, std::move(action));
    // Only hides the panel; the page under it was never switched off.
    ui::Button("BackButton", panel.transform(), layout::LinkButton(row), "Back")
        .onClick.Subscribe(owner, [&panel] { panel.SetActive(false); });
    panel.SetActive(false);
    return panel;
}

}  // namespace

ProfilePanels BuildProfilePage(engine::Transform& page, QuorrixAPIRouter& router) {
    // The account panel spans the name and the logout button.
    SceneObject& accountObject = ui::FullPanel("AccountPanel", page).sceneObject();
    // The script is given its label and router before anything here can call Logout.
    auto* account = accountObject.AddComponent<AccountPanel>();
    account->router = &router;
    account->nameLabel = &ui::Label("Name", accountObject.transform(), layout::accountName, "", 24.0f);
    ui::Button("LogoutButton", accountObject.transform(), layout::logoutButton, "Log out")
        .onClick.Subscribe(*account, [account] { account->Logout(); });

    // On the page's own object, because it fills labels and dials spread over the whole page.
    auto* profile = page.sceneObject().AddComponent<ProfileModuleMobile>();
    profile->router = &router;
    profile->activeSubscription = &ui::Label("Plan", page, layout::planLine, "", 18.0f);
    profile->activePeriod = &ui::Label("Period", page, layout::periodLine, "", 18.0f);
    // The dials differ only in name, place and title. Their parts are copied to separate upload
    // and download fields below, so take care not to cross the two sets.
    const DialParts upload = Dial("UploadDial", page, layout::uploadDial, "Upload used");
    const DialParts download = Dial("DownloadDial", page, layout::downloadDial, "Download used");
    profile->upload_totalTime = upload.total;
    profile->upload_remainingTime = upload.remaining;
    profile->upload_bar = upload.bar;
    profile->uploadTick = upload.tick;
    profile->download_totalTime = download.total;
    profile->download_remainingTime = download.remaining;
    profile->download_bar = download.bar;
    profile->downloadTick = download.tick;

    ui::Button("RefreshButton", page, layout::ProfileButton(0), "Refresh")
        .onClick.Subscribe(*profile, [profile] { profile->UpdateProfile(); });
    // Settings and About get their handlers at the end, because the panels they open do not exist
    // yet.
    engine::Button& settingsButton = ui::Button("SettingsButton", page, layout::ProfileButton(1), "Settings");
    engine::Button& aboutButton = ui::Button("AboutButton", page, layout::ProfileButton(2), "About");

    // The panels come last, so that they cover the page.
    auto* settings = page.sceneObject().AddComponent<SettingsScreen>();
    settings->apiRouter = &router;
    SceneObject& settingsPanel = LinkPanel(
        "SettingsPanel", page, layout::settingsHeaderColour, "Settings",
        {{"Account details", [settings] { settings->OpenMyProfileURL(); }},
         {"Subscription", [settings] { settings->OpenMySubscriptionsURL(); }},
         {"Orders", [settings] { settings->OpenMyTransactionsURL(); }},
         {"Payment methods", [settings] { settings->OpenPaymentMethodURL(); }},
         {"Billing address", [settings] { settings->OpenBillingAddressURL(); }},
         {"Learn", [settings] { settings->OpenLearnURL(); }}},
        *settings);
    auto* about = page.sceneObject().AddComponent<AboutScreen>();
    // Made after the settings panel and built the same way; its eight links put Back on row 8.
    SceneObject& aboutPanel = LinkPanel("AboutPanel", page, layout::aboutHeaderColour, "About",
                                        {{"Facebook", [about] { about->FacebookBtn(); }},
                                         {"Twitter", [about] { about->TwitterBtn(); }},
                                         {"LinkedIn", [about] { about->LinkedinBtn(); }},
                                         {"AngelList", [about] { about->AngelBtn(); }},
                                         {"Website", [about] { about->VisitSiteBtn(); }},
                                         {"Terms of service", [about] { about->TermsOfServiceBtn(); }},
                                         {"Contact", [about] { about->ContactBtn(); }},
                                         {"Rate the app", [about] { about->RateAppBtn(); }}},
                                        *about);

    // An open panel covers the page with both of these buttons, so it has to be closed before the
    // other can be opened.
    settingsButton.onClick.Subscribe(settingsPanel, [&settingsPanel] { settingsPanel.SetActive(true); });
    aboutButton.onClick.Subscribe(aboutPanel, [&aboutPanel] { aboutPanel.SetActive(true); });
    // The order matters: settings first, then about, as BuildPages reads them by those names.
    return {&settingsPanel, &aboutPanel};
}

}  // namespace quorrix
