#pragma once

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui::font {

class FontLoader;

/**
 * Loads the fonts an opened document carries itself (bytes, data: URLs and the
 * style sheets that name them) through a loader of its own, and adds the fonts
 * found as font assets in one "Download fonts" step, marking their records loaded.
 *
 * Nothing is fetched from the network or read from disk: those records wait until
 * the user asks for them. The loader deletes itself later, once it has finished,
 * as it may report the end from inside its own calls.
 * With @p undoable false and an empty undo stack, opening leaves no undo step.
 */
FontLoader* load_embedded_fonts(model::Document* document, bool undoable);

/// Whether @p document has fonts of its own that load_embedded_fonts() has yet to load.
bool carries_fonts(const model::Document* document);

} // namespace orvanth::gui::font
