// Program entry: the whole run, then the platform closes the window and stops the sound.
#include "core/coreType.h"
#include "platform.h"

int main(int argc, char** argv)
{
    runProgram(argc, argv);
    StopPlatform();
    return 0;
}
