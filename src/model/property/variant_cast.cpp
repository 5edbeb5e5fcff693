/*
 * Reads gradient stops from a variant, trying the cheapest form first: stops as they are, then
 * another type that Qt can convert, then a list read item by item. An empty optional means the
 * value was of no usable kind, whereas a list always yields a result, even one without stops.
 */
#include "model/property/variant_cast.hpp"

#include <QColor>

namespace orvanth::model::detail {

namespace {

constexpr qsizetype pair_list_size = 2;

} // namespace

template<>
std::optional<QGradientStops> variant_cast<QGradientStops>(const QVariant& value)
{
    const QMetaType stops_type = QMetaType::fromType<QGradientStops>();
    if ( value.metaType() == stops_type )
        return value.value<QGradientStops>();

    // Some Qt versions offer a generic container conversion from a variant list,
    // which would turn [offset, colour] pairs into empty stops: read lists ourselves.
    const bool is_list = value.metaType() == QMetaType::fromType<QVariantList>();
    if ( !is_list && value.canConvert(stops_type) )
    {
        QVariant converted = value;
        if ( !converted.convert(stops_type) )
            return {};
        return converted.value<QGradientStops>();
    }

    if ( !value.canConvert<QVariantList>() )
        return {};

    const QMetaType pair_type = QMetaType::fromType<QGradientStop>();
    const QMetaType double_type = QMetaType::fromType<double>();
    const QMetaType color_type = QMetaType::fromType<QColor>();

    QGradientStops stops;
    const QVariantList items = value.toList();
    for ( const QVariant& item : items )
    {
        // An item may already be a stop, or convert to one as a whole.
        if ( QMetaType::canConvert(item.metaType(), pair_type) )
        {
            QVariant pair = item;
            pair.convert(pair_type);
            stops.push_back(pair.value<QGradientStop>());
        }
        else if ( item.canConvert<QVariantList>() )
        {
            const QVariantList pair = item.toList();
            // The list [[0, "red"], [0.5], [1, "blue"]] gives two stops, red at 0 and blue at 1:
            // the middle item has one element instead of two and is skipped without failing the
            // rest.
            if ( pair.size() == pair_list_size &&
                 QMetaType::canConvert(pair[0].metaType(), double_type) &&
                 QMetaType::canConvert(pair[1].metaType(), color_type) )
                stops.push_back({pair[0].toDouble(), pair[1].value<QColor>()});
        }
    }
    return stops;
}

} // namespace orvanth::model::detail
