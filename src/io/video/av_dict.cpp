/*
 * Wraps FFmpeg's option dictionaries behind typed setters and a deep copy, with failures to set or
 * copy thrown as Error. Everything goes through a pointer to the dictionary pointer, since FFmpeg
 * allocates the dictionary at the first entry and clears the pointer when it is emptied.
 */
#include "io/video/av_dict.hpp"
#include "io/video/av_library.hpp"

#include <QCoreApplication>

extern "C" {
#include <libavutil/dict.h>
}

#include "io/video/av_error.hpp"

namespace orvanth::av {

namespace {

void check_set(int result, const QByteArray& key)
{
    if ( result < 0 )
        throw Error(QCoreApplication::translate("av", "Could not set dict key `%1`: %2")
                        .arg(QString::fromUtf8(key), err2str(result)));
}

} // namespace

void DictWrapper::Item::set(const char* value)
{
    check_set(lib().av_dict_set(dict_, key_.constData(), value, 0), key_);
}

void DictWrapper::Item::set(long long value)
{
    check_set(lib().av_dict_set_int(dict_, key_.constData(), value, 0), key_);
}

// The UTF-8 bytes live only until the call ends, which is enough: without special flags FFmpeg
// stores its own copy.
void DictWrapper::Item::set(const QString& value)
{
    set(value.toUtf8().constData());
}

// The text belongs to the dictionary and may be gone once the key is set again.
const char* DictWrapper::get(const char* key) const
{
    AVDictionaryEntry* entry = lib().av_dict_get(*dict_, key, nullptr, 0);
    return entry ? entry->value : nullptr;
}

int DictWrapper::count() const
{
    return lib().av_dict_count(*dict_);
}

// The base must point at this object's own member; a default copy would share the other's.
Dict::Dict(const Dict& other)
    : DictWrapper(&owned_)
{
    int result = lib().av_dict_copy(&owned_, other.owned_, 0);
    if ( result < 0 )
        throw Error(QCoreApplication::translate("av", "Could not copy dict: %1").arg(err2str(result)));
}

Dict::~Dict()
{
    lib().av_dict_free(&owned_);
}

} // namespace orvanth::av
