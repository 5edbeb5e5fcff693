#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "io/aep/cos.hpp"
#include "io/aep/project.hpp"
#include "io/aep/record.hpp"
#include "io/aep/riff.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::aep {

/// Reads a project's chunk tree into the project model.
class AepParser
{
public:
    struct PropertyContext
    {
        Composition* composition = nullptr;
        Layer* layer = nullptr;
    };

    explicit AepParser(ImportExport* format, bool parse_extras = false)
        : parse_extras(parse_extras), format(format)
    {}

    /// Throws AepError when the root is not a project; reader errors pass through.
    std::unique_ptr<Project> parse(const RiffChunk& root);

    QString to_string(const RiffChunk* chunk) const;
    TextDocument parse_text_document(const CosValue& document) const;
    static QColor cos_color(const CosValue& value);

    std::unordered_map<quint32, const RiffChunk*> composition_chunks;
    bool parse_extras;
    ImportExport* format;

private:
    void warning(const QString& text) const;

    void parse_folder(const RiffChunk& chunk, Folder& folder, Project& project);
    void parse_effect_definitions(const RiffChunk& efdg, Project& project);
    void parse_effect_parameter(EffectParameter& parameter, const Record& record) const;
    FolderItem* parse_asset(quint32 id, const RiffChunk* pin, Folder& folder, Project& project);
    void parse_composition(const RiffChunk& chunk, Composition& composition);
    std::unique_ptr<Layer> parse_layer(const RiffChunk& chunk, Composition& composition);
    /// Frames of a time value, or nothing usable when the scale is not.
    double to_frames(double value, const Composition& composition) const;
    /**
     * Frames of the time at @p offset of a settings record: a number of seconds as a
     * numerator and the denominator after it. Records without the denominator count in
     * the composition's time scale.
     */
    double record_frames(const Record& record, qint64 offset, const Composition& composition, bool is_signed = false) const;

    void parse_property_group(const RiffChunk& chunk, PropertyGroup& group, const PropertyContext& context);
    std::unique_ptr<PropertyBase> parse_property(const RiffChunk& chunk, const PropertyContext& context);
    std::unique_ptr<Property> parse_animated_property(const RiffChunk* chunk, const PropertyContext& context,
                                                      std::vector<PropertyValue> values);
    void parse_animated_property(Property& property, const RiffChunk* chunk, const PropertyContext& context,
                                 std::vector<PropertyValue> values);
    template<class T>
    std::unique_ptr<Property> parse_animated_with_values(
        const RiffChunk& chunk, const PropertyContext& context, const char* list_name, const char* item_name,
        T (AepParser::*item_reader)(const RiffChunk&) const);
    BezierData parse_bezier(const RiffChunk& chunk) const;
    Gradient parse_gradient(const RiffChunk& chunk) const;
    QVector3D parse_orientation(const RiffChunk& chunk) const;
    Marker parse_marker(const RiffChunk& chunk) const;
    std::unique_ptr<PropertyBase> parse_animated_text(const RiffChunk& chunk, const PropertyContext& context);

    /// One record per keyframe, or none (with a warning) when the list is unusable.
    std::vector<Record> list_values(const RiffChunk& list) const;
    Keyframe load_keyframe(int index, const Record& record, const Property& property,
                           const PropertyContext& context, const std::vector<PropertyValue>& values) const;
    /// Bytes a keyframe record of this property needs.
    static qint64 keyframe_record_size(const Property& property);
    static PropertyValue property_value(int index, const std::vector<double>& numbers,
                                        const std::vector<PropertyValue>& values, PropertyType type);
};

} // namespace orvanth::io::aep
