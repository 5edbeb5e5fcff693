#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QVariantList>

#include "model/document_node.hpp"
#include "model/property/base_property.hpp"
#include "model/property/property_callback.hpp"

namespace orvanth::model {

/// Untyped base of the properties through which a node owns an ordered list of children.
class ObjectListPropertyBase : public BaseProperty
{
    Q_GADGET

public:
    ObjectListPropertyBase(Object* object, const QString& name)
        : BaseProperty(object, name, {PropertyTraits::Object, PropertyTraits::List | PropertyTraits::Visual})
    {}

    /// Appends a clone of every object in the list; the elements already there stay.
    bool set_value(const QVariant& value) override;
    bool valid_value(const QVariant& value) const override;

    virtual DocumentNode* insert_clone(Object* object, int index = -1) = 0;
    virtual std::vector<DocumentNode*> valid_reference_values(bool allow_null) const = 0;
    virtual bool is_valid_reference_value(DocumentNode* node, bool allow_null) const = 0;

protected:
    virtual void on_insert(int /*index*/) {}
    /// @p removed has already left the list.
    virtual void on_remove(DocumentNode* /*removed*/, int /*index*/) {}
    virtual void on_move(int /*from*/, int /*to*/) {}
};

namespace detail {

template<class T>
class ObjectListProperty : public ObjectListPropertyBase
{
public:
    using value_type = T;
    using iterator = typename std::vector<std::unique_ptr<T>>::const_iterator;

    ObjectListProperty(
        Object* object, const QString& name,
        PropertyCallback<void, T*, int> after_insert = {},
        PropertyCallback<void, T*, int> after_remove = {},
        PropertyCallback<void, int> before_insert = {},
        PropertyCallback<void, int> before_remove = {},
        PropertyCallback<void, int, int> before_move = {},
        PropertyCallback<void, T*, int, int> after_move = {}
    )
        : ObjectListPropertyBase(object, name),
          hooks_(shared_hooks(Hooks{std::move(after_insert), std::move(after_remove), std::move(before_insert),
                                    std::move(before_remove), std::move(before_move), std::move(after_move)}))
    {}

    ~ObjectListProperty() override
    {
        destroy_elements();
    }

    int size() const { return int(objects.size()); }
    bool empty() const { return objects.empty(); }
    /// The element at @p index; null when out of range.
    T* operator[](int index) const
    {
        return index >= 0 && index < size() ? objects[index].get() : nullptr;
    }
    iterator begin() const { return objects.begin(); }
    iterator end() const { return objects.end(); }

    /// The index of @p element, or -1. Signals of every element ask for their own position,
    /// so a scan each time made a frame change of a long list quadratic: the positions are
    /// kept in a map rebuilt once after each change of the list.
    int position_of(const DocumentNode* element) const
    {
        if ( !element )
            return -1;
        Views& made = views();
        if ( !made.positions_valid )
        {
            made.positions.clear();
            made.positions.reserve(objects.size());
            for ( int i = 0; i < size(); i++ )
                made.positions.emplace(objects[i].get(), i);
            made.positions_valid = true;
        }
        auto found = made.positions.find(element);
        return found == made.positions.end() ? -1 : found->second;
    }

    T* insert(std::unique_ptr<T> element, int index = -1)
    {
        if ( index < 0 || index >= size() )
            index = size();
        if ( hooks_ && hooks_->before_insert )
            hooks_->before_insert(object(), index);
        T* raw = element.get();
        objects.insert(objects.begin() + index, std::move(element));
        if ( views_ )
        {
            // Appending keeps every other position: the map only gains the new element
            // (importers append one asset and look it up at once, thousands of times).
            if ( views_->positions_valid && index == size() - 1 )
                views_->positions.emplace(raw, index);
            else
                views_->positions_valid = false;
            if ( views_->reported_valid )
                views_->reported.insert(index, QVariant::fromValue(static_cast<Object*>(raw)));
        }
        raw->set_time(object()->time());
        raw->added_to_list(qobject_cast<DocumentNode*>(object()));
        on_insert(index);
        if ( hooks_ && hooks_->after_insert )
            hooks_->after_insert(object(), raw, index);
        value_changed();
        return raw;
    }

    std::unique_ptr<T> remove(int index)
    {
        if ( index < 0 || index >= size() )
            return {};
        if ( hooks_ && hooks_->before_remove )
            hooks_->before_remove(object(), index);
        std::unique_ptr<T> element = std::move(objects[index]);
        objects.erase(objects.begin() + index);
        if ( views_ )
        {
            if ( views_->positions_valid && index == size() )
                views_->positions.erase(element.get());
            else
                views_->positions_valid = false;
            if ( views_->reported_valid )
                views_->reported.removeAt(index);
        }
        element->removed_from_list();
        on_remove(element.get(), index);
        if ( hooks_ && hooks_->after_remove )
            hooks_->after_remove(object(), element.get(), index);
        value_changed();
        return element;
    }

    void move(int from, int to)
    {
        const int count = size();
        if ( to >= count )
            to = count - 1;
        if ( from < 0 || from >= count || to < 0 || from == to )
            return;
        if ( hooks_ && hooks_->before_move )
            hooks_->before_move(object(), from, to);
        std::unique_ptr<T> element = std::move(objects[from]);
        objects.erase(objects.begin() + from);
        objects.insert(objects.begin() + to, std::move(element));
        if ( views_ )
        {
            views_->positions_valid = false;
            if ( views_->reported_valid )
                views_->reported.move(from, to);
        }
        on_move(from, to);
        if ( hooks_ && hooks_->after_move )
            hooks_->after_move(object(), objects[to].get(), from, to);
        value_changed();
    }

    DocumentNode* insert_clone(Object* source, int index = -1) override
    {
        if ( !source )
            return nullptr;
        std::unique_ptr<Object> clone = source->clone();
        T* typed = qobject_cast<T*>(clone.get());
        if ( !typed )
            return nullptr;
        clone.release();
        return insert(std::unique_ptr<T>(typed), index);
    }

    std::vector<DocumentNode*> valid_reference_values(bool allow_null) const override
    {
        std::vector<DocumentNode*> values;
        values.reserve(objects.size() + 1);
        if ( allow_null )
            values.push_back(nullptr);
        for ( const auto& element : objects )
            values.push_back(element.get());
        return values;
    }

    bool is_valid_reference_value(DocumentNode* node, bool allow_null) const override
    {
        if ( !node )
            return allow_null;
        return position_of(node) != -1;
    }

    QVariant value() const override
    {
        Views& made = views();
        if ( !made.reported_valid )
        {
            made.reported.reserve(size());
            for ( const auto& element : objects )
                made.reported.push_back(QVariant::fromValue(static_cast<Object*>(element.get())));
            made.reported_valid = true;
        }
        return made.reported;
    }

    void set_time(FrameTime time) override
    {
        for ( const auto& element : objects )
            element->set_time(time);
    }

    void stretch_time(double multiplier) override
    {
        for ( const auto& element : objects )
            element->stretch_time(multiplier);
    }

    void transfer(Document* document) override
    {
        for ( const auto& element : objects )
            element->transfer(document);
    }

protected:
    /// Elements go from the last to the first, without hooks or reports.
    void destroy_elements()
    {
        views_.reset();
        while ( !objects.empty() )
            objects.pop_back();
    }

private:
    struct Hooks
    {
        PropertyCallback<void, T*, int> after_insert;
        PropertyCallback<void, T*, int> after_remove;
        PropertyCallback<void, int> before_insert;
        PropertyCallback<void, int> before_remove;
        PropertyCallback<void, int, int> before_move;
        PropertyCallback<void, T*, int, int> after_move;

        explicit operator bool() const
        {
            return bool(after_insert) || bool(after_remove) || bool(before_insert) || bool(before_remove) ||
                   bool(before_move) || bool(after_move);
        }
        bool operator==(const Hooks& other) const
        {
            return after_insert == other.after_insert && after_remove == other.after_remove &&
                   before_insert == other.before_insert && before_remove == other.before_remove &&
                   before_move == other.before_move && after_move == other.after_move;
        }
    };

    /// What the list is asked for by index or as variants, made on the first such question.
    struct Views
    {
        /**
         * The elements as variants, made when first asked for and then kept in step with
         * `objects`: rebuilding it for every change made a watched list quadratic to build,
         * and the lists of a drawing being read, which nobody watches yet, need none at all.
         */
        QVariantList reported;
        std::unordered_map<const DocumentNode*, int> positions;
        bool positions_valid = false;
        bool reported_valid = false;
    };

    Views& views() const
    {
        if ( !views_ )
            views_ = std::make_unique<Views>();
        return *views_;
    }

    std::vector<std::unique_ptr<T>> objects;
    mutable std::unique_ptr<Views> views_;
    /// Shared by the lists bound to the same callbacks; null without callbacks.
    const Hooks* hooks_;
};

} // namespace detail

/// The list property owners declare; shape lists specialise it.
template<class T>
class ObjectListProperty : public detail::ObjectListProperty<T>
{
public:
    using detail::ObjectListProperty<T>::ObjectListProperty;
};

} // namespace orvanth::model

/// Declares an object-list member with its read-only meta property and class info.
#define ORVANTH_PROPERTY_LIST(type, name, ...)                                       \
public:                                                                             \
    QVariantList get_##name() const { return name.value().toList(); }               \
private:                                                                            \
    Q_PROPERTY(QVariantList name READ get_##name)                                   \
    Q_CLASSINFO(#name, "property list " #type)                                      \
public:                                                                             \
    ::orvanth::model::ObjectListProperty<type> name{this, QStringLiteral(#name), __VA_ARGS__};
