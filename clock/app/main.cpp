/*
 * Program entry point: runs the clock with no start hook.
 */
#include "clock/app/ClockStart.h"

int main(int argc, char **argv)
{
    return vremix::clock::runClock(argc, argv);
}
