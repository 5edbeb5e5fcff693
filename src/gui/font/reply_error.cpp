/*
 * Picks the text for a failed reply; an absent reason phrase converts to an empty string, which
 * selects Qt's own error string.
 */
#include "gui/font/reply_error.hpp"

#include <QNetworkReply>

namespace orvanth::gui::font {

QString reply_error_text(const QNetworkReply* reply)
{
    QString message = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if ( message.isEmpty() )
        message = reply->errorString();
    return message;
}

} // namespace orvanth::gui::font
