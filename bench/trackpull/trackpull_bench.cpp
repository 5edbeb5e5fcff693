// Time and peak memory of trackpull on a synthetic recording of several chapters
// as the amount of video data grows (only the metadata track should be read),
// and of trackpull and `exiftool -ee` on a camera's sample file.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <vector>

#include "gpmf/klv_builder.hpp"
#include "gpmf/mp4_writer.hpp"

using namespace orvanth::test::gpmf;

namespace {

constexpr int chapters = 3;
constexpr int payloads_per_chapter = 120;
constexpr int samples_per_payload = 18;
constexpr std::uint32_t video_sample_size = 1 << 20;
// The 64-bit type keeps the byte counts in recording() from overflowing 32 bits at large sizes.
constexpr std::uint64_t megabyte = 1 << 20;

// Plain storage: it must outlive the static destructors, which run before the
// clean-up registered while it was made.
char temp_dir[] = "/tmp/trackpull_bench.XXXXXX";

void remove_temp_root()
{
    std::system((std::string("rm -rf '") + temp_dir + "'").c_str());
}

// The static's initialiser runs once. mkdtemp() writes the final name over the X's of temp_dir in
// place, which is why that is a writable array, and the clean-up is registered only after the
// folder exists.
std::string temp_root()
{
    static bool made = [] {
        if ( !mkdtemp(temp_dir) )
            std::abort();
        std::atexit(remove_temp_root);
        return true;
    }();
    (void)made;
    return temp_dir;
}

// Builds one metadata payload whose values depend only on `index`. Its raw data is 18 samples of
// five 4-byte integers, 360 bytes, and must agree with the item size 20 and the count given to
// klv_raw().
Bytes gps_payload(int index)
{
    Bytes data;
    // An index step moves the first two values by 100 and a sample step by 1, so with 18 samples
    // payloads never overlap: index 120 ends at an offset of 12017 and 121 starts at 12100. The
    // cast keeps two's complement, so -22959 has the low four bytes FF FF A6 51.
    for ( int j = 0; j < samples_per_payload; j++ )
        for ( std::int64_t v : {331267700 + index * 100 + j, -1173273440 - index * 100 - j, -22959, 1234, 567} )
            put_be(data, std::uint64_t(v), 4);
    return devc({strm({klv_ints("GPSF", 'L', 1, {3}), klv_ints("GPSP", 'S', 1, {154}),
                       klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100}),
                       klv_raw("GPS5", 'l', 20, samples_per_payload, data)})});
}

// The first chapter of a recording whose chapters together hold `video_mb` MiB
// of video data, written once per size.
std::string recording(std::int64_t video_mb)
{
    static std::map<std::int64_t, std::string> made;
    auto found = made.find(video_mb);
    if ( found != made.end() )
        return found->second;
    // The chapter file names are the same for each size, so each size needs its own folder.
    std::string dir = temp_root() + "/" + std::to_string(video_mb);
    mkdir(dir.c_str(), 0755);
    for ( int c = 1; c <= chapters; c++ )
    {
        Mp4Spec spec;
        // With `c` starting at 1 the indices run on across chapters: 120 to 239, 240 to 359, 360
        // to 479. The creation times below advance by the same 120.
        for ( int i = 0; i < payloads_per_chapter; i++ )
            spec.payloads.push_back(gps_payload(c * payloads_per_chapter + i));
        spec.creation_time = 3660681600u + std::uint64_t(c) * payloads_per_chapter;
        // Integer division rounds down to whole samples per chapter: 64 MiB gives 21 in each of
        // the three, 63 MiB in all.
        spec.video_samples = std::uint32_t(std::uint64_t(video_mb) * megabyte / chapters / video_sample_size);
        spec.video_sample_size = video_sample_size;
        write_mp4(dir + "/GH0" + std::to_string(c) + "0042.MP4", spec);
    }
    return made[video_mb] = dir + "/GH010042.MP4";
}

// `status` is the exit code, or -1 when the child did not exit normally, as after a signal.
// `peak_kb` is ru_maxrss, which Linux gives in KiB.
struct ChildRun
{
    double seconds;
    long peak_kb;
    int status;
};

// Forks by hand because wait4() returns the resource usage of exactly this child, so an earlier,
// larger child cannot raise the peak.
ChildRun run(const std::vector<std::string>& argv, const std::string& cwd)
{
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if ( pid == 0 )
    {
        // The child must leave through _exit(): exit() would run the inherited atexit handlers,
        // and remove_temp_root() would delete the folder the parent still uses.
        if ( chdir(cwd.c_str()) != 0 )
            _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for ( const std::string& a : argv )
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execvp() searches PATH, which the bare name "exiftool" needs, and returns only on
        // failure; the parent then sees status 127.
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Runs the command once per iteration, reports its wall time and keeps the highest peak of all
// runs. A non-zero status ends the benchmark with an error, so failed runs give no figure.
void report(benchmark::State& state, const std::vector<std::string>& argv, const std::string& cwd)
{
    long peak = 0;
    for ( auto _ : state )
    {
        ChildRun r = run(argv, cwd);
        if ( r.status != 0 )
        {
            state.SkipWithError(("exit status " + std::to_string(r.status)).c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peak_kb);
    }
    state.counters["peak_rss_kb"] = double(peak);
}

void BM_TrackpullChapters(benchmark::State& state)
{
    std::string first = recording(state.range(0));
    // Splits the path so the program runs inside the recording's folder and gets just the bare
    // name GH010042.MP4.
    std::string dir = first.substr(0, first.rfind('/'));
    report(state, {TRACKPULL_EXECUTABLE, first.substr(dir.size() + 1)}, dir);
    state.counters["video_mb"] = double(state.range(0));
}
BENCHMARK(BM_TrackpullChapters)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);

const std::string sample = std::string(ORVANTH_CORPUS_DIR) + "/gopro/max-heromode.mp4";

void BM_TrackpullSample(benchmark::State& state)
{
    // When the library calls this function again, mkdir() and symlink() find their names taken and
    // leave the existing folder and link as they are.
    std::string dir = temp_root() + "/sample";
    mkdir(dir.c_str(), 0755);
    symlink(sample.c_str(), (dir + "/max-heromode.mp4").c_str());
    report(state, {TRACKPULL_EXECUTABLE, "max-heromode.mp4"}, dir);
}
BENCHMARK(BM_TrackpullSample)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExiftoolSample(benchmark::State& state)
{
    report(state, {"exiftool", "-ee", "-q", sample}, temp_root());
}
BENCHMARK(BM_ExiftoolSample)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
