#pragma once

#include "io/base.hpp"

namespace orvanth::io::aep {

class RiffChunk;

/// After Effects projects, binary form: import only.
class AepFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Adobe After Effects Project"); }
    QString slug() const override { return QStringLiteral("aep"); }
    QStringList extensions() const override { return {QStringLiteral("aep")}; }
    bool can_open() const override { return true; }
    bool can_save() const override { return false; }

    /// Parses the chunk tree and loads it into @p document; false after reporting an error.
    bool riff_to_document(const RiffChunk& root, model::Document* document, const QString& filename);

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    /// Runs @p import, turning what it throws into the format's error message.
    template<class Func>
    bool reporting_errors(Func&& import);
};

/// After Effects projects, XML form: the same chunks spelled as elements.
class AepxFormat : public AepFormat
{
    Q_OBJECT

public:
    QString name() const override { return tr("Adobe After Effects Project XML"); }
    QString slug() const override { return QStringLiteral("aepx"); }
    QStringList extensions() const override { return {QStringLiteral("aepx")}; }

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::aep
