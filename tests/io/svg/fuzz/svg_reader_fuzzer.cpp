// Fuzz target for the text grammars of the SVG reader: path data, style sheets,
// transform lists, colours and SMIL animation elements (timing, values, key times
// and splines). The first input byte picks the grammar; the rest is the text.

#include <QDomDocument>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/svg/detail/animate_parser.hpp"
#include "io/svg/detail/css_parser.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/parse_color.hpp"

using namespace orvanth::io::svg;

namespace {

void fuzz_animation(const QString& text)
{
    // The text becomes the attributes of animation elements inside one shape.
    QDomDocument dom;
    QString xml = QStringLiteral("<svg><rect id=\"r\" x=\"1\"><animate attributeName=\"x\" %1/>"
                                 "<animate attributeName=\"d\" %1/><animate attributeName=\"fill\" %1/>"
                                 "<animateMotion %1/><animateTransform attributeName=\"transform\" type=\"rotate\" %1/>"
                                 "</rect></svg>").arg(text);
    if ( !dom.setContent(xml, true) )
        return;
    detail::AnimateParser parser([](const QString&) {});
    QDomElement rect = dom.documentElement().firstChildElement();
    auto props = parser.parse_animated_properties(rect);
    std::vector<orvanth::io::detail::JoinedProperty> joined;
    for ( auto& entry : props->properties )
        joined.emplace_back(&entry.first);
    props->prepare_joined(joined);
    parser.parse_animated_transform(rect);
    parser.clock_to_frame(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if ( size < 1 || size > 4096 )
        return 0;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch ( data[0] % 5 )
    {
        case 0:
            detail::PathDParser(text).parse();
            break;
        case 1:
        {
            std::vector<detail::CssStyleBlock> blocks;
            detail::CssParser(blocks).parse(text);
            break;
        }
        case 2:
            detail::svg_transform(text, QTransform(), [](const QString&) {});
            break;
        case 3:
            parse_color(text);
            break;
        default:
            fuzz_animation(text);
            break;
    }
    return 0;
}
