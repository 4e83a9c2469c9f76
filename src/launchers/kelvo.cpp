// The kelvo executable: the launcher of the kelvo build (startup/launch.h).
#include "builds/build_profile.h"
#include "startup/launch.h"

int main(int argc, char** argv)
{
    return kelvo::launchBuild("kelvo", kelvo::DispatchColumn::kelvo, argc, argv);
}
