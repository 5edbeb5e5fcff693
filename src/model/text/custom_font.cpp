/*
 * Implements a shared font handle whose last release uninstalls the font. Each handle shares a
 * record that the registry also references from its map. Destruction and assignment read the
 * index, drop their reference and only then call remove_reference, so the registry can tell
 * whether its own reference is the last. Index -1 marks a record that was never installed and
 * skips that call.
 */
#include "model/text/custom_font.hpp"

#include <utility>

namespace orvanth::model {

CustomFont::CustomFont()
    : d(std::make_shared<Data>())
{
}

// A null pointer gets a fresh record, so the getters can dereference d unchecked.
CustomFont::CustomFont(std::shared_ptr<Data> data)
    : d(data ? std::move(data) : std::make_shared<Data>())
{
}

CustomFont::CustomFont(int database_index)
    : CustomFont(CustomFontDatabase::instance().get_font(database_index))
{
}

CustomFont::CustomFont(const CustomFont& other) = default;

CustomFont::CustomFont(CustomFont&& other) noexcept
    : d(other.d)
{
    // The moved-from handle stays a valid, sharing handle: never empty.
}

CustomFont& CustomFont::operator=(const CustomFont& other)
{
    // Handles to the same record have nothing to release, self-assignment included.
    if ( d == other.d )
        return *this;
    // Taking the new record first keeps self-sharing safe; then the old one gets the check.
    std::shared_ptr<Data> old = std::exchange(d, other.d);
    const int old_index = old->database_index;
    old.reset();
    if ( old_index != -1 && CustomFontDatabase::alive() )
        CustomFontDatabase::instance().remove_reference(old_index);
    return *this;
}

CustomFont& CustomFont::operator=(CustomFont&& other) noexcept
{
    // Shares instead of stealing, so the source keeps its reference until it is itself destroyed
    // or reassigned.
    return *this = static_cast<const CustomFont&>(other);
}

CustomFont::~CustomFont()
{
    release();
}

void CustomFont::release()
{
    // Read before the reset, which leaves d null; only the destructor can therefore call this.
    const int index = d->database_index;
    d.reset();
    if ( index != -1 && CustomFontDatabase::alive() )
        CustomFontDatabase::instance().remove_reference(index);
}

bool CustomFont::is_valid() const
{
    return d->database_index != -1;
}

int CustomFont::database_index() const
{
    return d->database_index;
}

QString CustomFont::family() const
{
    return d->raw_font.familyName();
}

QString CustomFont::style_name() const
{
    return d->raw_font.styleName();
}

const QRawFont& CustomFont::raw_font() const
{
    return d->raw_font;
}

QByteArray CustomFont::data() const
{
    return d->data;
}

QFont CustomFont::font(int size) const
{
    QFont result(d->raw_font.familyName(), size, -1, false);
    result.setStyleName(d->raw_font.styleName());
    return result;
}

const QString& CustomFont::source_url() const
{
    return d->source_url;
}

const QString& CustomFont::css_url() const
{
    return d->css_url;
}

void CustomFont::set_source_url(const QString& url)
{
    d->source_url = url;
}

void CustomFont::set_css_url(const QString& url)
{
    d->css_url = url;
}

} // namespace orvanth::model
