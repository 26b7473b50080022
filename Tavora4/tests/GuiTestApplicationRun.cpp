#include "GuiTestApplication.h"

namespace {

// Registered before main runs the tests; the run owns the environment.
[[maybe_unused]] ::testing::Environment* const run =
    ::testing::AddGlobalTestEnvironment(std::make_unique<GuiTestApplicationRun>().release());

} // namespace
