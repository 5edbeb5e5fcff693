/*
 * Implements io::ImportExport with behaviour that a test can steer: the slug doubles as file
 * extension and as part of the name, and two constructor flags decide whether the format can open
 * files and whether saving succeeds. Opening builds a composition and hands it to the document;
 * saving ignores the composition it is given.
 */
#pragma once

// A tiny importer and exporter for driving the headless runner: the input file
// holds "first last" frames, and the export writes a fixed text.

#include <QTextStream>

#include "io/base.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::test {

class RangeFormat : public io::ImportExport
{
public:
    explicit RangeFormat(QString slug, bool save_works = true, bool opens = true)
        : slug_(std::move(slug)), save_works(save_works), opens(opens) {}

    QString name() const override { return "Range " + slug_; }
    QString slug() const override { return slug_; }
    QStringList extensions() const override { return {slug_}; }
    bool can_open() const override { return opens; }
    bool can_save() const override { return true; }

protected:
    bool on_open(QIODevice& device, const QString&, model::Document* document, const QVariantMap&) override
    {
        QStringList words = QString::fromUtf8(device.readAll()).split(' ', Qt::SkipEmptyParts);
        // Any count but two takes this path and still reports success, an empty file included.
        if ( words.size() != 2 )
            return true; // a document without composition
        auto composition = std::make_unique<model::Composition>(document);
        composition->width.set(8);
        composition->height.set(8);
        composition->animation->last_frame.set(words[1].toFloat());
        composition->animation->first_frame.set(words[0].toFloat());
        // Ownership moves to the document here, so the local pointer is null afterwards.
        document->assets()->compositions->values.insert(std::move(composition));
        warning("read " + words.join(' '));
        return true;
    }

    bool on_save(QIODevice& device, const QString&, model::Composition*, const QVariantMap&) override
    {
        // The bytes go out before the outcome is decided, so a failing save has already written to
        // the device.
        device.write("exported");
        if ( !save_works )
            error("cannot");
        return save_works;
    }

private:
    QString slug_;
    bool save_works;
    bool opens;
};

} // namespace orvanth::test
