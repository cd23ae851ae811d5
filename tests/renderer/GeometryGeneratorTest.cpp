/*
 * Checks the dot grid that the generator lays out and the colours that the controls give to the
 * floor, frame and dots. The fixture builds a small scene with both components on one controller,
 * a container for the dots and a floor plane. The tests then call the components directly and look
 * the results up by tag or by name.
 */
#include "renderer/GeometryGenerator.h"

#include <set>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "renderer/ColorControls.h"
#include "engine/render/PrimitiveObject.h"
#include "renderer/SceneLookup.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::ColorControls;
using quorrix::GeometryGenerator;

class GeometryGeneratorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs when the scene is loaded, so the two component pointers are null until
        // then. It captures this and must not run after the fixture is gone.
        engine::SceneRegistry::Add("grid", [this](engine::Scene&) {
            engine::SceneObject* controller = engine::SceneObject::Create("SceneController");
            colours_ = controller->AddComponent<ColorControls>();
            generator_ = controller->AddComponent<GeometryGenerator>();
            generator_->GridContainer = engine::SceneObject::Create("GridContainer");
            // The ground colour test finds the plane by this name.
            engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Floor", glm::vec4(1.0f));
        });
        engine::SceneManager::LoadScene("grid");
        // One frame passes before a test body uses the components.
        testing_support::StepFrames(1);
    }

    ColorControls* colours_ = nullptr;
    GeometryGenerator* generator_ = nullptr;
};

TEST_F(GeometryGeneratorTest, TwentyDotsPerSideMakeFourHundredColouredSquares) {
    generator_->GenerateGrid();
    const auto dots = quorrix::SceneLookup::FindWithTag("Grid Square");
    // 20 rows of 20 dots, with both indices running from 0 to 19.
    ASSERT_EQ(dots.size(), 400u);
    std::set<std::string> names;
    for (engine::SceneObject* dot : dots) {
        names.insert(dot->name());
        EXPECT_EQ(dot->transform().parent(), &generator_->GridContainer->transform());
        EXPECT_EQ(dot->GetComponent<engine::MeshRenderer>()->material().color, colours_->dots);
    }
    // "gp"+i+j names are not unique ("gp111" is both 1,11 and 11,1), as the names have always been.
    EXPECT_TRUE(names.count("gp00"));
    EXPECT_TRUE(names.count("gp1919"));
    EXPECT_TRUE(names.count("gp111"));
    // The container's offset shifts the whole grid; the dots themselves sit at whole-number local
    // positions.
    EXPECT_EQ(generator_->GridContainer->transform().localPosition(), glm::vec3(-10.0f, 0.001f, -10.0f));

    // This relies on the lookup returning the dots in creation order, which puts 19,19 at the end.
    engine::SceneObject* last = dots.back();
    EXPECT_EQ(last->name(), "gp1919");
    EXPECT_EQ(last->transform().localPosition(), glm::vec3(19.0f, 0.0f, 19.0f));
    EXPECT_EQ(last->transform().localScale(), glm::vec3(0.003f, 0.003f, 0.001f));
    // Compared with a tolerance, as angles that go through a rotation need not come back exact.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(last->transform().localEulerAngles(), glm::vec3(90.0f, 0.0f, 0.0f), 1e-3f)));
    // Container plus local position: -10 + 19 = 9 on X and Z, and the height of 0.001 comes from
    // the container alone.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(last->transform().position(), glm::vec3(9.0f, 0.001f, 9.0f), 1e-5f)));
    // Lying flat: the quad's face normal (-Z) points up.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(last->transform().TransformDirection({0, 0, -1}), glm::vec3(0, 1, 0), 1e-5f)));
}

TEST_F(GeometryGeneratorTest, TheFloorTakesTheGroundColour) {
    colours_->SetGroundColor();
    engine::SceneObject* floor = quorrix::SceneLookup::Find("Floor");
    // The floor's blue is 0.336, slightly above the 0.33 of the frame colour.
    EXPECT_EQ(floor->GetComponent<engine::MeshRenderer>()->material().color, glm::vec4(0.33f, 0.33f, 0.336f, 1.0f));
    EXPECT_EQ(colours_->GetFrameColor(), glm::vec4(0.33f, 0.33f, 0.33f, 1.0f));
    EXPECT_EQ(colours_->GetDotsColor(), glm::vec4(0.992f, 0.49f, 0.416f, 1.0f));
}

}  // namespace
