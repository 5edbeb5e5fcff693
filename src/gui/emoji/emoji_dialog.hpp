#pragma once

#include <memory>

#include <QDialog>
#include <QDir>
#include <QFont>
#include <QString>

#include "emoji/emoji_set.hpp"

namespace orvanth::emoji {

/// "Select Emoji": every emoji of the built-in table in a grid, group after group,
/// as text in an emoji font or as images of an installed set; a click picks one.
///
/// The grid fills one subgroup per timer tick, so the dialog shows and scrolls at once.
class EmojiDialog : public QDialog
{
    Q_OBJECT

public:
    enum DisplayMode
    {
        Text = 0,
        Image = 1,
    };

    explicit EmojiDialog(QWidget* parent = nullptr);
    ~EmojiDialog() override;

    /// Builds the headings and group buttons, lays out the first subgroup and starts
    /// filling the rest; called once, after the image settings.
    void load_emoji(DisplayMode mode);
    /// Shows the images of @p set at @p size, which the set must declare.
    void from_emoji_set(const EmojiSet& set, int size);

    const QFont& emoji_font() const;
    void set_emoji_font(const QFont& font);
    const QDir& image_path() const;
    void set_image_path(const QDir& path);
    const QString& image_suffix() const;
    void set_image_suffix(const QString& suffix);
    const EmojiSetSlugFormat& image_slug_format() const;
    void set_image_slug_format(const EmojiSetSlugFormat& format);

    QString current_unicode() const;
    QString current_slug() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::emoji
