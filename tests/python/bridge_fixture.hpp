/*
 * Defines the QObject classes that the bridge tests bind to Python and call from scripts. Fixture
 * offers properties of many value types and methods that sit on either side of the bridge's
 * limits, such as argument count, argument storage and supported types. Node, Derived and Other
 * supply object pointers that fit a Node parameter exactly, fit by inheritance, or do not fit. The
 * data members are public, so a test can write a value on one side and check it on the other.
 */
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QUuid>
#include <QVariant>
#include <QVector2D>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::test {

// The object type that Fixture's pointer property and methods take.
class Node : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int weight MEMBER weight)

public:
    using QObject::QObject;
    int weight = 0;
};

/// A subclass no Python class is bound to.
class Derived : public Node
{
    Q_OBJECT

public:
    using Node::Node;
};

// Has only QObject in common with Node, so it must be refused wherever a Node is wanted.
class Other : public QObject
{
    Q_OBJECT
};

/// One member of every kind the bridge meets.
class Fixture : public QObject
{
    Q_OBJECT

    Q_CLASSINFO("p_int", "property int")
    Q_CLASSINFO("p_point", "property animated QPointF")

    Q_PROPERTY(bool p_bool MEMBER p_bool)
    Q_PROPERTY(int p_int MEMBER p_int)
    Q_PROPERTY(double p_double MEMBER p_double)
    Q_PROPERTY(float p_float MEMBER p_float)
    Q_PROPERTY(uint p_uint MEMBER p_uint)
    Q_PROPERTY(long p_long MEMBER p_long)
    Q_PROPERTY(qlonglong p_longlong MEMBER p_longlong)
    Q_PROPERTY(short p_short MEMBER p_short)
    Q_PROPERTY(ulong p_ulong MEMBER p_ulong)
    Q_PROPERTY(qulonglong p_ulonglong MEMBER p_ulonglong)
    Q_PROPERTY(ushort p_ushort MEMBER p_ushort)
    Q_PROPERTY(QString p_string MEMBER p_string)
    Q_PROPERTY(QColor p_color MEMBER p_color)
    Q_PROPERTY(QUuid p_uuid MEMBER p_uuid)
    Q_PROPERTY(QObject* p_object MEMBER p_object)
    Q_PROPERTY(QVariantList p_list MEMBER p_list)
    Q_PROPERTY(QVariant p_variant MEMBER p_variant)
    Q_PROPERTY(QStringList p_strings MEMBER p_strings)
    Q_PROPERTY(QVariantMap p_map MEMBER p_map)
    Q_PROPERTY(QVariantHash p_hash MEMBER p_hash)
    Q_PROPERTY(QPointF p_point MEMBER p_point)
    Q_PROPERTY(QSizeF p_size MEMBER p_size)
    Q_PROPERTY(QSize p_int_size MEMBER p_int_size)
    Q_PROPERTY(QVector2D p_vector MEMBER p_vector)
    Q_PROPERTY(QRectF p_rect MEMBER p_rect)
    Q_PROPERTY(QByteArray p_bytes MEMBER p_bytes)
    Q_PROPERTY(QDateTime p_datetime MEMBER p_datetime)
    Q_PROPERTY(QDate p_date MEMBER p_date)
    Q_PROPERTY(QTime p_time MEMBER p_time)
    Q_PROPERTY(QImage p_image MEMBER p_image)
    Q_PROPERTY(orvanth::math::bezier::Bezier p_bezier MEMBER p_bezier)

    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(int hidden MEMBER hidden SCRIPTABLE false)
    Q_PROPERTY(int read_only READ read_only)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(orvanth::test::Node* node MEMBER node)
    // A method of the same name as a property cannot join the property in Python.
    Q_PROPERTY(int clash READ clash)

public:
    // Large does not fit in a byte: cut to eight bits, 300 would come out as 44.
    enum Kind
    {
        Small = 1,
        Large = 300,
    };
    // Puts the enumerators' names into the meta-object, where the binding can find them.
    Q_ENUM(Kind)

    using QObject::QObject;

    int read_only() const { return 7; }
    // Serves both as the property's READ function and as a method, which sets up the name
    // conflict.
    Q_INVOKABLE int clash() const { return 9; }

    // Nine parameters are still accepted and ten are not. A lost argument shows in the sum, which
    // is 45 for 1 to 9.
    Q_INVOKABLE int m9(int a, int b, int c, int d, int e, int f, int g, int h, int i)
    {
        return a + b + c + d + e + f + g + h + i;
    }
    Q_INVOKABLE void m10(int, int, int, int, int, int, int, int, int, int) {}

    // Each overload names itself in its result, so a test sees which one was picked.
    Q_INVOKABLE QString over(int value) { return QStringLiteral("int %1").arg(value); }
    Q_INVOKABLE QString over(const QString& value) { return QStringLiteral("string ") + value; }
    // moc records the default as a second, shorter method. The result shows both values: (1) gives
    // 105 and (1, 2) gives 102.
    Q_INVOKABLE int with_default(int a, int b = 5) { return a * 100 + b; }
    Q_INVOKABLE int kind_val(Kind kind) { return int(kind) + 1; }
    Q_INVOKABLE Kind kind_return() { return Large; }
    Q_INVOKABLE QString node_name(Node* node) { return node ? node->objectName() : QStringLiteral("null"); }
    // moc records a type as it is spelled, so this parameter and the one of node_name() have
    // different type names for the same class.
    Q_INVOKABLE QString qualified_node_name(orvanth::test::Node* node) { return node->objectName(); }
    Q_INVOKABLE Node* child() { return child_node; }
    // Four rectangles just fit into the bridge's argument storage and five do not. With double
    // coordinates each takes 32 bytes, so four take 128.
    Q_INVOKABLE void rects4(QRectF a, QRectF, QRectF, QRectF d) { last_rect = a.united(d); }
    Q_INVOKABLE void rects5(QRectF, QRectF, QRectF, QRectF, QRectF) {}
    // The result needs storage too: with three arguments that makes four rectangles and fits, with
    // four it makes five and does not.
    Q_INVOKABLE QRectF rect_return3(QRectF a, QRectF, QRectF) { return a; }
    Q_INVOKABLE QRectF rect_return4(QRectF a, QRectF, QRectF, QRectF) { return a; }
    // QPoint has no Python form. The declared type shows this at registration, so the method is
    // left out; point_variant() hides the same type until it is called.
    Q_INVOKABLE QPoint point_return() { return {1, 2}; }
    Q_INVOKABLE orvanth::math::bezier::Bezier bezier_return(int nodes) { return bezier_variant(nodes).value<math::bezier::Bezier>(); }
    Q_INVOKABLE int bezier_points(const orvanth::math::bezier::Bezier& bezier) { return bezier.size(); }
    Q_INVOKABLE void take_font(QFont) {}
    // Copies of a QString share their data, so kept would go bad if the bridge passed text that
    // borrows Python's memory.
    Q_INVOKABLE void keep_string(const QString& text) { kept = text; }
    Q_INVOKABLE QString type_of(const QVariant& value) { return QString::fromUtf8(value.metaType().name()); }
    Q_INVOKABLE QVariant variant_back(const QVariant& value) { return value; }
    Q_INVOKABLE QVariant point_variant() { return QPoint(1, 2); }
    Q_INVOKABLE QVariant point_list_variant() { return QVariantList{QPoint(1, 2)}; }
    // The variant is valid and holds a QDate, but that date is not, so the conversion is entered
    // and has to fail there.
    Q_INVOKABLE QVariant invalid_date() { return QDate(); }
    Q_INVOKABLE QVariant gradient_stops()
    {
        return QVariant::fromValue(QList<std::pair<double, QColor>>{{0.5, QColor(255, 0, 0)}});
    }
    Q_INVOKABLE QVariant colour_list() { return QVariant::fromValue(QList<QColor>{QColor(255, 0, 0), QColor(0, 0, 255, 128)}); }
    // The variant holds a Kind, not an int, so the bridge meets the enumeration's own type.
    Q_INVOKABLE QVariant kind_variant() { return QVariant::fromValue(Large); }
    // The points are (0,0), (1,1) and so on; a count of zero or less gives an empty curve.
    Q_INVOKABLE QVariant bezier_variant(int nodes)
    {
        math::bezier::Bezier bezier;
        for ( int i = 0; i < nodes; i++ )
            bezier.add_point(QPointF(i, i));
        return QVariant::fromValue(bezier);
    }
    // -1 means that no curve arrived, which keeps it apart from the 0 of an empty one.
    Q_INVOKABLE int bezier_size(const QVariant& value)
    {
        return value.canConvert<math::bezier::Bezier>() ? value.value<math::bezier::Bezier>().size() : -1;
    }

    bool p_bool = false;
    int p_int = 0;
    double p_double = 0;
    float p_float = 0;
    uint p_uint = 0;
    long p_long = 0;
    qlonglong p_longlong = 0;
    short p_short = 0;
    ulong p_ulong = 0;
    qulonglong p_ulonglong = 0;
    ushort p_ushort = 0;
    QString p_string;
    QColor p_color;
    QUuid p_uuid;
    QObject* p_object = nullptr;
    QVariantList p_list;
    QVariant p_variant;
    QStringList p_strings;
    QVariantMap p_map;
    QVariantHash p_hash;
    QPointF p_point;
    QSizeF p_size;
    QSize p_int_size;
    QVector2D p_vector;
    QRectF p_rect;
    QByteArray p_bytes;
    QDateTime p_datetime;
    QDate p_date;
    QTime p_time;
    QImage p_image;
    math::bezier::Bezier p_bezier;

    QFont font;
    int hidden = 0;
    Kind kind = Small;
    // Written from Python through the property, while child_node below is set in C++ and handed
    // out by child(). Neither pointer owns its object.
    Node* node = nullptr;
    Node* child_node = nullptr;
    QRectF last_rect;
    QString kept;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void private_slot() {}
};

} // namespace orvanth::test
