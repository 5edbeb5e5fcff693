#include "io/svg/detail/xml_budget.hpp"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include "io/svg/svg_parse_error.hpp"

namespace orvanth::io::svg::detail {

void XmlBudget::check(const QByteArray& xml, int element_limit, int depth_limit)
{
    QXmlStreamReader reader(xml);
    int elements = 0;
    int depth = 0;
    while ( !reader.atEnd() )
    {
        switch ( reader.readNext() )
        {
            case QXmlStreamReader::StartElement:
                if ( ++depth > depth_limit )
                    throw SvgParseError(
                        QCoreApplication::translate("SvgParser", "Elements are nested more than %1 deep").arg(depth_limit),
                        int(reader.lineNumber()), int(reader.columnNumber())
                    );
                if ( ++elements > element_limit )
                    throw SvgParseError(
                        QCoreApplication::translate("SvgParser", "The file has more than %1 elements").arg(element_limit),
                        int(reader.lineNumber()), int(reader.columnNumber())
                    );
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
}

} // namespace orvanth::io::svg::detail
