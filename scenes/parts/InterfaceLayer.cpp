/*
 * Builds the interface that stays up across screens as three separate canvases, stacked by sorting
 * order, beside one event system. Each builder makes its canvas root, adds the controlling
 * component to it, creates the widgets below and stores pointers to them in that component's
 * fields. The small helpers at the top give the modal panels a common look and a hidden starting
 * state, and the buttons are wired here to the calls that hide those panels again. Creation order
 * matters in the modal canvas, because the reference finder reads the children by position.
 */
#include "scenes/parts/InterfaceLayer.h"

#include "engine/os/UrlOpener.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/FadeScreen.h"
#include "overlays/ModalCanvas.h"
#include "overlays/WarmingUpMessage.h"
#include "scenes/parts/DrawnSprites.h"
#include "scenes/parts/Widgets.h"
#include "ui/TextMeshProLinkAction.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using widgets::Box;

// Above every screen's own canvas; the fade covers the modal layer too.
constexpr int kWarmingUpOrder = 90;
// Lies between the other two: a message or prompt covers the warming-up panel at 90 and is itself
// covered by the fade at 200.
constexpr int kModalOrder = 100;
constexpr int kFadeOrder = 200;

// Returns the root so that the caller can add its own component beside the canvas and hang widgets
// below it.
SceneObject& LayerCanvas(const char* name, engine::Scene& scene, int sortingOrder) {
    SceneObject* root = SceneObject::Create(name, scene);
    widgets::ScreenCanvas(*root, sortingOrder);
    return *root;
}

// A panel that slides up into the middle of the screen and fades; it starts hidden.
CanvasGroupSlider& SlidingPanel(const char* name, engine::Transform& parent, const Box& box) {
    engine::UiImage& face = widgets::Image(name, parent, box, widgets::kPanelColor);
    // With alpha 0 and both input flags off, the panel is not just invisible: it also takes no
    // clicks meant for what lies under it. The object itself stays in place, ready for its slider
    // component to bring it in.
    auto* group = face.sceneObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* panel = face.sceneObject().AddComponent<CanvasGroupSlider>();
    panel->fade = true;
    return *panel;
}

// The anchors span the panel's top edge, so a width of 0 means the full width of the panel. The
// pivot at the top makes the 6 units of height hang down into the panel instead of sticking out
// above it.
void AccentStripe(engine::Transform& panel) {
    widgets::Image("Accent", panel, Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 6.0f}},
                   widgets::kAccentColor);
}

// `top` is the distance below the panel's upper edge, negated because y grows upwards. The width
// of -48 is relative to the panel: 600 units wide gives a header of 552, with 24 free on each
// side. The text starts empty and is filled in later through the returned reference.
engine::Text& Header(engine::Transform& panel, float top) {
    return widgets::Label("Header", panel, Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {-48.0f, 40.0f}},
                          "", {.fontSize = 28.0f});
}

// Fills the panel between `top` units below its upper edge and `bottom` units above its lower
// edge, so the text area grows with the panel. In the 300-high prompt, 88 and 96 leave 116 units
// for the text.
engine::Text& Body(engine::Transform& panel, float top, float bottom) {
    engine::Text& body = widgets::Label("Description", panel, Box::Fill(24.0f), "",
                                        {.fontSize = 20.0f, .vertical = engine::VerticalAlignment::Top});
    // Offsets are measured from the anchored corners: inwards is negative at the upper right and
    // positive at the lower left. The 24 at the sides must be repeated here because each call sets
    // both axes.
    body.rectTransform().SetOffsetMax({-24.0f, -top});
    body.rectTransform().SetOffsetMin({24.0f, bottom});
    return body;
}

constexpr glm::vec2 kButtonSize{200.0f, 52.0f};

// Stands 24 units above the panel's lower edge, with `x` measured from its middle to the button's
// middle. Two buttons at -115 and 115 are 230 apart, which leaves a gap of 30 between them. Their
// tops reach 76, so a body that ends at 96 stays clear of them.
Box BottomButton(float x) { return Box::At({0.5f, 0.0f}, {x, 24.0f}, kButtonSize); }

// Undoes what a shown prompt has put on screen: the full-screen close button, the panel and the
// dimmed background.
void HidePanel(ModalCanvas& modal, CanvasGroupSlider& panel) {
    // A panel that is not showing must change nothing, otherwise hiding it would take the
    // background and close button away from another panel that is still open.
    if (!panel.IsActive()) return;
    // Switched off at once instead of after the slide, so the clear full-screen area stops
    // catching clicks while the panel is still leaving.
    if (engine::Button* close = modal.fullscreenCloseButton.get()) close->sceneObject().SetActive(false);
    panel.TransitionToInactive();
    modal.FadeBackgroundOut(&panel);
}

// Carries the pieces of a freshly built prompt back to the caller, which copies them into the
// modal layer's fields. It owns nothing; the scene objects hold the components.
struct PromptParts {
    CanvasGroupSlider* panel = nullptr;
    engine::Text* header = nullptr;
    engine::Text* description = nullptr;
    engine::Button* yes = nullptr;
    engine::Text* yesLabel = nullptr;
    engine::Text* cancelLabel = nullptr;
};

// In the order the layer's own reference finder expects: accent, header, divider, body, cancel, yes.
PromptParts Prompt(const char* name, engine::Transform& root, ModalCanvas& modal, glm::vec2 size = {600.0f, 300.0f}) {
    PromptParts parts;
    parts.panel = &SlidingPanel(name, root, Box::Centered(size));
    engine::Transform& panel = parts.panel->transform();
    AccentStripe(panel);
    parts.header = &Header(panel, 24.0f);
    widgets::Image("Divider", panel, Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -72.0f}, {-48.0f, 2.0f}},
                   widgets::kQuietColor);
    parts.description = &Body(panel, 88.0f, 96.0f);
    engine::Button& cancel = widgets::TextButton("ButtonCancel", panel, BottomButton(-115.0f), "Cancel", widgets::kQuietColor);
    parts.yes = &widgets::TextButton("ButtonYes", panel, BottomButton(115.0f), "Yes");
    // TextButton returns the button and not its label, so the labels are fetched from below the
    // buttons for callers that change the wording.
    parts.cancelLabel = cancel.sceneObject().GetComponentInChildren<engine::Text>(true);
    parts.yesLabel = parts.yes->sceneObject().GetComponentInChildren<engine::Text>(true);
    // The click handlers can outlast the layer or the panel, so they hold references that are
    // tested on each click instead of bare pointers.
    engine::Ref<ModalCanvas> layer = &modal;
    engine::Ref<CanvasGroupSlider> prompt = parts.panel;
    auto hide = [layer, prompt] {
        if (layer && prompt) HidePanel(*layer, *prompt);
    };
    cancel.onClick.Subscribe(hide);
    // Yes and Cancel do the same thing here, which is to close the prompt. This handler passes on
    // no answer, so the action behind Yes needs a subscription of its own.
    parts.yes->onClick.Subscribe(hide);
    return parts;
}

// An event system that is already current is kept, whoever made it, so there are never two created
// by repeated calls.
void BuildEventSystem(engine::Scene& scene) {
    if (engine::EventSystem::current()) return;
    SceneObject* object = SceneObject::Create("EventSystem", scene);
    object->AddComponent<engine::EventSystem>();
    // Keeps the object alive when another scene loads, so the check above finds it on the next
    // call.
    engine::SceneManager::DontDestroyOnLoad(*object);
}

// Children in the order the layer's reference finder reads them: background, close button, loading, progress,
// message, prompt, privacy prompt; then the described loading indicator and the notice.
void BuildModalCanvas(engine::Scene& scene) {
    SceneObject& rootObject = LayerCanvas("ModalCanvas", scene, kModalOrder);
    auto& modal = *rootObject.AddComponent<ModalCanvas>();
    engine::Transform& root = rootObject.transform();

    modal.background = &widgets::Image("Background", root, Box::Fill(), {0.0f, 0.0f, 0.0f, 0.6f});
    // Only the image is disabled and the object stays active, so the dimming can be turned on and
    // off through the component.
    modal.background->SetEnabled(false);
    // A fully clear image gives the button an area to be clicked without drawing anything. It is
    // made after the background and before the panels, so it lies under them: a click on a panel
    // does not count as a click beside it.
    engine::UiImage& closeFace = widgets::Image("FullscreenCloseButton", root, Box::Fill(), glm::vec4(0.0f));
    modal.fullscreenCloseButton = closeFace.sceneObject().AddComponent<engine::Button>();
    closeFace.sceneObject().SetActive(false);

    CanvasGroupSlider& loading = SlidingPanel("Loading", root, Box::Centered({280.0f, 96.0f}));
    widgets::Label("Label", loading.transform(), Box::Fill(12.0f), "Loading...", {.fontSize = 26.0f});
    modal.loading = &loading;

    CanvasGroupSlider& progress = SlidingPanel("Progress", root, Box::Centered({560.0f, 220.0f}));
    AccentStripe(progress.transform());
    modal.progressHeader = &Header(progress.transform(), 24.0f);
    modal.progressSlider = &widgets::BarSlider("ProgressBar", progress.transform(),
                                               Box::At({0.5f, 0.0f}, {0.0f, 100.0f}, {480.0f, 18.0f}), widgets::kAccentColor);
    // The bar only reports progress, so the pointer must not be able to drag it.
    modal.progressSlider->interactable = false;
    modal.progressCancelButton = &widgets::TextButton("ButtonCancel", progress.transform(), BottomButton(0.0f), "Cancel");
    // Hidden at first, so the panel offers a cancel only for work that switches the button on.
    modal.progressCancelButton->sceneObject().SetActive(false);
    modal.progress = &progress;

    CanvasGroupSlider& message = SlidingPanel("Message", root, Box::Centered({600.0f, 280.0f}));
    engine::Transform& content = widgets::Element("Content", message.transform(), Box::Fill()).transform();
    AccentStripe(content);
    modal.messageHeader = &Header(content, 24.0f);
    modal.messageDescription = &Body(content, 80.0f, 96.0f);
    // The links of an error text from the host or the service open in the browser.
    modal.messageDescription->raycastTarget = true;
    // Relies on the raycastTarget set just above: Label turns it off, and without it the pointer
    // would pass through the text and no link could be clicked.
    auto* links = modal.messageDescription->sceneObject().AddComponent<TextMeshProLinkAction>();
    links->onClick.Subscribe(*links, [](const std::string& link) { engine::UrlOpener::Open(link); });
    engine::Button& closeMessage = widgets::TextButton("ButtonClose", content, BottomButton(0.0f), "Close");
    modal.message = &message;

    const PromptParts prompt = Prompt("YesNoPrompt", root, modal);
    modal.yesNoPromptPanel = prompt.panel;
    modal.promptMessageHeader = prompt.header;
    modal.promptMessageDescription = prompt.description;
    modal.promptYesButton = prompt.yes;
    // Its warning runs to several paragraphs.
    const PromptParts privacy = Prompt("PrivacyYesNoPrompt", root, modal, {760.0f, 440.0f});
    modal.privacyyesNoPromptPanel = privacy.panel;
    modal.privacypromptMessageHeader = privacy.header;
    modal.privacypromptMessageDescription = privacy.description;
    modal.privacypromptYesButton = privacy.yes;
    // The plain prompt keeps its "Yes" and "Cancel" as built; this one also hands over both labels
    // so that its wording can be changed.
    modal.privacyyesButtonLabel = privacy.yesLabel;
    modal.privacycancelButtonLabel = privacy.cancelLabel;

    // The two texts hang from opposite edges. Measured from the top of the 120 units, the label
    // takes 16 to 52 and the description 56 to 104, so a taller panel would only widen the gap
    // between them.
    CanvasGroupSlider& described = SlidingPanel("LoadingWithDescription", root, Box::Centered({520.0f, 120.0f}));
    widgets::Label("Label", described.transform(), Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {-32.0f, 36.0f}},
                   "Loading...", {.fontSize = 26.0f});
    modal.loadingDescription = &widgets::Label("Description", described.transform(),
                                               Box{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {-32.0f, 48.0f}}, "");
    modal.loadingWithDescription = &described;

    // Hangs 32 units below the top of the screen instead of in the middle, clear of the centred
    // panels' usual place.
    CanvasGroupSlider& notice = SlidingPanel("PopupNotify", root, Box::At({0.5f, 1.0f}, {0.0f, -32.0f}, {560.0f, 88.0f}));
    notice.slideDirection = CanvasGroupSlider::Direction::Up;
    modal.popupNotify = &notice;
    modal.popupNotifyImage = &widgets::Image("Icon", notice.transform(), Box::At({0.0f, 0.5f}, {20.0f, 0.0f}, {48.0f, 48.0f}),
                                             glm::vec4(1.0f));
    modal.popupNotifyImage->preserveAspect = true;
    engine::Text& noticeText = widgets::Label("Description", notice.transform(), Box::Fill(), "",
                                              {.horizontal = engine::HorizontalAlignment::Left});
    // The icon ends at 20 + 48 = 68 units from the left, so text starting at 88 keeps a gap of 20
    // to it.
    noticeText.rectTransform().SetOffsetMin({88.0f, 12.0f});
    noticeText.rectTransform().SetOffsetMax({-20.0f, -12.0f});
    modal.popupNotifyDescription = &noticeText;
    // The same sprite serves as the layer's default and as the icon's first picture, so the image
    // is never without one at the start.
    modal.popupNotifyDefaultSprite = DrawnSprites::Info();
    modal.popupNotifyImage->sprite = modal.popupNotifyDefaultSprite;

    engine::Ref<ModalCanvas> layer = &modal;
    closeMessage.onClick.Subscribe([layer] {
        if (layer) layer->HideMessage();
    });
    // Behind a message it closes the message; behind a prompt it is the prompt's cancel.
    modal.fullscreenCloseButton->onClick.Subscribe([layer] {
        if (!layer) return;
        if (layer->message && layer->message->IsActive()) layer->HideMessage();
        // Both prompts can be passed without asking which is open, since HidePanel ignores one
        // that is not active.
        for (CanvasGroupSlider* shown : {layer->yesNoPromptPanel.get(), layer->privacyyesNoPromptPanel.get()})
            if (shown) HidePanel(*layer, *shown);
    });
}

// The component has to be added before the image, because the image takes its first colour from
// the component's own fadedOutColor.
void BuildFadeScreen(engine::Scene& scene) {
    SceneObject& rootObject = LayerCanvas("FadeScreen", scene, kFadeOrder);
    auto& fade = *rootObject.AddComponent<FadeScreen>();
    fade.canvas = rootObject.GetComponent<engine::Canvas>();
    fade.imageToFade = &widgets::Image("ImageToFade", rootObject.transform(), Box::Fill(), fade.fadedOutColor);
}

void BuildWarmingUpMessage(engine::Scene& scene) {
    SceneObject& rootObject = LayerCanvas("WarmingUpMessage", scene, kWarmingUpOrder);
    auto& warming = *rootObject.AddComponent<WarmingUpMessage>();
    engine::UiImage& panel = widgets::Image("WarmingUp", rootObject.transform(),
                                            Box::At({0.5f, 0.0f}, {0.0f, 96.0f}, {560.0f, 120.0f}), widgets::kPanelColor);
    widgets::Label("Label", panel.transform(), Box{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {-32.0f, 40.0f}},
                   "Warming up...", {.fontSize = 26.0f});
    warming.slider = &widgets::BarSlider("ProgressBar", panel.transform(),
                                         Box::At({0.5f, 0.0f}, {0.0f, 28.0f}, {480.0f, 18.0f}), widgets::kAccentColor);
    warming.slider->interactable = false;
    // The panel's object is handed over and not the canvas root, so hiding the panel leaves the
    // root, and the component on it, active.
    warming.warmingUp = &panel.sceneObject();
}

}  // namespace

void BuildInterfaceLayer(engine::Scene& scene) {
    // The components come up once their references are set.
    engine::ConstructionScope construction;
    BuildEventSystem(scene);
    // Each layer is checked on its own, so a call that finds one of them missing builds that one
    // and leaves the others as they are.
    if (!ModalCanvas::HasInstance()) BuildModalCanvas(scene);
    if (!FadeScreen::HasInstance()) BuildFadeScreen(scene);
    if (!WarmingUpMessage::HasInstance()) BuildWarmingUpMessage(scene);
}

}  // namespace quorrix
