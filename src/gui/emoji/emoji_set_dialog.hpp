#pragma once

#include <memory>

#include <QDialog>
#include <QString>

class QIODevice;

namespace orvanth::emoji {

/// Lists the emoji sets of "emoji/sets.json" with previews and their installation
/// state, downloads and installs them, and picks one emoji's SVG image of an
/// installed set for insertion.
class EmojiSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EmojiSetDialog(QWidget* parent = nullptr);
    ~EmojiSetDialog() override;

    /// The SVG file of the emoji chosen by "Add Emoji...", empty when none was.
    const QString& selected_svg() const;

public Q_SLOTS:
    void reload_sets();
    void download_selected();
    void set_selected(int row);
    void view_website();
    void add_emoji();

protected:
    void changeEvent(QEvent* event) override;

private:
    void show_preview(QIODevice* source, int row, int index);
    void set_download_status(int row, const char* icon_name, const QString& text);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::emoji
