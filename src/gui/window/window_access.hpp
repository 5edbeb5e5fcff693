#pragma once

#include <QString>

class QWidget;

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * The window as its document-road units (saving, backups, previews, frame export,
 * sticker validation, the host link) see it. Each unit's host interface adds what only
 * it needs; the base is virtual so that one object of the window can serve them all.
 */
class WindowAccess
{
public:
    virtual ~WindowAccess() = default;
    /// The open document; null only while none is set up.
    virtual model::Document* document() = 0;
    /// The composition shown on the canvas: what saves, previews and frames write.
    virtual model::Composition* composition() = 0;
    /// Parent of the dialogs a unit shows.
    virtual QWidget* dialog_parent() = 0;
    /// Shows @p text in the window's message bar under @p title and logs it as a warning.
    virtual void warning(const QString& title, const QString& text) = 0;
};

} // namespace orvanth::gui
