/*
 * Breaks a value tree, depth first, into the bracket, key and scalar calls that a derived sink
 * implements. By default plain_string() goes through string() to scalar(), so a sink overrides the
 * text calls just to save work.
 */
#include "io/lottie/json_sink.hpp"

#include <QCborArray>
#include <QCborMap>

namespace orvanth::io::lottie {

JsonSink::~JsonSink() = default;

void JsonSink::string(const QString& text)
{
    scalar(QCborValue(text));
}

void JsonSink::plain_string(std::string_view text)
{
    string(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void JsonSink::value(const QCborValue& value)
{
    switch ( value.type() )
    {
        case QCborValue::Array:
        {
            begin_array();
            const QCborArray array = value.toArray();
            for ( const QCborValue& element : array )
                this->value(element);
            end_array();
            break;
        }
        case QCborValue::Map:
        {
            begin_object();
            const QCborMap map = value.toMap();
            for ( auto it = map.cbegin(); it != map.cend(); ++it )
            {
                // Keys are names; anything else has no JSON form and is written as an empty name.
                const QCborValue name = it.key();
                key(name.isString() ? name.toString() : QString());
                this->value(it.value());
            }
            end_object();
            break;
        }
        case QCborValue::Tag:
            // Another tag, or a placeholder while no callback is set, goes to scalar() unchanged.
            if ( deferred && value.tag() == deferred_tag )
            {
                // The callback must write exactly one value: within a map the key is already out
                // and waits for it.
                deferred(value.taggedValue().toInteger(), *this);
                break;
            }
            scalar(value);
            break;
        default:
            scalar(value);
            break;
    }
}

} // namespace orvanth::io::lottie
