#pragma once

// Formats and documents the window's units are tested with.

#include <memory>

#include <QFile>
#include <QIODevice>

#include "io/base.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::test {

/// A format whose name, abilities and save outcome a test chooses.
class ScriptedFormat : public io::ImportExport
{
public:
    ScriptedFormat(QString slug, bool opens, bool saves) : slug_(std::move(slug)), opens(opens), saves(saves) {}

    QString name() const override { return slug_; }
    QString slug() const override { return slug_; }
    QStringList extensions() const override { return {slug_}; }
    bool can_open() const override { return opens; }
    bool can_save() const override { return saves; }

    /// Written by every save.
    QByteArray bytes = "saved";
    /// What a save returns after writing the bytes.
    bool succeeds = true;
    int saves_run = 0;
    QVariantMap last_settings;
    QString last_filename;

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition*,
                 const QVariantMap& options) override
    {
        ++saves_run;
        last_settings = options;
        last_filename = filename;
        device.write(bytes);
        if ( !succeeds )
            error(QStringLiteral("the test format failed"));
        return succeeds;
    }

private:
    QString slug_;
    bool opens;
    bool saves;
};

/// A document with one 512 by 512 composition.
struct TestDocument
{
    TestDocument() : document(std::make_unique<model::Document>())
    {
        composition = document->assets()->add_comp_no_undo();
    }

    /// Leaves an undoable change, so the document has unsaved changes.
    void modify()
    {
        composition->width.set_undoable(QVariant(composition->width.get() + 1));
    }

    std::unique_ptr<model::Document> document;
    model::Composition* composition = nullptr;
};

/// Writes a native file holding one composition @p width wide; false when it could not.
inline bool write_native_file(const QString& path, int width)
{
    model::Document document;
    auto composition = document.assets()->add_comp_no_undo();
    composition->width.set(width);
    io::orvanth::OrvanthFormat format;
    QFile file(path);
    return format.save(file, path, composition, {});
}

/// The width of the first composition of a native file, -1 when it cannot be read.
inline int native_file_width(const QString& path)
{
    model::Document document;
    io::orvanth::OrvanthFormat format;
    QFile file(path);
    if ( !format.open(file, path, &document, {}) || document.assets()->compositions->values.empty() )
        return -1;
    return document.assets()->compositions->values[0]->width.get();
}

} // namespace orvanth::test
