/*
 * Defines the service pointer that RouterTest's static functions share.
 */
#include "tests/api/RouterFixture.h"

namespace router_test {

testing_support::FakeService* RouterTest::service = nullptr;

}  // namespace router_test
