/*
 * Steps a full-screen fade with fixed frame times and compares the image's opacity with values
 * worked out by hand. Also covered are the automatic fade at start, the removal of a second fade
 * screen and the limit on the black screen's opacity.
 */
#include "overlays/FadeScreen.h"
#include "engine/ui/UiImage.h"
#include "tests/support/PanelTestCanvas.h"

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class FadeScreenTest : public core_test::PanelTestCanvas {
protected:
    FadeScreen* MakeFadeScreen(const std::string& name, bool fadeOnStart) {
        // The image and the start flag are assigned inside this scope, so the component already
        // has them when it starts up.
        ConstructionScope scope;
        SceneObject* object = SceneObject::Create(name);
        object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>();
        RectTransform& imageRect = NewUiObject("Image", &object->transform());
        imageRect.Stretch();
        FadeScreen* fade = object->AddComponent<FadeScreen>();
        fade->imageToFade = imageRect.sceneObject().AddComponent<UiImage>();
        fade->fadeSceneInOnStart = fadeOnStart;
        return fade;
    }
};

// 25 frames of 0.02 s make 0.5 s, half of the 1 s fade, so the opacity is 0.5. The next 25 frames
// complete it, and the image is then disabled instead of being left on at zero opacity.
TEST_F(FadeScreenTest, FadeInReachesClearAtItsDurationAndHidesTheImage) {
    FadeScreen* fade = MakeFadeScreen("FadeScreen", false);
    UiImage* image = fade->imageToFade.get();
    fade->FadeSceneIn(1.0f);
    EXPECT_EQ(image->color, glm::vec4(0, 0, 0, 1));
    StepFrames(25, 0.02);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(image->enabled());
    StepFrames(25, 0.02);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(image->enabled());
}

TEST_F(FadeScreenTest, FadeInAfterAPartialFadeOutStartsFromFullOpacity) {
    FadeScreen* fade = MakeFadeScreen("FadeScreen", false);
    UiImage* image = fade->imageToFade.get();
    fade->FadeSceneOut(0.5f);
    EXPECT_EQ(image->color.a, 0.0f);
    StepFrames(10, 0.02);  // 0.2 s
    EXPECT_NEAR(image->color.a, 0.4f, 1e-4f);
    fade->FadeSceneIn(1.0f);
    EXPECT_EQ(image->color.a, 1.0f);
    StepFrames(10, 0.02);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-4f);
}

TEST_F(FadeScreenTest, StartFadesInFromBlackAndASecondFadeScreenDoesNotFade) {
    FadeScreen* fade = MakeFadeScreen("FadeScreen", true);
    // White is set so that the return to black in the first frame can be seen.
    fade->fadedOutColor = {1, 1, 1, 1};
    StepFrames(1, 0.02);  // first frame: black again, fade restarted
    UiImage* image = fade->imageToFade.get();
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(0, 0, 0));
    EXPECT_EQ(fade->fadedOutColor, glm::vec4(0, 0, 0, 1));

    FadeScreen* second = MakeFadeScreen("Later FadeScreen", true);
    UiImage* secondImage = second->imageToFade.get();
    EXPECT_EQ(secondImage->color, glm::vec4(1.0f));  // untouched
    EXPECT_FALSE(Tweener::IsTweening(*secondImage));
    // The reference turns false once its object is destroyed, so it can be tested safely after the
    // frame.
    const Ref<FadeScreen> secondRef = second;
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&FadeScreen::Instance(), fade);
}

TEST_F(FadeScreenTest, BlackscreenShowsAtMostMaxFadeOut) {
    FadeScreen* fade = MakeFadeScreen("FadeScreen", false);
    fade->maxFadeOutValue = 0.7f;
    // A fade is left running so that the test also shows ShowBlackscreen stopping it.
    fade->FadeSceneIn(1.0f);
    fade->ShowBlackscreen();
    EXPECT_FALSE(Tweener::IsTweening(*fade->imageToFade));
    EXPECT_FLOAT_EQ(fade->imageToFade->color.a, 0.7f);
}

}  // namespace
