#pragma once

#include "model/io_options.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::gui {

/// The editor's own format, which keeps everything a document holds.
io::ImportExport* native_format();

/**
 * Whether a plain Save may write the document back to the file named in `options`
 * without asking. Only a file of the native format can: other formats keep less than
 * the document holds (an opened SVG or Lottie file rewritten by Save would silently
 * lose what was not imported), and a document with no file has nowhere to go.
 */
bool saves_in_place(const io::Options& options, bool has_file);

/// The options a Save As of a document opened as `options` starts from: the native
/// format, and the same name with the native extension.
io::Options native_save_options(const io::Options& options);

} // namespace orvanth::gui
