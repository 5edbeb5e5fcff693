#pragma once

#include <QByteArray>
#include <QString>

struct AVDictionary;

namespace orvanth::av {

/// A view of a variable holding an FFmpeg option dictionary.
class DictWrapper
{
public:
    /// One key of the dictionary; setting replaces any value it had.
    class Item
    {
    public:
        Item(AVDictionary** dict, QByteArray key) : dict_(dict), key_(std::move(key)) {}

        void set(const char* value);
        void set(long long value);
        void set(const QString& value);

        Item& operator=(const char* value)
        {
            set(value);
            return *this;
        }
        Item& operator=(long long value)
        {
            set(value);
            return *this;
        }
        Item& operator=(const QString& value)
        {
            set(value);
            return *this;
        }

    private:
        AVDictionary** dict_;
        QByteArray key_;
    };

    explicit DictWrapper(AVDictionary** dict) : dict_(dict) {}

    Item operator[](const QByteArray& key) { return Item(dict_, key); }
    Item operator[](const QString& key) { return Item(dict_, key.toUtf8()); }
    Item operator[](const char* key) { return Item(dict_, QByteArray(key)); }

    /// The value stored under @p key; null when there is none.
    const char* get(const char* key) const;
    int count() const;

    AVDictionary** dict() const { return dict_; }

protected:
    AVDictionary** dict_;
};

/// An option dictionary of its own, copied deeply.
class Dict : public DictWrapper
{
public:
    Dict() : DictWrapper(&owned_) {}
    Dict(const Dict& other);
    Dict& operator=(const Dict& other) = delete;
    ~Dict();

private:
    AVDictionary* owned_ = nullptr;
};

} // namespace orvanth::av
