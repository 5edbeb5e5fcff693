// Renders every frame of a file into memory with Composition::render_image, as the
// peers' render loops do, and prints the frame count, size and wall time in the same
// line shape as rlottie_loop. The side-by-side script compares the two.
#include <QFile>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <memory>

#include "io/first_composition.hpp"
#include "io/frame_range.hpp"
#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/animation_container.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

// Returns 2 for a missing argument, 1 when loading or rendering fails or there is no frame range,
// and 0 once the result line is printed.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if ( argc < 2 )
    {
        std::fprintf(stderr, "usage: %s file [width height]\n", argv[0]);
        return 2;
    }
    const QString filename = QString::fromLocal8Bit(argv[1]);
    // Must come before the lookup by file name, which searches the registered formats.
    orvanth::io::register_builtin_formats();
    orvanth::io::ImportExport* importer =
        orvanth::io::IoRegistry::instance().from_filename(filename, orvanth::io::ImportExport::Import);
    QFile file(filename);
    auto document = std::make_unique<orvanth::model::Document>(filename);
    // The order matters: the importer is checked before it is called, and the file is opened
    // before the importer reads it.
    if ( !importer || !file.open(QIODevice::ReadOnly) || !importer->open(file, filename, document.get(), {}) )
    {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    orvanth::model::Composition* composition = orvanth::io::first_composition(document.get());
    // A missing composition becomes an empty range, so the single test below covers both cases.
    const auto range = composition ? orvanth::io::FrameRange::of(*composition->animation.get(), nullptr) : std::nullopt;
    if ( !range )
        return 1;
    QSize size = composition->size();
    // A width without a height is ignored and the composition's own size stays.
    if ( argc >= 4 )
        size = QSize(std::atoi(argv[2]), std::atoi(argv[3]));

    // Started after loading, so only rendering is timed.
    const auto start = std::chrono::steady_clock::now();
    for ( int frame = range->first; frame < range->end; frame++ )
    {
        const QImage image = composition->render_image(float(frame), size);
        // Leaves before the result line, so a failed run cannot pass for a fast one.
        if ( image.isNull() )
            return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int frames = range->end - range->first;
    // An empty range prints 0.0 instead of dividing by zero; 120 frames in 0.6 s print 5.000
    // ms/frame.
    std::printf("%d frames %dx%d %.3f s %.3f ms/frame\n", frames, size.width(), size.height(), seconds,
                frames ? seconds * 1000 / frames : 0.0);
    return 0;
}
