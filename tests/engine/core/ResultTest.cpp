/*
 * Checks what engine::Result and engine::Status hold after success and after engine::Fail, using
 * small functions that return one or the other. The cases cover reading the value or message, the
 * fallback, moving a value out and converting to a base type.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

engine::Result<int> Half(int n) {
    if (n % 2 != 0) return engine::Fail(std::to_string(n) + " is odd");
    return n / 2;
}

TEST(ResultTest, CarriesTheValueOrTheMessage) {
    const engine::Result<int> even = Half(8);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.error(), "");

    const engine::Result<int> odd = Half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.error(), "7 is odd");
}

TEST(ResultTest, ReadingAFailureAsAValueThrows) {
    const engine::Result<int> odd = Half(3);
    // The cast discards the value, as only the throw matters here.
    EXPECT_THROW((void)odd.value(), std::logic_error);
}

TEST(ResultTest, GivesAFallbackForAFailure) {
    EXPECT_EQ(Half(8).value_or(-1), 4);
    EXPECT_EQ(Half(7).value_or(-1), -1);
}

TEST(ResultTest, MovesOutValuesThatCannotBeCopied) {
    engine::Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    // A unique_ptr cannot be copied, so value() has to be called on an rvalue to hand the pointer
    // over.
    std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}

// The virtual destructor lets a Square be deleted through a Shape pointer and makes the
// dynamic_cast below possible.
struct Shape {
    virtual ~Shape() = default;
};
struct Square : Shape {};

engine::Result<std::unique_ptr<Square>> MakeSquare(bool possible) {
    if (!possible) return engine::Fail("no room");
    return std::make_unique<Square>();
}

TEST(ResultTest, ConvertsToAResultOfABaseType) {
    const engine::Result<std::unique_ptr<Shape>> made = MakeSquare(true);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<const Square*>(made->get()), nullptr);
    const engine::Result<std::unique_ptr<Shape>> refused = MakeSquare(false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "no room");
}

TEST(ResultTest, StatusSaysSuccessOrWhy) {
    // A Status made without arguments means success.
    const engine::Status done;
    EXPECT_TRUE(done.ok());
    const engine::Status failed = engine::Fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");
}

}  // namespace
