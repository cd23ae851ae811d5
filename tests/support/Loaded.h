#pragma once

#include <gtest/gtest.h>

#include "engine/core/Result.h"

namespace testing_support {

// The object of a load that the test expects to work: a failure is reported with its reason and gives null.
template <class T>
T* Loaded(const engine::Result<T*>& result) {
    EXPECT_TRUE(result) << result.error();
    return result ? *result : nullptr;
}

}  // namespace testing_support
