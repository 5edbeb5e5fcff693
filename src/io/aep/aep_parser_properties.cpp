/*
 * Turns a tree of RIFF chunks into properties: groups, masks, animated values, effects and text. A
 * group walks its children in order and hands them to a dispatcher, which picks a reader by chunk
 * id and comes back to the group reader for nested groups. Shapes, gradients, orientations,
 * markers and text documents are first read into a list of values, and that list then goes with
 * the timing chunk "tdbs" to one shared routine that fills in the static value or the keyframes.
 * Damaged input mostly costs a warning and the property concerned, while the rest of the tree is
 * still read.
 */
#include "io/aep/aep_parser.hpp"

#include <cmath>
#include <limits>

#include "io/aep/aep_messages.hpp"
#include "io/aep/numbers.hpp"
#include "io/base.hpp"

namespace orvanth::io::aep {

namespace {

// Bits of the 32-bit word at offset 56 of "tdb4". Several can be set at once, so the order in
// which they are tested decides the type.
enum PropertyFlags : quint32
{
    FlagColor = 0x1,
    FlagReference = 0x4,
    FlagCustomValue = 0x10000,
};
// These two belong to other words than the enum above: flag_split is tested on the first word of
// "tdsb", flag_spatial on the 16-bit word at offset 4 of "tdb4".
constexpr quint32 flag_split = 0x800;
constexpr quint16 flag_spatial = 0x08;
/// Numeric values have at most four components (a colour); more is a damaged header.
constexpr int max_components = 4;

double number(const CosValue& value)
{
    return value.get<CosValue::Index::Number>();
}

/// The elements of a list, written either as an array or as an object keyed 0, 1, ...
std::vector<const CosValue*> elements(const CosValue& value)
{
    // The result points into the given value and owns nothing, so that value must outlive it.
    std::vector<const CosValue*> result;
    if ( value.type() == CosValue::Index::Object )
    {
        const auto& object = value.get<CosValue::Index::Object>();
        for ( std::size_t i = 0; i < object.size(); i++ )
        {
            // The object is an unordered map, so the order comes from looking up the keys one by
            // one. The first gap ends the list: keys 0, 1 and 3 give two elements.
            auto it = object.find(QString::number(i));
            if ( it == object.end() )
                break;
            result.push_back(&it->second);
        }
        return result;
    }
    for ( const CosValue& element : value.get<CosValue::Index::Array>() )
        result.push_back(&element);
    return result;
}

} // namespace

// A property's name and its content are sibling chunks: "tdmn" sets match_name, and the next
// content chunk takes it. The order of the children therefore matters, and content that no name
// precedes is passed over, except for masks, which are added even with an empty name.
void AepParser::parse_property_group(const RiffChunk& chunk, PropertyGroup& group, const PropertyContext& context)
{
    QString match_name;
    for ( auto it = chunk.children.begin(); it != chunk.children.end(); ++it )
    {
        const RiffChunk& child = **it;
        if ( child == "tdmn" )
        {
            match_name = Record(child).utf8_nul(0, child.reader.length);
        }
        else if ( child == "tdsb" )
        {
            // Only the lowest bit is visibility; the shared routine below tests another bit of the
            // same word for split properties.
            group.visible = Record(child).u32(0) & 1;
        }
        else if ( child == "tdsn" )
        {
            group.name = to_string(child.child("Utf8"));
        }
        else if ( child == "mkif" )
        {
            auto mask = std::make_unique<Mask>();
            const Record header(child);
            mask->first_flag = header.u8(0);
            mask->second_flag = header.u8(1);
            mask->mode = header.u16(6);
            // A mask takes up two chunks, its "mkif" header and the "tdgp" group after it, so the
            // iterator is moved on here as well as in the loop header.
            ++it;
            if ( it == chunk.children.end() )
            {
                warning(aep_tr("Missing mask properties"));
                // Leaving the loop is required here: the iterator is already at the end, and the
                // loop header would move it past that.
                break;
            }
            if ( **it != "tdgp" )
            {
                warning(aep_tr("Missing mask properties"));
                continue;
            }
            parse_property_group(**it, mask->properties, context);
            group.properties.push_back({match_name, std::move(mask)});
            match_name.clear();
        }
        else if ( !match_name.isEmpty() )
        {
            // A null result means the chunk is to be skipped. The name is cleared in both cases,
            // or it would stick to the next chunk.
            if ( auto property = parse_property(child, context) )
                group.properties.push_back({match_name, std::move(property)});
            match_name.clear();
        }
    }
}

// Chooses a reader by chunk id. It returns null both for chunks that are skipped on purpose and
// for those that could not be read, and the caller adds nothing to the group then.
std::unique_ptr<PropertyBase> AepParser::parse_property(const RiffChunk& chunk, const PropertyContext& context)
{
    if ( chunk == "tdgp" )
    {
        auto group = std::make_unique<PropertyGroup>();
        parse_property_group(chunk, *group, context);
        return group;
    }
    // A bare "tdbs" carries its own numbers, so the value list is empty.
    if ( chunk == "tdbs" )
        return parse_animated_property(&chunk, context, {});
    // The two names are the list chunk and the item chunk inside it; the last argument reads one
    // item.
    if ( chunk == "om-s" )
        return parse_animated_with_values<BezierData>(chunk, context, "omks", "shap", &AepParser::parse_bezier);
    if ( chunk == "GCst" )
    {
        try
        {
            return parse_animated_with_values<Gradient>(chunk, context, "GCky", "Utf8", &AepParser::parse_gradient);
        }
        catch ( const CosError& err )
        {
            // A damaged colour list loses this gradient only.
            warning(aep_tr("Invalid gradient: %1").arg(err.message));
            return nullptr;
        }
    }
    if ( chunk == "btds" )
        return parse_animated_text(chunk, context);
    // These three ids share the parse_extras test, so with the switch off they vanish without a
    // warning. What is left after the "otst" and "mrst" cases is an effect, "sspc".
    if ( chunk == "sspc" || chunk == "otst" || chunk == "mrst" )
    {
        // Effects, orientations and markers have no use in the document yet.
        if ( !parse_extras )
            return nullptr;
        if ( chunk == "otst" )
            return parse_animated_with_values<QVector3D>(chunk, context, "otky", "otda", &AepParser::parse_orientation);
        if ( chunk == "mrst" )
            return parse_animated_with_values<Marker>(chunk, context, "mrky", "Nmrd", &AepParser::parse_marker);
        auto effect = std::make_unique<EffectInstance>();
        const RiffChunk* fnam = nullptr;
        const RiffChunk* tdgp = nullptr;
        chunk.find_multiple({&fnam, &tdgp}, {"fnam", "tdgp"});
        if ( fnam )
            effect->name = to_string(fnam->child("Utf8"));
        // An effect's parameters are an ordinary property group, so they go back through the group
        // reader. If either chunk is absent, that part of the effect keeps its default.
        if ( tdgp )
            parse_property_group(*tdgp, effect->parameters, context);
        return effect;
    }
    // These ids are known but not read. Listing them keeps them from reaching the warning for
    // unknown types.
    if ( chunk == "OvG2" || chunk == "blsi" || chunk == "blsv" )
        return nullptr;
    warning(aep_tr("Unknown property type: %1").arg(chunk.display_id().to_string()));
    return nullptr;
}

std::unique_ptr<Property> AepParser::parse_animated_property(const RiffChunk* chunk, const PropertyContext& context,
                                                             std::vector<PropertyValue> values)
{
    auto property = std::make_unique<Property>();
    parse_animated_property(*property, chunk, context, std::move(values));
    return property;
}

// Fills a property that already exists, which text needs because its documents property is a
// member of a larger object. A null chunk leaves the property as it was. The header must be read
// before the values, since type and component count decide how the rest is read.
void AepParser::parse_animated_property(Property& property, const RiffChunk* chunk, const PropertyContext& context,
                                        std::vector<PropertyValue> values)
{
    if ( !chunk )
        return;
    const RiffChunk* tdsb = nullptr;
    const RiffChunk* tdb4 = nullptr;
    const RiffChunk* cdat = nullptr;
    const RiffChunk* list = nullptr;
    const RiffChunk* utf8 = nullptr;
    const RiffChunk* tdpi = nullptr;
    const RiffChunk* tdps = nullptr;
    const RiffChunk* tdli = nullptr;
    chunk->find_multiple({&tdsb, &tdb4, &cdat, &list, &utf8, &tdpi, &tdps, &tdli},
                         {"tdsb", "tdb4", "cdat", "list", "Utf8", "tdpi", "tdps", "tdli"});

    if ( tdsb )
        property.split = Record(*tdsb).u32(0) & flag_split;

    quint32 flags = 0;
    if ( tdb4 )
    {
        const Record header(*tdb4);
        property.components = header.u16(2);
        const bool spatial = header.u16(4) & flag_spatial;
        flags = header.u32(56);
        property.animated = header.u8(68) == 1;
        property.in_use = header.u8(75) == 1;
        // The first match wins, so the spatial bit beats all the flags. With that bit clear, flags
        // of 0x5 give Color, because 0x1 is tested before 0x4.
        if ( spatial )
            property.type = PropertyType::Spatial;
        else if ( flags & FlagColor )
            property.type = PropertyType::Color;
        else if ( flags & FlagCustomValue )
            property.type = PropertyType::CustomValue;
        else if ( flags & FlagReference )
            property.type = PropertyType::PlainFlagged;
    }

    // Custom values take no numbers from "cdat", so the limit on components is not applied to
    // them.
    const bool numeric = property.type != PropertyType::CustomValue;
    // The reference flag alone does not settle the type. Only together with "tdpi" or "tdli" does
    // it replace the type chosen above; otherwise the property is read from "list" or "cdat" like
    // the others.
    if ( (flags & FlagReference) && tdpi )
    {
        property.type = PropertyType::LayerSelection;
        LayerSelection selection;
        selection.layer = Record(*tdpi).u32(0);
        if ( tdps )
            selection.source = Record(*tdps).u32(0);
        property.value = selection;
    }
    else if ( (flags & FlagReference) && tdli )
    {
        property.type = PropertyType::PackedColor;
        property.value = QColor(QRgb(Record(*tdli).u32(0)));
    }
    else if ( numeric && property.components > max_components && (list || cdat) )
    {
        // Neither keyframes nor a static value are read in this case, but the property is still
        // returned with its header fields set.
        warning(aep_tr("Unsupported number of components: %1").arg(property.components));
    }
    else if ( list )
    {
        const std::vector<Record> records = list_values(*list);
        // The size needed is worked out from the property itself, so the header fields must be in
        // place by now. An empty list passes and gives no keyframes.
        if ( !records.empty() && records.front().size() < keyframe_record_size(property) )
        {
            warning(aep_tr("Keyframe records are too small"));
        }
        else
        {
            property.keyframes.reserve(records.size());
            for ( std::size_t i = 0; i < records.size(); i++ )
                property.keyframes.push_back(load_keyframe(int(i), records[i], property, context, values));
        }
    }
    else if ( cdat )
    {
        std::vector<double> numbers;
        // A value taken from the value list has no numbers of its own; its "cdat"
        // holds less than the header's component count would ask for.
        if ( property.type != PropertyType::CustomValue )
        {
            const Record data(*cdat);
            // Components are consecutive 8-byte doubles: three of them are read at offsets 0, 8
            // and 16.
            for ( int i = 0; i < property.components; i++ )
                numbers.push_back(data.f64(i * 8));
        }
        property.value = property_value(0, numbers, values, property.type);
    }

    // The expression is stored whichever branch above supplied the value, even when that branch
    // only gave a warning.
    if ( utf8 )
        property.expression = to_string(utf8);
}

template<class T>
std::unique_ptr<Property> AepParser::parse_animated_with_values(
    const RiffChunk& chunk, const PropertyContext& context, const char* list_name, const char* item_name,
    T (AepParser::*item_reader)(const RiffChunk&) const)
{
    // Reads the items first and the timing second, so that the shared routine gets a complete
    // list. Without "tdbs" there is no property; without the item list the property is still
    // built, from an empty list.
    const RiffChunk* list = nullptr;
    const RiffChunk* tdbs = nullptr;
    chunk.find_multiple({&list, &tdbs}, {list_name, "tdbs"});
    if ( !tdbs )
    {
        warning(aep_tr("Unknown property type: %1").arg(chunk.display_id().to_string()));
        return nullptr;
    }
    std::vector<PropertyValue> values;
    if ( list )
        for ( const RiffChunk* item : list->find_all(item_name) )
            values.emplace_back((this->*item_reader)(*item));
    return parse_animated_property(tdbs, context, std::move(values));
}

// Reads one shape: closing flag and bounds from "shph", points from the list. Either part may be
// absent, and the shape then keeps its defaults for it.
BezierData AepParser::parse_bezier(const RiffChunk& chunk) const
{
    BezierData data;
    const RiffChunk* shph = nullptr;
    const RiffChunk* list = nullptr;
    chunk.find_multiple({&shph, &list}, {"shph", "list"});
    if ( shph )
    {
        const Record header(*shph);
        // The bit marks an open path, hence the negation: a byte of 0x08 gives an open shape, 0x00
        // a closed one.
        data.closed = !(header.u8(3) & 0x08);
        data.minimum = QPointF(header.f32(4), header.f32(8));
        data.maximum = QPointF(header.f32(12), header.f32(16));
    }
    if ( list )
    {
        const RiffChunk* lhd3 = nullptr;
        const RiffChunk* ldat = nullptr;
        list->find_multiple({&lhd3, &ldat}, {"lhd3", "ldat"});
        if ( !lhd3 || !ldat )
        {
            warning(aep_tr("Missing list data"));
            // The flag and bounds read so far are kept; only the points are lost.
            return data;
        }
        const int count = Record(*lhd3).u16(10);
        const Record points(*ldat);
        // Each point is two floats; a count beyond the data is a damaged list.
        if ( qint64(count) * 8 > points.size() )
        {
            warning(aep_tr("Not enough data in list"));
            return data;
        }
        data.points.reserve(count);
        // Each point takes 8 bytes, x before y. A count of 3 needs 24 bytes, and the last point is
        // read at offsets 16 and 20.
        for ( int i = 0; i < count; i++ )
            data.points.emplace_back(points.f32(i * 8), points.f32(i * 8 + 4));
    }
    return data;
}

Gradient AepParser::parse_gradient(const RiffChunk& chunk) const
{
    return parse_gradient_xml(to_string(&chunk));
}

// The record holds three doubles, 24 bytes in all, which are narrowed to the floats of QVector3D.
QVector3D AepParser::parse_orientation(const RiffChunk& chunk) const
{
    const Record record(chunk);
    return QVector3D(float(record.f64(0)), float(record.f64(8)), float(record.f64(16)));
}

Marker AepParser::parse_marker(const RiffChunk& chunk) const
{
    Marker marker;
    const RiffChunk* utf8 = nullptr;
    const RiffChunk* header = nullptr;
    chunk.find_multiple({&utf8, &header}, {"Utf8", "NmHd"});
    marker.name = to_string(utf8);
    if ( header )
    {
        // The fields are not aligned: the 32-bit duration starts at offset 9. The offsets count
        // bytes from the start of the chunk.
        const Record record(*header);
        marker.attribute_flag = record.u8(4) & 0x02;
        marker.duration = record.u32(9);
        marker.label = record.u8(17);
    }
    return marker;
}

// Joins two sources: "btdk" is a COS payload with the fonts and the text documents, "tdbs" says
// how the documents are animated. Both are required.
std::unique_ptr<PropertyBase> AepParser::parse_animated_text(const RiffChunk& chunk, const PropertyContext& context)
{
    const RiffChunk* btdk = nullptr;
    const RiffChunk* tdbs = nullptr;
    chunk.find_multiple({&btdk, &tdbs}, {"btdk", "tdbs"});
    if ( !btdk || !tdbs )
    {
        warning(aep_tr("Invalid text document: %1").arg(QStringLiteral("Missing text data")));
        return nullptr;
    }
    try
    {
        const CosValue root = CosParser(btdk->data()).parse();
        // The parser may also return a single value or an array as root, but the paths below start
        // from an object.
        if ( root.type() != CosValue::Index::Object )
            throw CosError(QStringLiteral("Expected Object"));

        auto text = std::make_unique<TextProperty>();
        // Each number is one step down the tree, so this follows entry 0, then 1, then 0 to reach
        // the font list.
        for ( const CosValue* font : elements(get(root, 0, 1, 0)) )
            text->fonts.push_back({get(*font, 0, 0, 0).get<CosValue::Index::String>()});

        std::vector<PropertyValue> values;
        // The documents become the value list, in the same role as shapes or gradients elsewhere.
        // A CosError in any one of them ends in the catch below and drops the whole text property.
        for ( const CosValue* document : elements(get(root, 1, 1)) )
            values.emplace_back(parse_text_document(*document));
        parse_animated_property(text->documents, tdbs, context, std::move(values));
        return text;
    }
    catch ( const CosError& err )
    {
        warning(aep_tr("Invalid text document: %1").arg(err.message));
        return nullptr;
    }
}

// Entry 0 of the document is the body: its entry 0 is the text, 5 the line styles and 6 the
// character styles. Styles come as runs, each with its own count.
TextDocument AepParser::parse_text_document(const CosValue& document) const
{
    TextDocument result;
    const CosValue& body = get(document, 0);
    result.text = get(body, 0).get<CosValue::Index::String>();

    for ( const CosValue* run : elements(get(body, 5, 0)) )
    {
        LineStyle style;
        // COS numbers are held as doubles, so integer fields go through clamped_int.
        style.count = clamped_int(number(get(*run, 1)));
        style.entry_5 = clamped_int(number(get(*run, 0, 0, 5, 0)));
        result.line_styles.push_back(style);
    }

    for ( const CosValue* run : elements(get(body, 6, 0)) )
    {
        CharacterStyle style;
        style.count = clamped_int(number(get(*run, 1)));
        // All entries below come from this one sheet, and the number in each field name is the
        // entry's key in it.
        const CosValue& sheet = get(*run, 0, 0, 6);
        style.entry_0 = clamped_int(number(get(sheet, 0)));
        style.entry_1 = number(get(sheet, 1));
        style.entry_2 = get(sheet, 2).get<CosValue::Index::Boolean>();
        style.entry_3 = get(sheet, 3).get<CosValue::Index::Boolean>();
        style.entry_12 = clamped_int(number(get(sheet, 12)));
        style.entry_13 = clamped_int(number(get(sheet, 13)));
        style.entry_53 = cos_color(get(sheet, 53, 0, 1));
        style.entry_54 = cos_color(get(sheet, 54, 0, 1));
        style.entry_57 = get(sheet, 57).get<CosValue::Index::Boolean>();
        style.entry_58 = get(sheet, 58).get<CosValue::Index::Boolean>();
        style.entry_63 = number(get(sheet, 63));
        result.character_styles.push_back(style);
    }
    return result;
}

// The first element is alpha, while fromRgbF wants it last: 1, 0, 0, 1 is read as opaque blue.
// Elements after the fourth are ignored.
QColor AepParser::cos_color(const CosValue& value)
{
    const std::vector<const CosValue*> parts = elements(value);
    if ( parts.size() < 4 )
        throw CosError(QStringLiteral("Not enough components for color"));
    return QColor::fromRgbF(unit_component(number(*parts[1])), unit_component(number(*parts[2])),
                            unit_component(number(*parts[3])), unit_component(number(*parts[0])));
}

} // namespace orvanth::io::aep
