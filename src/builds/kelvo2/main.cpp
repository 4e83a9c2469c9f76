// The kelvo2 executable: the program with the kelvo2 build profile.
#include "app/program.h"
#include "builds/build_profile.h"

int main(int argc, char** argv)
{
    return kelvo::runProgram(argc, argv, kelvo::kelvo2Profile());
}
