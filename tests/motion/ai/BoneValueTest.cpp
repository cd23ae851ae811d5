/*
 * These tests pin down how a line of comma-separated numbers turns into a bone value, and how a
 * bone gathers such values. Parse returns either a value or an error text, and the count of
 * numbers in the group decides which kind of value it is: three make a translation, four or more a
 * rotation. AddValue is then checked for what it keeps and what it turns away.
 */
#include <gtest/gtest.h>

#include <string>

#include "motion/ai/BoneInfo.h"

namespace {

using Value = quorrix::BoneInfo::BoneValue;

// The text gives W first, while the expected fields stand in x, y, z, w order. "1, 0.5, 0.25,
// 0.125" therefore expects w = 1 and x = 0.5, and a right-handed source turns y = 0.25 and z =
// 0.125 negative.
struct RotationCase {
    const char* raw;
    bool rightHanded;
    float x, y, z, w;
};

class RotationGroups : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationGroups, ReadWFirstAndFlipTheLastTwoWhenRightHanded) {
    const RotationCase& c = GetParam();
    const auto value = Value::Parse(c.raw, c.rightHanded, false);
    ASSERT_TRUE(value) << value.error();
    EXPECT_FALSE(value->isVector3);
    EXPECT_EQ(value->raw, c.raw);
    EXPECT_FLOAT_EQ(value->quaternion.x, c.x);
    EXPECT_FLOAT_EQ(value->quaternion.y, c.y);
    EXPECT_FLOAT_EQ(value->quaternion.z, c.z);
    EXPECT_FLOAT_EQ(value->quaternion.w, c.w);
    EXPECT_EQ(value->vector3, glm::vec3(0.0f));
}

// An empty field keeps its place and reads as 0. Were it dropped, "1,,2,3" would hold three
// numbers and become a translation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationGroups,
    ::testing::Values(RotationCase{"1, 0.5, 0.25, 0.125", false, 0.5f, 0.25f, 0.125f, 1.0f},
                      RotationCase{"1, 0.5, 0.25, 0.125", true, 0.5f, -0.25f, -0.125f, 1.0f},
                      RotationCase{"1, x, 3, 4", false, 0.0f, 3.0f, 4.0f, 1.0f},        // a bad number reads as 0
                      RotationCase{" 1 ,\t2, +3, 4, 5, 6", false, 2.0f, 3.0f, 4.0f, 1.0f},  // blanks; extras ignored
                      RotationCase{"1, 2e-1, -3.5, nan", false, 0.2f, -3.5f, 0.0f, 1.0f},  // not finite reads as 0
                      RotationCase{"1,,2,3", false, 0.0f, 2.0f, 3.0f, 1.0f}));

TEST(BoneValueTest, ATranslationKeepsItsSignWhateverTheHandedness) {
    for (const bool rightHanded : {false, true}) {
        const auto value = Value::Parse("1.5, 2, 3", rightHanded, false);
        ASSERT_TRUE(value);
        EXPECT_TRUE(value->isVector3);
        EXPECT_EQ(value->vector3, glm::vec3(1.5f, 2.0f, 3.0f));
        // The unused quaternion is all zeros, not the identity rotation, so it must not be applied
        // as one.
        EXPECT_EQ(value->quaternion, glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST(BoneValueTest, GroupsOfFewerThanThreeNumbersAreErrors) {
    for (const char* raw : {"1, 2", "", "7"}) {
        const auto value = Value::Parse(raw, false, false);
        ASSERT_FALSE(value) << raw;
        EXPECT_NE(value.error().find("at least three"), std::string::npos) << value.error();
    }
}

TEST(BoneValueTest, CommaDecimalsHandTheParserACommaForEachPoint) {
    EXPECT_EQ(Value::NumberText(" 0.5 ", true), "0,5");
    EXPECT_EQ(Value::NumberText(" 0.5 ", false), "0.5");
}

TEST(BoneInfoTest, AddValueAppendsInOrderAndResetEmpties) {
    quorrix::BoneInfo info;
    ASSERT_TRUE(info.AddValue("1, 2, 3", false, false));
    ASSERT_TRUE(info.AddValue("4, 5, 6", false, false));
    // A refused group leaves the list as it was, which is why the size below is still 2.
    EXPECT_FALSE(info.AddValue("4, 5", false, false));
    ASSERT_EQ(info.values().size(), 2u);
    EXPECT_EQ(info.values()[1].vector3, glm::vec3(4.0f, 5.0f, 6.0f));
    info.ResetValues();
    EXPECT_TRUE(info.values().empty());
}

}  // namespace
