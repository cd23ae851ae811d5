#pragma once

#include <gtest/gtest.h>

#include "engine/core/Result.h"

namespace testing_support {

// The value of an operation that the test expects to work: a failure is reported with its reason and gives an
// empty value (a null object).
template <class T>
T Expected(const engine::Result<T>& result) {
    EXPECT_TRUE(result) << result.error();
    return result.value_or(T{});
}

}  // namespace testing_support
