/*
 * Defines the service pointer shared by the router tests, null until set.
 */
#include "tests/core/RouterFixture.h"

namespace router_test {

testing_support::FakeService* RouterTest::service = nullptr;

}  // namespace router_test
