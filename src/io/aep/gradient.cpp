/*
 * Converts a gradient's XML property list into Qt gradient stops. The XML becomes a tree of
 * CosValue nodes through xml_value, which recurses with xml_list and xml_array; get_gradient_stops
 * then reads that tree once for colours and once for alpha, with a traits type supplying the key
 * names and the value conversion. Both lists come out sorted by offset, which split_midpoints and
 * value_at rely on. Gradient::to_qt joins them by sampling the alpha list at the offset of each
 * colour stop.
 */
#include "io/aep/gradient.hpp"

#include "io/aep/numbers.hpp"

#include <algorithm>
#include <cmath>

#include <QDomDocument>
#include <QXmlStreamReader>


namespace orvanth::io::aep {

namespace {

// A stop array that is too short raises CosPathError, while an element that is present but not a
// number raises plain CosError from the typed get.
double number_at(const std::vector<CosValue>& array, std::size_t index)
{
    if ( index >= array.size() )
        throw CosPathError(QStringLiteral("Missing COS element %1").arg(index));
    return array[index].get<CosValue::Index::Number>();
}

} // namespace

QColor GradientStopColor::get(const CosArray::element_type& stop)
{
    // Elements 0 and 1 are the offset and midpoint, so the components start at 2. Clamping turns a
    // stored 1.2 into 1.
    return QColor::fromRgbF(unit_component(number_at(stop, 2)), unit_component(number_at(stop, 3)), unit_component(number_at(stop, 4)), 1.f);
}

double GradientStopAlpha::get(const CosArray::element_type& stop)
{
    return number_at(stop, 2);
}

template<class Traits>
GradientStops<typename Traits::Value> get_gradient_stops(const CosValue& data)
{
    GradientStops<typename Traits::Value> stops;
    const auto& list = get(data, Traits::name1, "Stops List").template get<CosValue::Index::Object>();
    for ( const auto& entry : list )
    {
        const auto& stop = get(entry.second, Traits::name2).template get<CosValue::Index::Array>();
        GradientStop<typename Traits::Value> item;
        item.offset = number_at(stop, 0);
        item.midpoint = number_at(stop, 1);
        item.value = Traits::get(stop);
        stops.push_back(item);
    }
    // The entries come from an unordered map, so their sequence means nothing until they are
    // sorted by offset.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return stops;
}

template GradientStops<QColor> get_gradient_stops<GradientStopColor>(const CosValue& data);
template GradientStops<double> get_gradient_stops<GradientStopAlpha>(const CosValue& data);

template<>
GradientStops<QColor> GradientStops<QColor>::split_midpoints() const
{
    GradientStops<QColor> result;
    const GradientStop<QColor>* previous = nullptr;
    for ( const auto& stop : *this )
    {
        // The first stop has no predecessor to blend from, and the last one's midpoint is never
        // read because no stop follows it.
        if ( previous && !qFuzzyCompare(previous->midpoint, 0.5) )
        {
            const double m = previous->midpoint;
            auto mix = [m](float a, float b) { return float(a * (1 - m) + b * m); };
            GradientStop<QColor> middle;
            middle.offset = previous->offset * (1 - m) + stop.offset * m;
            middle.value = QColor::fromRgbF(
                unit_component(mix(previous->value.redF(), stop.value.redF())),
                unit_component(mix(previous->value.greenF(), stop.value.greenF())),
                unit_component(mix(previous->value.blueF(), stop.value.blueF())),
                unit_component(mix(previous->value.alphaF(), stop.value.alphaF()))
            );
            result.push_back(middle);
        }
        GradientStop<QColor> copy = stop;
        copy.midpoint = 0.5;
        result.push_back(copy);
        // Points into this list, which stays unchanged here, and not into the growing result,
        // whose elements can move.
        previous = &stop;
    }
    return result;
}

template<>
double GradientStops<double>::value_at(double offset, int& index) const
{
    if ( empty() )
        return 1;
    if ( size() == 1 )
        return front().value;
    if ( offset >= back().offset )
    {
        index = int(size());
        return back().value;
    }
    if ( offset < front().offset )
        return front().value;
    // At least two stops remain here, so the upper bound is not negative, and an index left at
    // size() by an earlier call comes back into range.
    index = std::clamp(index, 0, int(size()) - 2);
    // Offsets asked for only grow while the index is kept; restart when one goes back.
    if ( (*this)[index].offset > offset )
        index = 0;
    // Ends on the last stop at or before the offset. Of two stops sharing that offset the later
    // wins, and the early return for the last offset keeps the loop short of the final stop.
    while ( index + 1 < int(size()) && (*this)[index + 1].offset <= offset )
        index++;
    const auto& a = (*this)[index];
    const auto& b = (*this)[index + 1];
    const double span = b.offset - a.offset;
    if ( span <= 0 )
        return b.value;
    // Linear between the two: from alpha 1 at 0 to alpha 0 at 0.5, offset 0.25 gives 1 + (0 - 1) *
    // 0.25 / 0.5 = 0.5.
    return a.value + (b.value - a.value) * (offset - a.offset) / span;
}

QGradientStops Gradient::to_qt() const
{
    QGradientStops result;
    int index = 0;
    for ( const auto& stop : color_stops.split_midpoints() )
    {
        QColor color = stop.value;
        color.setAlphaF(unit_component(alpha_stops.value_at(stop.offset, index)));
        result.push_back({stop.offset, color});
    }
    return result;
}

CosValue xml_value(const QDomElement& element, int depth)
{
    if ( depth > max_cos_depth )
        throw CosError(QStringLiteral("COS values are nested too deeply"));
    // An empty prop.map or a pair without a value arrives here as a null element and yields a Null
    // value.
    if ( element.isNull() )
        return {};
    const QString tag = element.tagName();
    if ( tag == QLatin1String("prop.map") )
        return xml_value(element.firstChildElement(), depth + 1);
    if ( tag == QLatin1String("prop.list") )
        return CosValue(xml_list(element, depth + 1));
    if ( tag == QLatin1String("array") )
        return CosValue(xml_array(element, depth + 1));
    if ( tag == QLatin1String("int") || tag == QLatin1String("float") )
    {
        bool ok = false;
        const double value = element.text().toDouble(&ok);
        // Number text that does not parse counts as 0 and raises nothing.
        return CosValue(ok ? value : 0.0);
    }
    if ( tag == QLatin1String("string") )
        return CosValue(element.text());
    return {};
}

CosObject xml_list(const QDomElement& element, int depth)
{
    auto object = std::make_unique<std::unordered_map<QString, CosValue, QStringStdHash>>();
    for ( QDomElement pair = element.firstChildElement(QStringLiteral("prop.pair")); !pair.isNull();
          pair = pair.nextSiblingElement(QStringLiteral("prop.pair")) )
    {
        QString key;
        QDomElement value_element;
        for ( QDomElement child = pair.firstChildElement(); !child.isNull(); child = child.nextSiblingElement() )
        {
            if ( child.tagName() == QLatin1String("key") )
                key = child.text();
            else
                value_element = child;
        }
        // The first of two pairs with the same key wins, since try_emplace leaves an existing
        // entry alone.
        object->try_emplace(key, xml_value(value_element, depth));
    }
    return object;
}

CosArray xml_array(const QDomElement& element, int depth)
{
    auto array = std::make_unique<std::vector<CosValue>>();
    // The array.type child is left out because it would shift the positions number_at reads: the
    // offset would move from 0 to 1.
    for ( QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement() )
        if ( child.tagName() != QLatin1String("array.type") )
            array->push_back(xml_value(child, depth));
    return array;
}

Gradient parse_gradient_xml(const CosValue& root)
{
    const CosValue& data = get(root, "Gradient Color Data");
    Gradient gradient;
    gradient.color_stops = get_gradient_stops<GradientStopColor>(data);
    gradient.alpha_stops = get_gradient_stops<GradientStopAlpha>(data);
    return gradient;
}

Gradient parse_gradient_xml(const QString& xml)
{
    // The document tree is built and freed recursively: measure the nesting first.
    QXmlStreamReader reader(xml);
    int depth = 0;
    while ( !reader.atEnd() )
    {
        const auto token = reader.readNext();
        if ( token == QXmlStreamReader::StartElement && ++depth > max_cos_depth )
            throw CosError(QStringLiteral("COS values are nested too deeply"));
        if ( token == QXmlStreamReader::EndElement )
            depth--;
    }

    QDomDocument dom;
    dom.setContent(xml.trimmed());
    const CosValue root = xml_value(dom.documentElement());
    // Called for its exception: a root that is not an object, including the Null that a missing
    // document element gives, stops here with CosError.
    root.get<CosValue::Index::Object>();
    return parse_gradient_xml(root);
}

} // namespace orvanth::io::aep
