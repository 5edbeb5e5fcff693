#pragma once

#include <vector>

#include <QCborValue>
#include <QString>
#include <QVariant>

namespace orvanth::io::lottie::detail {

/**
 * The members of one JSON object, in the order they were first set, as a QCborMap keeps
 * them: a later value for a key replaces the earlier one in its place.
 *
 * Values may be kept as the Lottie-side QVariant they are converted from, to be written
 * straight to a sink: building and walking a QCborMap for each of a drawing's shapes
 * cost more than writing the file.
 */
class ObjectMembers
{
public:
    enum Kind
    {
        /// `cbor` as it stands.
        Cbor,
        /// `value` in its Lottie form.
        Value,
        /// `value` as a property without keyframes: {"a": 0, "k": value}.
        Static,
    };

    struct Member
    {
        QString key;
        Kind kind;
        QCborValue cbor;
        QVariant value;
    };

    /// Room for the members of most objects, taken at once instead of as they come.
    ObjectMembers() { list.reserve(16); }

    void set(const QString& key, QCborValue value);
    void set_value(const QString& key, QVariant value);
    void set_static(const QString& key, QVariant value);
    void remove(QStringView key);

    const std::vector<Member>& members() const { return list; }

private:
    Member& slot(const QString& key);
    void assign(const QString& key, Kind kind, QCborValue&& cbor, QVariant&& value);

    std::vector<Member> list;
};

} // namespace orvanth::io::lottie::detail
