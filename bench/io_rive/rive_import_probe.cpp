// The import of one Rive file measured inside the process, where start-up and the save
// of the result do not count: rive_import_table.py runs it on every corpus file.
//
// usage: orvanth_rive_import_probe FILE [REPEAT]
// Prints "<bytes> <median import ms> <peak growth KiB>": the median processor time over REPEAT imports
// (default 5), and how far the first import raised the resident peak above the resident
// size just before it.
#include <QFile>
#include <QGuiApplication>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "io/rive/rive_format.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while ( std::getline(status, line) )
        if ( line.compare(0, field.size() + 1, field + ":") == 0 )
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

/// The processor time of this thread, user and system: on a busy machine it varies far
/// less than the wall clock, which also counts the time other processes ran.
double cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// The time of one import; the document's destruction after it, which users never wait for, is left out.
double import_ms(const QByteArray& bytes)
{
    model::Document document;
    io::rive::RiveFormat format;
    const double start = cpu_ms();
    format.load(&document, bytes);
    return cpu_ms() - start;
}

} // namespace

int main(int argc, char** argv)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if ( argc < 2 )
    {
        std::fprintf(stderr, "usage: %s FILE [REPEAT]\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if ( !file.open(QIODevice::ReadOnly) )
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray bytes = file.readAll();
    const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // The peak is reset to the current size, so that only the import raises it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = status_kib("VmRSS");
    std::vector<double> times{import_ms(bytes)};
    const long peak = status_kib("VmHWM");
    while ( int(times.size()) < repeat )
        times.push_back(import_ms(bytes));
    std::sort(times.begin(), times.end());
    std::printf("%lld %.3f %ld\n", static_cast<long long>(bytes.size()), times[times.size() / 2], peak - before);
    return 0;
}
