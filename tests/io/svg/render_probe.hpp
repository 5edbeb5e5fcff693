#pragma once

// Checks an imported drawing on its rendered picture: placement, clipping and masking only
// show there together.

#include <gtest/gtest.h>

#include <QImage>

#include <ostream>
#include <vector>

#include "svg_import_support.hpp"

namespace orvanth::test {

/// A pixel of a 100x100 picture and whether it must be painted green or left empty.
struct Probe
{
    int x, y;
    bool painted;
};

struct ProbeCase
{
    const char* name;
    const char* body;
    std::vector<Probe> probes;
    const char* root_attributes = "width=\"100\" height=\"100\"";
};

inline void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

inline std::string probe_case_name(const ::testing::TestParamInfo<ProbeCase>& info)
{
    return info.param.name;
}

inline void expect_probes(const ProbeCase& c)
{
    auto svg = import_svg(svg_doc(c.body, c.root_attributes));
    ASSERT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    QImage image = svg->composition()->render_image(0, QSize(100, 100));
    for ( const Probe& probe : c.probes )
    {
        QColor pixel = image.pixelColor(probe.x, probe.y);
        if ( probe.painted )
            EXPECT_TRUE(pixel.alpha() == 255 && pixel.green() > 100 && pixel.red() < 50)
                << probe.x << "," << probe.y << " is " << pixel.name(QColor::HexArgb).toStdString();
        else
            EXPECT_EQ(pixel.alpha(), 0) << probe.x << "," << probe.y << " is " << pixel.name(QColor::HexArgb).toStdString();
    }
}

} // namespace orvanth::test
