#pragma once

#include <QJsonDocument>

#include "io/base.hpp"

namespace orvanth::io::rive {

/// Rive animation files: read into one composition per artboard, and written back.
class RiveFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Rive Animation"); }
    QString slug() const override { return QStringLiteral("rive"); }
    QStringList extensions() const override { return {QStringLiteral("riv")}; }
    bool can_open() const override { return true; }
    bool can_save() const override { return true; }

    /// A dump of Rive bytes for inspection; null when they are no readable file of version 7.
    QJsonDocument to_json(const QByteArray& data);

    /// Writes every bitmap and every composition of @p document; false when the device refused bytes.
    static bool write_document(QIODevice& device, model::Document* document, ImportExport* format);

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::rive
