// Encode throughput of caprun beside the ffmpeg command line on the same
// transcode: one 720p MPEG-4 part 2 file re-encoded to MPEG-4 part 2 at the
// same bit rate, video only, with the codecs' default threading in both.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr int frames = 500;

// Kept in plain storage: the clean-up at exit runs after static strings are gone.
char scratch_folder[] = "/tmp/caprun_bench_XXXXXX";

void remove_scratch()
{
    std::system((std::string("rm -rf '") + scratch_folder + "'").c_str());
}

const std::string& folder()
{
    static const std::string path = [] {
        std::string made = mkdtemp(scratch_folder);
        const std::string input = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -frames:v "
            + std::to_string(frames) + " -c:v mpeg4 -q:v 3 '" + made + "/input.mkv'";
        if ( std::system(input.c_str()) != 0 )
            std::abort();
        std::atexit(remove_scratch);
        return made;
    }();
    return path;
}

void run(benchmark::State& state, const std::string& command)
{
    folder();
    for ( auto _ : state )
        if ( std::system(("cd '" + folder() + "' && " + command + " </dev/null").c_str()) != 0 )
        {
            state.SkipWithError("the transcode failed");
            break;
        }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["fps"] = benchmark::Counter(double(state.iterations() * frames), benchmark::Counter::kIsRate);
}

void ffmpeg_command_line(benchmark::State& state)
{
    run(state, "ffmpeg -v error -y -i input.mkv -an -c:v mpeg4 -b:v 4M ffmpeg.mkv");
}

void caprun_avformat_consumer(benchmark::State& state)
{
    run(state, std::string(CAPRUN_PROGRAM) + " input.mkv -consumer avformat:caprun.mkv vcodec=mpeg4 vb=4M an=1 -silent");
}

} // namespace

BENCHMARK(ffmpeg_command_line)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(caprun_avformat_consumer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
