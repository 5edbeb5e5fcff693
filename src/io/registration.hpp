#pragma once

namespace orvanth::io {

/// Registers the built-in formats, once, in their fixed order.
///
/// Called explicitly by the program and the tests rather than left to static
/// registrars: a static library drops object files nothing refers to, and with
/// them any registrar they hold.
void register_builtin_formats();

/// Registers the formats offered only with the debug command-line option (the Lottie HTML preview), once.
void register_debug_formats();

} // namespace orvanth::io
