#pragma once

// A small stand-in for libFuzzer's driver: the project builds with gcc, so fuzz targets
// also run as a plain program that mutates their seed files at random for a bounded
// time, under the sanitisers of the test build:
//     <target> <seconds> <seed file>...
// Include it once, after LLVMFuzzerTestOneInput, and call run_random_fuzz_driver from main.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace orvanth::test {

/// Flips, replaces (with one of @p interesting), removes, repeats, splices or cuts bytes.
inline QByteArray fuzz_mutate(QByteArray data, const std::vector<QByteArray>& seeds, QRandomGenerator& random,
                              const QByteArray& interesting)
{
    const int steps = 1 + int(random.bounded(8));
    for ( int i = 0; i < steps; i++ )
    {
        const qsizetype size = data.size();
        const qsizetype at = size ? qsizetype(random.bounded(quint64(size))) : 0;
        const qsizetype length = 1 + qsizetype(random.bounded(quint64(32)));
        switch ( random.bounded(6) )
        {
            case 0:
                if ( size )
                    data[at] = char(data[at] ^ (1 << random.bounded(8)));
                break;
            case 1:
                if ( size )
                    data[at] = interesting[qsizetype(random.bounded(quint64(interesting.size())))];
                break;
            case 2:
                data.remove(at, length);
                break;
            case 3:
                data.insert(at, data.mid(at, length));
                break;
            case 4:
            {
                const QByteArray& other = seeds[random.bounded(quint64(seeds.size()))];
                if ( !other.isEmpty() )
                {
                    const qsizetype from = qsizetype(random.bounded(quint64(other.size())));
                    data.insert(at, other.mid(from, length * 8));
                }
                break;
            }
            default:
                data.truncate(at);
                break;
        }
    }
    return data;
}

/// Runs every seed, then mutated seeds until the time given as the first argument is up.
inline int run_random_fuzz_driver(int argc, char** argv, const QByteArray& interesting)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    if ( argc < 3 )
    {
        std::fprintf(stderr, "usage: %s <seconds> <seed file>...\n", argv[0]);
        return 2;
    }
    const double seconds = QByteArray(argv[1]).toDouble();
    std::vector<QByteArray> seeds;
    for ( int i = 2; i < argc; i++ )
    {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if ( file.open(QIODevice::ReadOnly) )
            seeds.push_back(file.readAll());
    }
    if ( seeds.empty() )
    {
        std::fprintf(stderr, "no seed file could be read\n");
        return 2;
    }

    // A fixed start, so a failing run can be repeated; the count tells how far it got.
    QRandomGenerator random(20261226);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    for ( const QByteArray& seed : seeds )
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.constData()), size_t(seed.size()));
    while ( std::chrono::steady_clock::now() < end )
    {
        const QByteArray input = fuzz_mutate(seeds[random.bounded(quint64(seeds.size()))], seeds, random, interesting);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
        runs++;
    }
    std::printf("%ld mutated inputs read\n", runs);
    return 0;
}

} // namespace orvanth::test
