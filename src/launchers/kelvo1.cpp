// The kelvo1 executable: the launcher of the kelvo1 build (startup/launch.h).
#include "builds/build_profile.h"
#include "startup/launch.h"

int main(int argc, char** argv)
{
    return kelvo::launchBuild("kelvo1", kelvo::DispatchColumn::kelvo1, argc, argv);
}
