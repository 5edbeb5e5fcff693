#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include "io/base.hpp"
#include "model/property/traits.hpp"

namespace orvanth::model {
class BaseProperty;
class Object;
} // namespace orvanth::model

namespace orvanth::io::orvanth {

/// The editor's own JSON document format: a generic walk over every object and
/// property of the document, keyed by class and property names.
class OrvanthFormat : public ImportExport
{
    Q_OBJECT

public:
    /// Layout version written by this class.
    static constexpr int format_version = 8;

    QString name() const override { return tr("Orvanth Animation"); }
    QString slug() const override { return QStringLiteral("orvanth"); }
    QStringList extensions() const override { return {QStringLiteral("rawr")}; }
    bool can_open() const override { return true; }
    bool can_save() const override { return true; }

    static QJsonDocument to_json(model::Document* document);
    static QJsonObject format_metadata();
    static QJsonObject to_json(model::Object* object);
    static QJsonValue to_json(model::BaseProperty* property);
    static QJsonValue to_json(const QVariant& value, model::PropertyTraits traits);
    static QJsonValue to_json(const QVariant& value);

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::orvanth
