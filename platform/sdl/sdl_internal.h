// Seams between the SDL backend's own files.
#pragma once

namespace platform_internal {

// Ends the video subsystem the window started, if it did.
void quitVideo();

}  // namespace platform_internal
