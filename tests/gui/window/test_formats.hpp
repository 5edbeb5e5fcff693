#pragma once

// Formats and documents the window's units are tested with.

#include <memory>

#include <QIODevice>

#include "io/base.hpp"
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

} // namespace orvanth::test
