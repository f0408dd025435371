// A scripted random value outside the bounds of the call that takes it fails
// the running test: such a script would hide the game asking for a wrong range.
#include <gtest/gtest.h>

#include <string>

#include "testing.h"

namespace {

void failRunningTest(const std::string& message)
{
    ADD_FAILURE() << message;
}

[[maybe_unused]] const bool installed = (testbackend::SetRandomBoundsHook(failRunningTest), true);

}  // namespace
