/*
 * Builds the Project model from a project's chunk tree in two passes. The folder walk creates
 * folders, compositions and assets and registers the last two by id, but for a composition it only
 * remembers the chunk in composition_chunks. When the walk is done, parse goes through the
 * registered compositions and reads their settings and layers, so by then each asset id is known.
 * Inside a composition, time_scale and frame_rate must be set before any time is read, because
 * record_frames takes both from the model. A wrong root throws AepError, while a broken item or
 * layer costs a warning and is left out.
 */
#include "io/aep/aep_parser.hpp"

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>

#include "io/aep/aep_messages.hpp"
#include "io/aep/numbers.hpp"
#include "io/base.hpp"

namespace orvanth::io::aep {

namespace {

/// Times are 32-bit words whose low byte is a fraction: 1/256 of a file time unit.
constexpr double time_fraction = 256;
/// Frame rates are 16.16 fixed-point numbers.
constexpr double rate_fraction = 65536;
/// The stored out point that means "the end of the composition".
constexpr quint32 out_is_duration = 0xFFFFFFFFu;

// Values of the 16-bit type word that starts an item's idta record. A type not listed here is
// skipped with a warning.
enum ItemType
{
    ItemFolder = 1,
    ItemComposition = 4,
    ItemAsset = 7,
};

// Counts from the least significant bit: for 0x05, indexes 0 and 2 give true and index 1 gives
// false.
bool bit(quint64 value, int index)
{
    return (value >> index) & 1;
}

} // namespace

// A parser made with a null format still works; its warnings are dropped.
void AepParser::warning(const QString& text) const
{
    if ( format )
        format->warning(text);
}

// The chunk tree must stay alive for the whole call, since composition_chunks keeps raw pointers
// into it between the two passes. A root without a Fold chunk gives a project with no items rather
// than an error.
std::unique_ptr<Project> AepParser::parse(const RiffChunk& root)
{
    if ( root.subheader != "Egg!" )
        throw AepError(aep_tr("Not an AEP file"));

    auto project = std::make_unique<Project>();
    const RiffChunk* fold = nullptr;
    const RiffChunk* efdg = nullptr;
    root.find_multiple({&fold, &efdg}, {"Fold", "EfdG"});
    // Effect definitions go first so that project.effects is filled before any layer's properties
    // are parsed.
    if ( parse_extras && efdg )
        parse_effect_definitions(*efdg, *project);
    if ( fold )
        parse_folder(*fold, project->folder, *project);

    // Second pass: project.compositions is complete here, including compositions from nested
    // folders.
    for ( Composition* composition : project->compositions )
    {
        auto it = composition_chunks.find(composition->id);
        if ( it != composition_chunks.end() )
            parse_composition(*it->second, *composition);
    }
    return project;
}

// The order of the children matters: current holds the item read last, and a following fiac chunk
// refers to it. Each recursion has its own current, so a fiac inside a subfolder cannot touch an
// item of the parent.
void AepParser::parse_folder(const RiffChunk& chunk, Folder& folder, Project& project)
{
    FolderItem* current = nullptr;
    for ( const auto& child : chunk.children )
    {
        if ( *child == "fiac" )
        {
            // A nonzero first byte marks the preceding item as active. If several are marked, the
            // last one read wins.
            if ( current && Record(*child).u8(0) )
                project.active_item = current;
        }
        else if ( *child == "Item" )
        {
            const RiffChunk* idta = nullptr;
            const RiffChunk* utf8 = nullptr;
            child->find_multiple({&idta, &utf8}, {"idta", "Utf8"});
            if ( !idta )
            {
                // Without this reset, a fiac after the unreadable item would be applied to the
                // item before it.
                current = nullptr;
                continue;
            }
            const QString name = to_string(utf8);
            const Record record(*idta);
            const quint16 type = record.u16(0);
            const quint32 id = record.u32(16);
            const int label = record.u8(58);

            switch ( type )
            {
                case ItemFolder:
                {
                    Folder* sub = folder.add<Folder>();
                    sub->id = id;
                    sub->name = name;
                    // Nesting is bounded by the chunk reader's depth limit.
                    if ( const RiffChunk* sfdr = child->child("Sfdr") )
                        parse_folder(*sfdr, *sub, project);
                    // Set after the recursion, so a fiac that follows this Item chunk selects the
                    // folder itself and not one of its contents.
                    current = sub;
                    break;
                }
                case ItemComposition:
                {
                    Composition* composition = folder.add<Composition>();
                    composition->id = id;
                    composition->name = name;
                    project.compositions.push_back(composition);
                    // Compositions share this id map with solids and files, so one lookup finds
                    // either kind. A later item with the same id replaces the earlier entry.
                    project.assets[id] = composition;
                    // Only the chunk is noted here; size, times and layers stay at their defaults
                    // until parse reaches the second pass.
                    composition_chunks[id] = child.get();
                    current = composition;
                    break;
                }
                case ItemAsset:
                    current = parse_asset(id, child->child("Pin "), folder, project);
                    break;
                default:
                    warning(aep_tr("Unknown Item type") + QLatin1Char(' ') + QString::number(type));
                    current = nullptr;
                    break;
            }
            // current is null for an unknown type or an asset that could not be read, and then
            // there is nothing to label.
            if ( current )
                current->label_color = label;
        }
    }
}

// The opti chunk decides the kind: data starting with "Soli" is a solid, anything else needs an
// alas chunk naming a file. The item is added to the folder only once the chunks it needs are
// found, so a null return leaves no half-filled entry behind.
FolderItem* AepParser::parse_asset(quint32 id, const RiffChunk* pin, Folder& folder, Project& project)
{
    const RiffChunk* sspc = nullptr;
    const RiffChunk* utf8 = nullptr;
    const RiffChunk* als2 = nullptr;
    const RiffChunk* opti = nullptr;
    if ( pin )
        pin->find_multiple({&sspc, &utf8, &als2, &opti}, {"sspc", "Utf8", "Als2", "opti"});
    if ( !sspc || !opti )
    {
        warning(aep_tr("Missing asset data"));
        return nullptr;
    }

    const Record size(*sspc);
    const Record options(*opti);
    Asset* asset = nullptr;
    if ( options.has(0, 4) && options.data.left(4) == "Soli" )
    {
        Solid* solid = folder.add<Solid>();
        // The record stores alpha first, at 10, then red, green and blue at 14, 18 and 22, while
        // setRgbF takes alpha last.
        solid->color.setRgbF(unit_component(options.f32(14)), unit_component(options.f32(18)),
                             unit_component(options.f32(22)), unit_component(options.f32(10)));
        // The name is a fixed field of up to 256 bytes, ended early by a NUL. A name that fills
        // the field has no NUL, so the whole field is used.
        const QByteArray field = options.data.mid(26, 256);
        const int nul = field.indexOf('\0');
        solid->name = QString::fromUtf8(nul == -1 ? field : field.left(nul));
        asset = solid;
    }
    else
    {
        const RiffChunk* alas = als2 ? als2->child("alas") : nullptr;
        if ( !alas )
        {
            warning(aep_tr("Missing asset data"));
            return nullptr;
        }
        // Malformed JSON gives an empty document and so an empty path. The asset is still added,
        // which keeps its id resolvable.
        const QJsonDocument json = QJsonDocument::fromJson(alas->data());
        const QString path = json.object().value(QLatin1String("fullpath")).toString();
        FileAsset* file = folder.add<FileAsset>();
        file->stored_path = path;
        file->path = QFileInfo(path);
        const QString name = to_string(utf8);
        // An explicit item name wins over the file name; to_string also returns empty for a
        // missing chunk, which leads to the same fallback.
        file->name = name.isEmpty() ? last_path_component(path) : name;
        asset = file;
    }

    asset->width = size.u16(32);
    asset->height = size.u16(36);
    asset->id = id;
    project.assets[id] = asset;
    return asset;
}

// Expects a value whose 1/256 fraction is already divided out: 30 units at a time scale of 1.5 are
// 20 frames. The negated test also catches NaN, so no division by zero takes place.
double AepParser::to_frames(double value, const Composition& composition) const
{
    if ( !(composition.time_scale > 0) )
        return 0;
    const double frames = value / composition.time_scale;
    return std::isfinite(frames) ? frames : 0;
}

// With a denominator the value is in seconds: 48 over 24 at 30 frames per second is 60 frames.
// With a zero denominator or no usable frame rate, the numerator counts as file time units: 5120 /
// 256 = 20, which at a time scale of 2 is 10 frames. Results that are not finite become 0.
double AepParser::record_frames(const Record& record, qint64 offset, const Composition& composition, bool is_signed) const
{
    // Only the numerator can be signed. The word 0xFFFFFFFF reads as -1 when signed and as
    // 4294967295 otherwise.
    const double numerator = is_signed ? double(record.s32(offset)) : double(record.u32(offset));
    const double denominator = record.u32(offset + 4);
    if ( denominator > 0 && composition.frame_rate > 0 )
    {
        const double frames = numerator / denominator * composition.frame_rate;
        return std::isfinite(frames) ? frames : 0;
    }
    return to_frames(numerator / time_fraction, composition);
}

void AepParser::parse_composition(const RiffChunk& chunk, Composition& composition)
{
    const RiffChunk* cdta = chunk.child("cdta");
    if ( !cdta )
    {
        warning(aep_tr("Missing composition data"));
        return;
    }

    const Record record(*cdta);
    composition.cdta_word_0 = record.u16(0);
    composition.cdta_word_2 = record.u16(2);
    // Both rates must be stored before the record_frames calls below. As a 16.16 number, the word
    // 0x001DF853 is 1964115 / 65536, about 29.97.
    composition.time_scale = record.u32(4) / time_fraction;
    composition.frame_rate = record.u32(156) / rate_fraction;
    if ( composition.time_scale > 0 )
    {
        composition.cdta_time_21 = record_frames(record, 20, composition);
        composition.in_time = record_frames(record, 28, composition);
        // The raw word is kept for comparison because the end marker is not a time and must not be
        // converted. Duration is read before out_time, which may take its value.
        const quint32 out = record.u32(36);
        composition.duration = record_frames(record, 44, composition);
        composition.out_time = out == out_is_duration ? composition.duration : record_frames(record, 36, composition);
    }
    else
    {
        // The time fields keep their defaults in this case, but the remaining settings and the
        // layers are still read.
        warning(aep_tr("Invalid time scale for composition %1").arg(composition.name));
    }
    composition.background_color = QColor(record.u8(52), record.u8(53), record.u8(54));
    const quint8 flags = record.u8(139);
    composition.cdta_bit_0 = bit(flags, 0);
    composition.cdta_bit_3 = bit(flags, 3);
    composition.cdta_bit_4 = bit(flags, 4);
    composition.cdta_bit_5 = bit(flags, 5);
    composition.cdta_bit_7 = bit(flags, 7);
    composition.width = record.u16(140);
    composition.height = record.u16(142);
    composition.cdta_dword_144 = record.u32(144);
    composition.cdta_dword_148 = record.u32(148);
    // Fields past the frame rate are absent from some versions' records.
    if ( record.has(174, 2) )
        composition.cdta_word_174 = record.u16(174);
    if ( record.has(176, 4) )
        composition.cdta_dword_176 = record.u32(176);
    if ( record.has(196, 4) )
        composition.cdta_dword_196 = record.u32(196);
    if ( record.has(200, 4) )
        composition.cdta_dword_200 = record.u32(200);

    // Runs after the settings are read, since the layers' times are converted with this
    // composition's rates. Layers keep their file order, and those that fail to parse are left out
    // of the lists.
    for ( const auto& child : chunk.children )
    {
        if ( *child == "Layr" )
        {
            if ( auto layer = parse_layer(*child, composition) )
                composition.layers.push_back(std::move(layer));
        }
        else if ( parse_extras && *child == "SecL" )
        {
            // There is a single slot here, so a layer that fails to parse leaves it empty, and a
            // second SecL chunk replaces the first.
            composition.secl_layer = parse_layer(*child, composition);
        }
        else if ( parse_extras && (*child == "CLay" || *child == "DLay" || *child == "SLay") )
        {
            if ( auto layer = parse_layer(*child, composition) )
                composition.extra_layers.push_back(std::move(layer));
        }
    }
}

// Returns null, after a warning, when the ldta record is missing. The composition must already
// have its time scale and frame rate.
std::unique_ptr<Layer> AepParser::parse_layer(const RiffChunk& chunk, Composition& composition)
{
    auto layer = std::make_unique<Layer>();
    const RiffChunk* ldta = nullptr;
    const RiffChunk* utf8 = nullptr;
    const RiffChunk* tdgp = nullptr;
    chunk.find_multiple({&ldta, &utf8, &tdgp}, {"ldta", "Utf8", "tdgp"});
    if ( !ldta )
    {
        warning(aep_tr("Missing layer data"));
        return nullptr;
    }
    layer->name = to_string(utf8);

    const Record record(*ldta);
    layer->id = record.u32(0);
    layer->ldta_word_4 = record.u16(4);
    // First half of the time stretch; its denominator lies much later in the record, at 110. A
    // pair of 200 and 100 gives a stretch of 2.
    const double numerator = record.u16(10);
    // The start may be negative, hence the signed read. In and out points are stored relative to
    // it, so it has to come first: a start of 10 and a stored in point of 5 give 15.
    layer->start_time = record_frames(record, 12, composition, true);
    layer->in_time = record_frames(record, 20, composition) + layer->start_time;
    layer->out_time = record_frames(record, 28, composition) + layer->start_time;
    // Three bytes form one 24-bit number, so the usable bit indexes are 0 to 23.
    const quint32 attributes = quint32(record.uint(37, 3));
    layer->attribute_bit_0 = bit(attributes, 0);
    layer->attribute_bit_2 = bit(attributes, 2);
    layer->attribute_bit_3 = bit(attributes, 3);
    layer->attribute_bit_5 = bit(attributes, 5);
    layer->attribute_bit_6 = bit(attributes, 6);
    layer->attribute_bit_7 = bit(attributes, 7);
    layer->auto_orient = bit(attributes, 8);
    layer->attribute_bit_9 = bit(attributes, 9);
    layer->attribute_bit_10 = bit(attributes, 10);
    layer->attribute_bit_11 = bit(attributes, 11);
    layer->null_layer = bit(attributes, 15);
    layer->guide = bit(attributes, 17);
    layer->attribute_bit_22 = bit(attributes, 22);
    layer->source_id = record.u32(40);
    layer->label_color = record.u8(61);
    layer->ldta_byte_107 = record.u8(107);
    const double denominator = record.u16(110);
    // A zero denominator is no stretch at all, not an infinite one.
    layer->time_stretch = denominator == 0 ? 1 : numerator / denominator;
    layer->layer_type = record.u8(131);
    layer->parent_id = record.u32(132);
    // Versions that write a shorter record leave the trailing reference out.
    if ( record.has(160, 4) )
        layer->ldta_dword_160 = record.u32(160);

    // Must follow the time fields, because load_keyframe adds this layer's start_time to each
    // keyframe.
    if ( tdgp )
        parse_property_group(*tdgp, layer->properties, {&composition, layer.get()});
    return layer;
}

// A definition lacking its tdmn or sspc chunk is skipped without a warning. One lacking only parT
// is kept, with no parameters added.
void AepParser::parse_effect_definitions(const RiffChunk& efdg, Project& project)
{
    for ( const RiffChunk* efdf : efdg.find_all("EfDf") )
    {
        const RiffChunk* tdmn = nullptr;
        const RiffChunk* sspc = nullptr;
        efdf->find_multiple({&tdmn, &sspc}, {"tdmn", "sspc"});
        if ( !tdmn || !sspc )
            continue;
        const QString match_name = Record(*tdmn).utf8_nul(0, tdmn->reader.length);
        EffectDefinition& effect = project.effects[match_name];
        effect.match_name = match_name;

        const RiffChunk* fnam = nullptr;
        const RiffChunk* part = nullptr;
        efdf->find_multiple({&fnam, &part}, {"fnam", "parT"});
        if ( fnam )
            effect.name = to_string(fnam->child("Utf8"));
        if ( !part )
            continue;
        // Names and records alternate in the list: a tdmn chunk sets the name, and the records
        // after it use that name until the next tdmn.
        QString parameter_name;
        for ( const auto& child : part->children )
        {
            if ( *child == "tdmn" )
            {
                parameter_name = Record(*child).utf8_nul(0, child->reader.length);
                continue;
            }
            EffectParameter& parameter = effect.parameter_map[parameter_name];
            parameter.match_name = parameter_name;
            // The list keeps file order and points into parameter_map, so the map's entries must
            // not move when more are inserted.
            effect.parameters.push_back(&parameter);
            parse_effect_parameter(parameter, Record(*child));
        }
    }
}

// The type byte selects how the bytes from 56 on are read. Each case gives both values the same
// kind, so a new type should set the two together.
void AepParser::parse_effect_parameter(EffectParameter& parameter, const Record& record) const
{
    constexpr qint64 payload = 56;
    parameter.type = record.u8(15);
    parameter.name = record.utf8_nul(16, 32);
    switch ( parameter.type )
    {
        case 0:
            parameter.primary_value = LayerSelection{};
            parameter.secondary_value = LayerSelection{};
            break;
        case 2:
        case 3:
            // Keeps the whole part of a 16.16 number: 0x00328000 gives 50, without the half.
            parameter.primary_value = double(record.u32(payload) >> 16);
            parameter.secondary_value = 0.0;
            break;
        case 4:
            parameter.primary_value = double(record.u32(payload));
            parameter.secondary_value = double(record.u8(payload + 4));
            break;
        case 5:
            // Alpha comes first in the payload but last in the QColor constructor. The second
            // colour has no alpha read for it and is opaque.
            parameter.primary_value = QColor(record.u8(payload + 1), record.u8(payload + 2), record.u8(payload + 3), record.u8(payload));
            parameter.secondary_value = QColor(record.u8(payload + 5), record.u8(payload + 6), record.u8(payload + 7));
            break;
        case 6:
            // Coordinates are stored in 1/128 steps, so 6400 becomes 50.
            parameter.primary_value = QPointF(record.u32(payload) / 128.0, record.u32(payload + 4) / 128.0);
            parameter.secondary_value = QPointF(0, 0);
            break;
        case 7:
            parameter.primary_value = double(record.u32(payload));
            parameter.secondary_value = double(record.u16(payload + 6));
            break;
        case 10:
            parameter.primary_value = record.f64(payload);
            parameter.secondary_value = 0.0;
            break;
        case 16:
            // Stored components are scaled by 512: 0.25 becomes 128.
            parameter.primary_value = QVector3D(float(record.f64(payload) * 512), float(record.f64(payload + 8) * 512),
                                                float(record.f64(payload + 16) * 512));
            parameter.secondary_value = QVector3D(0, 0, 0);
            break;
        default:
            parameter.primary_value = 0.0;
            parameter.secondary_value = 0.0;
            break;
    }
}

// Yields an empty string for a missing chunk, and also, with a warning, for a chunk that is not
// Utf8.
QString AepParser::to_string(const RiffChunk* chunk) const
{
    if ( !chunk )
        return {};
    const QByteArray data = chunk->data();
    // This exact text stands for no string. It is tested before the header so that it never causes
    // the encoding warning.
    if ( data == "-_0_/-" )
        return {};
    if ( chunk->header == "Utf8" )
        return QString::fromUtf8(data);
    warning(aep_tr("Unknown encoding for %1").arg(chunk->header.to_string()));
    return {};
}

} // namespace orvanth::io::aep
