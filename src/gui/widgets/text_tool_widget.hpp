#pragma once

#include <memory>

#include <QFont>

#include "gui/widgets/shape_tool_widget.hpp"

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/// The text tool's options: the shape options plus the font of new texts.
class TextToolWidget : public ShapeToolWidget
{
    Q_OBJECT

public:
    /// Largest point size the panel offers or passes on: larger sizes only overflow
    /// the layout and the renderers' integer coordinates.
    static constexpr double max_font_size = 4096;

    explicit TextToolWidget(QWidget* parent = nullptr);
    ~TextToolWidget() override;

    QFont font() const;
    /// Shows @p font in the controls, then emits font_changed.
    void set_font(const QFont& font);
    void set_preview_text(const QString& text);
    void set_document(model::Document* document);

Q_SIGNALS:
    void font_changed(const QFont& font);
    void custom_font_selected(int database_index);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
