// The peer's render loop: every frame of a Lottie file rendered with rlottie into one
// buffer. Prints frames, size, wall and processor time; with --raw it writes each
// frame's BGRA pixels to standard output instead, to be piped into ffmpeg.
#include <rlottie.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const bool raw = argc >= 2 && std::strcmp(argv[argc - 1], "--raw") == 0;
    const int args = raw ? argc - 1 : argc;
    if ( args < 2 )
    {
        std::fprintf(stderr, "usage: %s file.json [width height] [--raw]\n", argv[0]);
        return 2;
    }
    auto animation = rlottie::Animation::loadFromFile(argv[1]);
    if ( !animation )
    {
        std::fprintf(stderr, "rlottie could not load %s\n", argv[1]);
        return 1;
    }
    size_t width = 0, height = 0;
    animation->size(width, height);
    if ( args >= 4 )
    {
        width = std::strtoul(argv[2], nullptr, 10);
        height = std::strtoul(argv[3], nullptr, 10);
    }
    std::vector<uint32_t> buffer(width * height);
    const size_t frames = animation->totalFrame();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    for ( size_t frame = 0; frame < frames; frame++ )
    {
        std::fill(buffer.begin(), buffer.end(), 0);
        rlottie::Surface surface(buffer.data(), width, height, width * 4);
        animation->renderSync(frame, surface);
        if ( raw && std::fwrite(buffer.data(), 4, buffer.size(), stdout) != buffer.size() )
            return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu_seconds = double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    std::fprintf(raw ? stderr : stdout, "%zu frames %zux%zu %.3f s %.3f ms/frame %.3f s cpu\n", frames, width, height,
                 seconds, frames ? seconds * 1000 / frames : 0.0, cpu_seconds);
    return 0;
}
