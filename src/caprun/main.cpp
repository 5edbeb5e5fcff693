// Program entry: SDL's entry shim is not needed on this platform, the
// arguments arrive as they are.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "caprun/driver.hpp"

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    return SDL_main(argc, argv);
}
