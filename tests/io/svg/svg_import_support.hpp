#pragma once

#include <QBuffer>
#include <QStringList>

#include <memory>
#include <vector>

#include "io/svg/svg_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "support/model_nodes.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::test {

/// A document read from SVG text, with what the format reported.
struct ImportedSvg
{
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    QStringList warnings;
    QStringList errors;
    bool ok = false;

    model::Composition* composition() const { return document->assets()->compositions->values[0]; }

    /// The root layer every import creates.
    model::Group* root() const { return static_cast<model::Group*>(composition()->shapes[0]); }

    /// The shape group made for the n-th child of @p parent.
    template<class T = model::Group>
    T* child(model::Group* parent, int index) const
    {
        return qobject_cast<T*>(parent->shapes[index]);
    }
};

inline std::unique_ptr<ImportedSvg> import_svg(const QByteArray& data, const QVariantMap& options = {},
                                               const QString& filename = QStringLiteral("drawing.svg"))
{
    auto result = std::make_unique<ImportedSvg>();
    io::svg::SvgFormat format;
    QObject::connect(&format, &io::ImportExport::message, [&result](const QString& text, app::log::Severity severity) {
        (severity == app::log::Error ? result->errors : result->warnings).push_back(text);
    });
    QBuffer buffer;
    buffer.setData(data);
    result->ok = format.open(buffer, filename, result->document.get(), options);
    return result;
}

/// Every node of type T in @p svg's drawing, in tree order.
template<class T>
std::vector<T*> all_of(const ImportedSvg& svg)
{
    return nodes_of<T>(svg.composition());
}

/// SVG text with the namespaces the reader knows around @p body.
inline QByteArray svg_doc(const QByteArray& body, const QByteArray& root_attributes = "viewBox=\"0 0 100 100\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
           "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" " +
           root_attributes + ">" + body + "</svg>";
}

} // namespace orvanth::test
