// The kelvo2 executable: the launcher of the kelvo2 build (startup/launch.h).
#include "builds/build_profile.h"
#include "startup/launch.h"

int main(int argc, char** argv)
{
    return kelvo::launchBuild("kelvo2", kelvo::DispatchColumn::kelvo2, argc, argv);
}
