#pragma once

#include <QString>

class QNetworkReply;

namespace orvanth::gui::font {

/// What went wrong with a failed reply, for the user: the server's reason phrase, or,
/// when no answer came (no network, an unknown host, a refused connection), the
/// network's own error text.
QString reply_error_text(const QNetworkReply* reply);

} // namespace orvanth::gui::font
