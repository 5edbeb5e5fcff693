#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QDir>
#include <QPointF>

#include "io/aep/project.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::model {
class Bitmap;
class Composition;
class Document;
class Layer;
class NamedColor;
} // namespace orvanth::model

namespace orvanth::io::aep {

/// Fills a fresh document from a parsed project.
class AepLoader
{
public:
    AepLoader(model::Document* document, const Project* project, QDir asset_path, ImportExport* io);
    ~AepLoader();

    void load_project();

private:
    struct ColorInfo
    {
        model::NamedColor* asset = nullptr;
        const Solid* solid = nullptr;
    };

    struct CompData
    {
        struct PendingLayer
        {
            model::Layer* layer;
            quint32 parent_id;
        };

        model::Composition* comp = nullptr;
        const Composition* source = nullptr;
        std::unordered_map<quint32, model::Layer*> layers;
        std::vector<PendingLayer> pending;

        void resolve();
    };

    model::Composition* get_comp(quint32 id);
    void load_asset(const FolderItem* item);
    void load_comp(const Composition& composition);
    void load_layer(const Layer& layer, CompData& data);
    void asset_layer(model::Layer* layer, const Layer& source, CompData& data);
    void shape_layer(model::Layer* layer, const Layer& source, CompData& data);
    void text_layer(model::Layer* layer, const Layer& source, CompData& data);
    void load_masks(model::Layer* layer, const Layer& source);
    QString find_asset_file(const FileAsset& asset) const;
    /// Groups the compositions that show one another into cycles.
    void find_precomp_cycles();
    /// Whether composition @p from shows @p to, directly or through others, for a
    /// layer of @p to that shows @p from.
    bool reaches(quint32 from, quint32 to) const;

    void warning(const QString& text) const;
    void info(const QString& text) const;

    model::Document* document;
    const Project* project;
    QDir asset_path;
    ImportExport* io;
    std::unordered_map<quint32, ColorInfo> colors;
    std::unordered_map<quint32, model::Composition*> comps;
    std::unordered_map<quint32, model::Bitmap*> images;
    std::unordered_map<quint32, QPointF> asset_size;
    /// Which compositions each composition's layers show.
    std::unordered_map<quint32, std::unordered_set<quint32>> precomp_edges;
    /// The cycle each composition belongs to (a composition alone is a cycle of its own).
    std::unordered_map<quint32, int> precomp_component;
};

} // namespace orvanth::io::aep
