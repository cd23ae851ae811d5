#pragma once

#include "tests/support/TempFolder.h"

namespace demo_test {

using testing_support::TempFolder;

}  // namespace demo_test
