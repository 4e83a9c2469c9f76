// The kelvo1 executable: the program with the kelvo1 build profile.
#include "app/program.h"
#include "builds/build_profile.h"

int main(int argc, char** argv)
{
    return kelvo::runProgram(argc, argv, kelvo::kelvo1Profile());
}
