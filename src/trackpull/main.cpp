/*
 * Hands the process arguments to trackpull_main, whose result becomes the exit status.
 */
#include "trackpull/converter.hpp"

int main(int argc, char** argv)
{
    return trackpull::trackpull_main(argc, argv);
}
