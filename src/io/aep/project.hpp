#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QColor>
#include <QFileInfo>
#include <QString>

#include "io/aep/cos.hpp"
#include "io/aep/property.hpp"

namespace orvanth::io::aep {

/// Anything a project folder holds.
class FolderItem
{
public:
    enum Type
    {
        Composition = 0,
        Folder = 1,
        FileAsset = 2,
        Solid = 3,
    };

    FolderItem() = default;
    FolderItem(const FolderItem&) = delete;
    FolderItem& operator=(const FolderItem&) = delete;
    virtual ~FolderItem() = default;
    virtual Type type() const = 0;

    quint32 id = 0;
    QString name;
    int label_color = 0;
};

class Folder : public FolderItem
{
public:
    Type type() const override { return FolderItem::Folder; }

    template<class T>
    T* add()
    {
        auto item = std::make_unique<T>();
        T* raw = item.get();
        items.push_back(std::move(item));
        return raw;
    }

    std::vector<std::unique_ptr<FolderItem>> items;
};

class Asset : public FolderItem
{
public:
    int width = 0;
    int height = 0;
};

class Solid : public Asset
{
public:
    Type type() const override { return FolderItem::Solid; }

    QColor color;
};

/// The last component of a stored path, whichever separator the saving system used.
inline QString last_path_component(const QString& path)
{
    const int slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

class FileAsset : public Asset
{
public:
    Type type() const override { return FolderItem::FileAsset; }

    QFileInfo path;
    /// The path as the project stores it, with its own separators.
    QString stored_path;
};

struct Layer
{
    quint32 id = 0;
    int ldta_word_4 = 1;
    double start_time = 0;
    double time_stretch = 1;
    double in_time = 0;
    double out_time = 0;
    bool guide = false;
    bool attribute_bit_22 = false;
    bool auto_orient = false;
    bool attribute_bit_9 = false;
    bool attribute_bit_10 = false;
    bool attribute_bit_11 = false;
    bool null_layer = false;
    bool attribute_bit_0 = true;
    bool attribute_bit_2 = false;
    bool attribute_bit_3 = false;
    bool attribute_bit_5 = false;
    bool attribute_bit_6 = false;
    bool attribute_bit_7 = false;
    quint32 source_id = 0;
    int label_color = 0;
    QString name;
    int layer_type = 4;
    quint32 parent_id = 0;
    int ldta_byte_107 = 0;
    quint32 ldta_dword_160 = 0;
    PropertyGroup properties;
};

class Composition : public FolderItem
{
public:
    Type type() const override { return FolderItem::Composition; }

    std::vector<std::unique_ptr<Layer>> layers;
    quint16 cdta_word_0 = 0;
    quint16 cdta_word_2 = 0;
    /// File time units per frame: the divisor of every time of the composition.
    double time_scale = 0;
    double cdta_time_21 = 0;
    double in_time = 0;
    double out_time = 0;
    double duration = 0;
    QColor background_color;
    bool cdta_bit_0 = false;
    bool cdta_bit_3 = false;
    bool cdta_bit_4 = false;
    bool cdta_bit_5 = false;
    bool cdta_bit_7 = false;
    double width = 0;
    double height = 0;
    quint32 cdta_dword_144 = 1;
    quint32 cdta_dword_148 = 1;
    double frame_rate = 0;
    quint16 cdta_word_174 = 0;
    quint32 cdta_dword_176 = 0;
    quint32 cdta_dword_196 = 0;
    quint32 cdta_dword_200 = 0;
    std::unique_ptr<Layer> secl_layer;
    std::vector<std::unique_ptr<Layer>> extra_layers;
};

struct EffectParameter
{
    QString match_name;
    QString name;
    int type = 0;
    PropertyValue secondary_value;
    PropertyValue primary_value;
};

struct EffectDefinition
{
    QString match_name;
    QString name;
    /// In record order, pointing into the map; a name met twice is listed twice.
    std::vector<EffectParameter*> parameters;
    /// Node-based, so the pointers above stay valid as it grows.
    std::map<QString, EffectParameter> parameter_map;
};

/// One parsed project, in the units of the file.
struct Project
{
    std::unordered_map<quint32, FolderItem*> assets;
    Folder folder;
    std::vector<Composition*> compositions;
    std::unordered_map<QString, EffectDefinition, QStringStdHash> effects;
    FolderItem* active_item = nullptr;
};

} // namespace orvanth::io::aep
