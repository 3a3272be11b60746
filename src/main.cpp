/*
 * Hands the command line to run_application and returns its exit code.
 */
#include "composition_root.h"

int main(int argc, char** argv)
{
    return kovir::run_application(argc, argv);
}
