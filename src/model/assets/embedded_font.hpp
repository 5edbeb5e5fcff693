#pragma once

#include "model/assets/asset.hpp"
#include "model/text/custom_font.hpp"

namespace orvanth::model {

/// A font whose bytes live in the document; it stays installed while the asset exists.
class EmbeddedFont : public Asset
{
    Q_OBJECT
    ORVANTH_OBJECT(EmbeddedFont)

    ORVANTH_PROPERTY(QByteArray, data, QByteArray(), &EmbeddedFont::on_data_changed)
    ORVANTH_PROPERTY(QString, source_url, QString())
    ORVANTH_PROPERTY(QString, css_url, QString())

    Q_PROPERTY(QString family READ family)
    Q_PROPERTY(QString style_name READ style_name)
    Q_PROPERTY(int database_index READ database_index)

public:
    explicit EmbeddedFont(Document* document);
    EmbeddedFont(Document* document, CustomFont font);

    QString family() const { return custom_font.family(); }
    QString style_name() const { return custom_font.style_name(); }
    int database_index() const { return custom_font.database_index(); }

    QString object_name() const override;
    QString type_name_human() const override;
    QIcon instance_icon() const override;
    bool remove_if_unused(bool clean_up) override;

    /// Invalid until "data" holds a usable font.
    CustomFont custom_font;

private:
    void on_data_changed();
};

} // namespace orvanth::model
