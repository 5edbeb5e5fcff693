#pragma once

#include <memory>

#include "model/text/custom_font_database.hpp"

namespace orvanth::model {

/**
 * A handle that keeps one installed font alive; never empty (an invalid handle
 * holds a fresh record with index -1). Copies share the record.
 */
class CustomFont
{
public:
    using Data = CustomFontDatabase::CustomFontData;

    CustomFont();
    explicit CustomFont(std::shared_ptr<Data> data);
    /// The same as CustomFontDatabase::get_font.
    explicit CustomFont(int database_index);
    CustomFont(const CustomFont& other);
    CustomFont(CustomFont&& other) noexcept;
    /// Letting go of the old font runs the same uninstall check as destruction.
    CustomFont& operator=(const CustomFont& other);
    CustomFont& operator=(CustomFont&& other) noexcept;
    ~CustomFont();

    bool is_valid() const;
    int database_index() const;
    QString family() const;
    QString style_name() const;
    const QRawFont& raw_font() const;
    QByteArray data() const;

    /// The font at @p size points, with this font's family and style name.
    QFont font(int size) const;

    const QString& source_url() const;
    const QString& css_url() const;
    /// Seen by every handle of this font.
    void set_source_url(const QString& url);
    void set_css_url(const QString& url);

private:
    /// Drops this handle's reference and uninstalls the font if nothing else holds it.
    void release();

    std::shared_ptr<Data> d;
};

} // namespace orvanth::model
