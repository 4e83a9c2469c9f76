// The kelvo executable: the program with the kelvo build profile.
#include "app/program.h"
#include "builds/build_profile.h"

int main(int argc, char** argv)
{
    return kelvo::runProgram(argc, argv, kelvo::kelvoProfile());
}
