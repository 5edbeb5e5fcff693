/*
 * Calls a Qt meta-object method with arguments from Python, choosing among its overloads.
 * invoke_method() keeps the overloads whose parameter count matches and has convert_arguments()
 * try each in turn; the first that takes every value goes to call(). There Qt receives pointers
 * into the converted variants, and the return value is cast back to Python. A candidate that
 * refuses only moves the search on, and the first conversion error is kept to be raised if none
 * fits.
 */
#include <exception>
#include <vector>

#include "app/scripting/python/qvariant_caster.hpp"
#include "app/scripting/python/register_method.hpp"
#include "app/scripting/python/register_property.hpp"

namespace py = pybind11;

namespace app::scripting::python {

namespace {

/// The values of one call live in this many bytes, the return value first.
constexpr int argument_budget = 128;
// invoke_method() checks the tuple against this limit before call() fills its fixed-size arrays.
constexpr int max_arguments = 9;

int return_conversion(const QMetaMethod& method)
{
    // Void is kept as a result of its own, apart from the 0 that marks a type without a
    // conversion.
    int id = method.returnType();
    if ( id == QMetaType::Void )
        return QMetaType::Void;
    return conversion_meta_type(id);
}

int conversion_size(int conversion)
{
    return conversion == QMetaType::Void ? 0 : int(QMetaType(conversion).sizeOf());
}

/// Why a candidate method did not take the arguments.
struct Refusal
{
    // The first conversion error met over all candidates; later ones do not replace it.
    std::exception_ptr error;
    // Set when a parameter's type has no conversion at all, whatever value was passed.
    bool unconvertible_parameter = false;
};

/// Converts the arguments for `candidate`; empty result and a refusal when it cannot take them.
bool convert_arguments(const QMetaMethod& candidate, const py::args& args, std::vector<QVariant>& values,
                       Refusal& refusal)
{
    // The vector is shared between candidates, and one that failed midway may have left values in
    // it.
    values.clear();
    int used = conversion_size(return_conversion(candidate));
    for ( int i = 0; i < int(args.size()); i++ )
    {
        int id = candidate.parameterType(i);
        int conversion = conversion_meta_type(id);
        if ( conversion == 0 )
        {
            refusal.unconvertible_parameter = true;
            return false;
        }

        used += conversion_size(conversion);
        // The total includes the return value. With nothing returned, five values of 24 bytes make
        // 120 and pass; a sixth makes 144 and throws. This lies outside the try block below, so it
        // ends the whole call instead of moving on to the next overload.
        if ( used > argument_budget )
            throw py::type_error("Cannot allocate argument");

        QVariant value;
        try
        {
            if ( !load_as_meta_type(conversion, args[i], value) )
                throw py::type_error(std::string("Invalid value for argument ") + std::to_string(i + 1) + " of " +
                                     candidate.methodSignature().toStdString());
        }
        catch ( ... )
        {
            // Also catches errors thrown by the conversion itself, so a value that fails for this
            // overload can still suit another.
            if ( !refusal.error )
                refusal.error = std::current_exception();
            return false;
        }

        if ( conversion == QMetaType::QObjectStar && id >= QMetaType::User )
        {
            // An object goes only where its class, or one of its bases, is declared.
            QObject* object = value.value<QObject*>();
            const QMetaObject* declared = QMetaType(id).metaObject();
            // A null object passes for any class. A mismatch records nothing in the refusal, so on
            // its own it ends in the general "Invalid method invocation".
            if ( object && declared && !object->metaObject()->inherits(declared) )
                return false;
        }
        values.push_back(std::move(value));
    }
    return true;
}

// Expects values to hold one converted entry per parameter, in order, as convert_arguments()
// leaves them.
py::object call(const QMetaMethod& candidate, QObject* self, std::vector<QVariant>& values)
{
    // Each value sits in its own variant, aligned for its type; the names are those the
    // method declares, which is what the meta-object system checks.
    QByteArray types[max_arguments];
    QGenericArgument arguments[max_arguments + 1];
    for ( std::size_t i = 0; i < values.size(); i++ )
    {
        // A QVariant parameter takes the variant itself, any other the value inside it.
        void* data = candidate.parameterType(int(i)) == QMetaType::QVariant ? &values[i] : values[i].data();
        // QGenericArgument keeps only the pointer, so the name's bytes must stay in this array
        // until the invocation is over.
        types[i] = candidate.parameterTypeName(int(i));
        arguments[i] = QGenericArgument(types[i].constData(), data);
    }

    int returns = return_conversion(candidate);
    QVariant result;
    QGenericReturnArgument return_argument;
    if ( returns != QMetaType::Void )
    {
        if ( conversion_size(returns) > argument_budget )
            throw py::type_error("Cannot allocate return value");
        if ( returns == QMetaType::QVariant )
            return_argument = QGenericReturnArgument(candidate.typeName(), &result);
        else
        {
            // A default-made value of the declared type gives Qt storage to write the result into.
            result = QVariant(QMetaType(candidate.returnType()));
            return_argument = QGenericReturnArgument(candidate.typeName(), result.data());
        }
    }

    // A direct connection runs the method on this thread before invoke() returns, so the result
    // can be read straight after. Unused entries are empty arguments, which end the list.
    bool ok = candidate.invoke(self, Qt::DirectConnection, return_argument,
        arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
        arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    if ( !ok )
        throw py::value_error("Invalid method invocation");

    if ( returns == QMetaType::Void )
        return py::none();

    QVariant typed;
    // A declared type that is merely converted as an int or a QObject pointer is first turned into
    // that plain type for cast_result().
    if ( returns == QMetaType::Int && candidate.returnType() != QMetaType::Int )
        typed = QVariant(result.value<int>());
    else if ( returns == QMetaType::QObjectStar )
        typed = QVariant::fromValue(result.value<QObject*>());
    else
        typed = result;
    return cast_result(typed);
}

bool is_candidate(const QMetaMethod& method, const QByteArray& name)
{
    // Signals, constructors and non-public methods cannot be picked as overloads.
    return method.access() == QMetaMethod::Public &&
           (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot) &&
           method.name() == name;
}

} // namespace

std::vector<QMetaMethod> method_overloads(const QMetaMethod& method)
{
    // The given method stays first, even if is_candidate() would refuse it; invoke_method() takes
    // the class to check and its error text from that entry.
    std::vector<QMetaMethod> overloads{method};
    const QMetaObject* meta = method.enclosingMetaObject();
    QByteArray name = method.name();
    // Covers inherited methods too. Qt lists a method with default arguments once per shorter
    // form, so f(int, int = 0) appears with two parameters and with one.
    for ( int i = 0; meta && i < meta->methodCount(); i++ )
    {
        QMetaMethod other = meta->method(i);
        if ( other != method && is_candidate(other, name) )
            overloads.push_back(other);
    }
    return overloads;
}

py::object invoke_method(const std::vector<QMetaMethod>& overloads, QObject* self, const py::args& args)
{
    Py_ssize_t count = PyTuple_Size(args.ptr());
    if ( count < 0 )
        throw py::error_already_set();
    if ( count > max_arguments )
        throw py::value_error("Invalid argument count");

    // The list must not be empty, which method_overloads() ensures.
    const QMetaMethod& method = overloads.front();
    check_self(self, method.enclosingMetaObject());

    std::vector<const QMetaMethod*> candidates;
    for ( const QMetaMethod& overload : overloads )
    {
        if ( overload.parameterCount() == count )
            candidates.push_back(&overload);
    }

    if ( candidates.empty() )
    {
        // Judged by the first method: if it takes 2, passing 3 gives "Invalid argument" and
        // passing 1 gives the other text.
        if ( count > method.parameterCount() )
            throw py::value_error("Invalid argument");
        throw py::value_error("Invalid method invocation");
    }

    Refusal refusal;
    std::vector<QVariant> values;
    for ( const QMetaMethod* candidate : candidates )
    {
        // The first fit wins, not the closest, so the order of the overloads matters.
        if ( convert_arguments(*candidate, args, values, refusal) )
            return call(*candidate, self, values);
    }

    // A recorded error comes first, since it names the argument and the signature or carries the
    // converter's own message.
    if ( refusal.error )
        std::rethrow_exception(refusal.error);
    if ( refusal.unconvertible_parameter )
        throw py::value_error("Invalid argument");
    throw py::value_error("Invalid method invocation");
}

} // namespace app::scripting::python
