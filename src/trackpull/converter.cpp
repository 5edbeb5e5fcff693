/*
 * Turns the GPS metadata of camera videos into one GPX track. trackpull_main collects the chapters
 * around the given file, opens them and runs through their payloads in order; process_payload
 * picks the kind of GPS record, and process_sample averages the samples into spaced track points.
 * Names move from the name list into the opened records, which later free them. Failures at
 * start-up or on output end the program, while an unreadable payload is skipped.
 */
#include "trackpull/converter.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpmf/gpmf_key.hpp"
#include "gpmf/gpmf_stream.hpp"
#include "trackpull/chapter_discovery.hpp"
#include "trackpull/gps_reading.hpp"
#include "trackpull/gps_time.hpp"
#include "trackpull/gpx_writer.hpp"
#include "trackpull/path_helpers.hpp"

namespace trackpull {

namespace {

constexpr char usage_text[] =
    "usage: %s [-s] <GH010123.MP4>\n\n"
    "\tWhere GH010123.MP4 is the name of a GoPro video with GPS metadata.\n\n"
    "\tUse -s to process a single file only.\n"
    "Version: 0.0.1\n";

// GPS fix values of samples that carry no position.
constexpr double fix_none = 0.0;
constexpr double fix_unused = 1.0;
constexpr std::uint32_t gps9_days_element = 5;
constexpr std::uint32_t gps9_seconds_element = 6;
constexpr std::uint32_t gps9_fix_element = 8;

[[noreturn]] void exit_with_usage(const char* program)
{
    exit_with_error(usage_text, file_name(program));
}

// Running means since the last written point. `count` is the number of samples already in them,
// and last_point_time is the time of that point.
struct Average
{
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    std::int32_t count = 0;
    double last_point_time = 0;
};

struct Output
{
    std::FILE* file;
    long points = 0;
};

void process_sample(Output& output, Average& average, const double* sample, double time)
{
    // The current sample enters the means before the spacing is tested, so a written point
    // includes the sample that triggered it.
    update_average(&average.latitude, average.count, sample[0]);
    update_average(&average.longitude, average.count, sample[1]);
    update_average(&average.altitude, average.count, sample[2]);
    if ( time - average.last_point_time >= point_spacing )
    {
        write_gpx_track_point(output.file, average.latitude, average.longitude, average.altitude, time);
        output.points++;
        average = Average{};
        // Set after the reset, which puts the time back to 0 along with the means and the count.
        average.last_point_time = time;
    }
    else
    {
        average.count++;
    }
}

double sample_time(double in, double out, std::uint32_t j, std::uint32_t n)
{
    // With in 2, out 3 and 18 samples, sample 9 lies at 2.5. Sample n would fall on `out`, so the
    // last one stays just short of it. The conversion to double keeps j / n from being cut to 0.
    return in + (double(j) / double(n)) * (out - in);
}

// Samples in the GPS5 order, spread evenly over the payload's time span.
void process_locations(Output& output, Average& average, const double* samples, std::uint32_t n, double in,
                       double out)
{
    for ( std::uint32_t j = 0; j < n; j++ )
        process_sample(output, average, samples + std::size_t(j) * gps5_elements, sample_time(in, out, j, n));
}

void process_payload(Output& output, Average& average, GPMF_stream& state, double in, double out)
{
    // The media header's clock is the camera's local time; the receiver's UTC
    // time is the true one whenever the payload carries it.
    double utc;
    if ( payload_gps_utc(state, utc) )
    {
        // `out` is shifted first because the shift needs the old `in`: a span from 10 to 11 with a
        // UTC time of 1000 becomes 1000 to 1001, its length unchanged.
        out += utc - in;
        in = utc;
    }

    // One fix and one precision apply to the whole payload here. With fix 0 the precision is not
    // read at all and counts as no_precision.
    std::int32_t fix = get_GPS_Fix(&state);
    std::uint32_t precision = fix != 0 ? get_GPS_Precision(&state) : no_precision;
    std::uint32_t n = 0;
    if ( fix != 0 && precision <= precision_limit )
    {
        double* samples = get_gps_Locations(&state, &n);
        if ( !samples )
            return;
        // Fix 1 is no position either.
        if ( fix != int(fix_unused) )
            process_locations(output, average, samples, n, in, out);
        std::free(samples);
        return;
    }

    // The drone's raw receiver records come with neither a fix nor a precision
    // record: without this they would all be passed over and the track left empty.
    if ( fix == no_fix && precision == no_precision )
    {
        // A null result is no failure; the search goes on to GPS9 below.
        if ( double* samples = get_gpri_Locations(&state, &n) )
        {
            process_locations(output, average, samples, n, in, out);
            std::free(samples);
            return;
        }
    }

    // Reached with fix 0, or with a precision over the limit. GPS9 samples carry their own fix and
    // are judged one by one below.
    if ( GPMF_FindNext(&state, gpmf_key("GPS9"), GPMF_RECURSE_LEVELS) != GPMF_OK )
        return;
    double* samples = get_gps9_Locations(&state, &n);
    if ( !samples )
        return;
    for ( std::uint32_t j = 0; j < n; j++ )
    {
        const double* sample = samples + j * gps9_elements;
        double sample_fix = sample[gps9_fix_element];
        if ( sample_fix == fix_none || sample_fix == fix_unused )
            continue;
        double time;
        // A sample without a usable time of its own gets its place in the payload's span instead.
        if ( !gps9_sample_utc(sample[gps9_days_element], sample[gps9_seconds_element], time) )
            time = sample_time(in, out, j, n);
        process_sample(output, average, sample, time);
    }
    std::free(samples);
}

void process_source(Output& output, mp4_with_name* record, std::uint32_t*& buffer)
{
    // The averaging runs on across the payloads of one source and starts afresh with the next
    // source.
    Average average;
    std::uint32_t payloads = GetNumberPayloads(record->source);
    for ( std::uint32_t i = 0; i < payloads; i++ )
    {
        std::uint32_t size = GetPayloadSize(record->source, i);
        // The buffer goes back into each call and, through the reference, on to the next source;
        // trackpull_main frees it once at the end.
        buffer = GetPayload(record->source, buffer, i);
        if ( !buffer )
            continue;
        double in, out;
        if ( GetPayloadTime(record->source, i, &in, &out) != 0 )
            continue;
        GPMF_stream state;
        if ( GPMF_Init(&state, buffer, size) != GPMF_OK )
            continue;
        process_payload(output, average, state, in, out);
        GPMF_ResetState(&state);
    }
}

} // namespace

// `count` is the number of values already in the mean and must not be -1. A mean of 4 over 3
// values with a new value of 8 gives (4 * 3 + 8) / 4 = 5; with count 0 the result is the value
// itself.
double update_average(double* mean, std::int32_t count, double value)
{
    *mean = (*mean * count + value) / (count + 1);
    return *mean;
}

// On success the record keeps the `name` pointer, which must then come from malloc because
// trackpull_main frees it; on null the name still belongs to the caller.
node* open_mp4_with_name(char* name)
{
    Mp4Source* source = OpenMP4Source(name, gpmf_key("meta"), gpmf_key("gpmd"));
    if ( !source )
        return nullptr;
    // The negated comparison refuses a NaN duration as well as zero and negative ones.
    if ( !(GetDuration(source) > 0) )
    {
        CloseSource(source);
        return nullptr;
    }
    auto record = static_cast<mp4_with_name*>(std::malloc(sizeof(mp4_with_name)));
    if ( !record )
        exit_with_error("Out of memory");
    record->name = name;
    record->source = source;
    node* n = list_node(record);
    if ( !n )
    {
        CloseSource(source);
        std::free(record);
    }
    return n;
}

node* filter_and_open_mp4s(node* names, const char* given_name, int given_index)
{
    if ( !names || !given_name )
        return nullptr;
    // The list holds the given path itself, which comes from the command line and cannot be freed,
    // so its record gets a copy.
    char* copy = strdup(given_name);
    if ( !copy )
        exit_with_error("Out of memory");
    node* result = open_mp4_with_name(copy);
    if ( !result )
    {
        std::free(copy);
        return nullptr;
    }
    // Goes outward from the given file and stops at the first chapter that will not open, so the
    // result has no gap. Each opened one is put at the head, which keeps the chapter order.
    for ( int k = given_index - 1; k >= 0; k-- )
    {
        node* name = list_element_at_index(k, names);
        node* opened = name ? open_mp4_with_name(static_cast<char*>(name->data)) : nullptr;
        if ( !opened )
            break;
        // The record owns the name now; the null turns the caller's later free of this node into a
        // no-op.
        name->data = nullptr;
        list_insert(opened, &result);
    }
    node* later = list_element_at_index(given_index, names);
    for ( node* name = later ? later->next : nullptr; name; name = name->next )
    {
        node* opened = open_mp4_with_name(static_cast<char*>(name->data));
        if ( !opened )
            break;
        name->data = nullptr;
        list_append(opened, result);
    }
    return result;
}

int trackpull_main(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "trackpull";
    char* path = nullptr;
    int single_file = 0;
    if ( argc == 2 )
    {
        path = argv[1];
    }
    else if ( argc == 3 && std::strcmp(argv[1], "-s") == 0 )
    {
        path = argv[2];
        single_file = 1;
    }
    else
    {
        exit_with_usage(program);
    }

    if ( !file_exists(path) )
        exit_with_error("File '%s' does not exist.", path);

    int given_index = 0;
    node* names = get_related_filenames(path, single_file, &given_index);
    if ( !names )
        exit_with_usage(program);
    node* sources = filter_and_open_mp4s(names, path, given_index);
    // Frees the names that no record took over. The one at given_index is the command line's own
    // string and is left out.
    int position = 0;
    for ( node* n = names; n; n = n->next, position++ )
        if ( position != given_index )
            std::free(n->data);
    list_free(&names);
    if ( !sources )
        exit_with_error("No valid input files found.");

    // The output is named after the earliest opened chapter, which need not be the file given: for
    // GH020123.MP4 with a readable GH010123.MP4 beside it, the latter decides.
    auto first = static_cast<mp4_with_name*>(sources->data);
    char* output_name = filename_from_filename(first->name, "mp4", "gpx");
    if ( !output_name )
        exit_with_usage(program);

    std::printf("Input files:\n");
    for ( node* n = sources; n; n = n->next )
        std::printf(" %s", static_cast<mp4_with_name*>(n->data)->name);
    std::printf("\nOutput file: %s\n", output_name);
    std::fflush(stdout);

    Output output{std::fopen(output_name, "w")};
    if ( !output.file )
        exit_with_error("Failed to create GPX file '%s'.", output_name);
    write_gpx_header(output.file);

    std::uint32_t* buffer = nullptr;
    while ( auto record = static_cast<mp4_with_name*>(list_popleft(&sources)) )
    {
        process_source(output, record, buffer);
        CloseSource(record->source);
        std::free(record->name);
        std::free(record);
    }
    FreePayload(buffer);
    write_gpx_footer(output.file);

    // A full disk or a failing device must not pass for a complete track.
    bool failed = std::ferror(output.file) != 0;
    // fclose writes out what is still buffered and can fail by itself. It stands left of `||` so
    // that the file is closed even after an earlier error.
    failed = std::fclose(output.file) != 0 || failed;
    if ( failed )
        exit_with_error("Failed to write GPX file '%s'.", output_name);
    // An empty track is only a warning: the file with header and footer stays and the exit code is
    // 0.
    if ( output.points == 0 )
        std::fprintf(stderr, "No track points were written to '%s'.\n", output_name);
    std::free(output_name);
    return 0;
}

} // namespace trackpull
