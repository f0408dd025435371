// The test backend's record of the program's set-up calls.
#include "internal.h"
#include "testing.h"

#include <utility>

namespace {

std::vector<testbackend::SetUpCall> setUpCalls;

}  // namespace

namespace platform_internal {

void recordSetUpCall(testbackend::SetUpCall::Kind kind, std::string text, std::vector<int> values)
{
    // Outside tests nobody reads it.
    if (!testMode())
        return;
    setUpCalls.push_back({kind, std::move(text), std::move(values)});
}

void resetSetUpCallsForTest()
{
    setUpCalls.clear();
}

}  // namespace platform_internal

namespace testbackend {

const std::vector<SetUpCall>& SetUpCalls()
{
    return setUpCalls;
}

}  // namespace testbackend
