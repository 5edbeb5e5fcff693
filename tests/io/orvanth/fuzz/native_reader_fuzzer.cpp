// Fuzz target of the native reader and of the native clipboard form.
//
// LLVMFuzzerTestOneInput is the libFuzzer entry. The project builds with gcc, so
// the same file also carries a small driver that mutates the seed files at
// random for a bounded time, under the sanitisers of the test build:
//     native_reader_fuzzer <seconds> <seed file>...

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>

#include "io/orvanth/orvanth_format.hpp"
#include "io/orvanth/orvanth_mime.hpp"
#include "model/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        orvanth::model::Document document;
        orvanth::io::orvanth::OrvanthFormat format;
        format.load(&document, bytes);
    }
    orvanth::io::orvanth::OrvanthMime().deserialize(bytes);
    return 0;
}

#ifndef ORVANTH_LIBFUZZER

namespace {

/// Bytes that change the shape of JSON text the most.
constexpr char interesting[] = "{}[]\":,-.0123456789eE \\tnfu";

QByteArray mutate(QByteArray data, const std::vector<QByteArray>& seeds, QRandomGenerator& random)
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
                    data[at] = interesting[random.bounded(int(sizeof(interesting) - 1))];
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

} // namespace

int main(int argc, char** argv)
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
        const QByteArray input = mutate(seeds[random.bounded(quint64(seeds.size()))], seeds, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
        runs++;
    }
    std::printf("%ld mutated inputs read\n", runs);
    return 0;
}

#endif
