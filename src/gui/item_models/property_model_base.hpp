#pragma once

#include <functional>
#include <memory>

#include "gui/item_models/document_model_base.hpp"

namespace orvanth::model {
class BaseProperty;
class Object;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

/// A tree of objects and their properties kept in step with the document. Each row has
/// a 64-bit id (its indexes' internal id), which restarts at 1 on every reset; what rows
/// an object has below it is up to the subclass.
class PropertyModelBase : public DocumentModelBase
{
    Q_OBJECT

public:
    /// What a row stands for: an object, or a property of an object.
    struct Item
    {
        model::Object* object = nullptr;
        model::BaseProperty* property = nullptr;
    };

    /// Roles past Qt::UserRole: the range of a float and the property's flags.
    enum Role
    {
        MinValueRole = Qt::UserRole + 1,
        MaxValueRole = Qt::UserRole + 2,
        FlagsRole = Qt::UserRole + 3,
    };

    class Private;

    ~PropertyModelBase() override;

    void set_document(model::Document* document);
    void clear_document();
    model::Document* document() const override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    model::DocumentNode* node(const QModelIndex& index) const override;
    model::VisualNode* visual_node(const QModelIndex& index) const override;
    QModelIndex node_index(model::DocumentNode* node) const override;
    bool lies_within(const QModelIndex& index, quintptr ancestor_id) const override;
    QModelIndex object_index(model::Object* object) const;
    Item item(const QModelIndex& index) const;
    QModelIndex index_by_id(quint64 id, int column = 0) const;

    /// Whether the views over this model show the rows under @p parent (an index of this model).
    using RowsShown = std::function<bool(const QModelIndex& parent)>;
    /**
     * Values a change of time moves under rows that @p shown says are not shown are not told:
     * playback moves thousands of them a frame, and a view reads them afresh when it opens
     * the row. Asked once for each run of changed values under one parent; until it is set,
     * every value is told.
     */
    void set_rows_shown(RowsShown shown);

public Q_SLOTS:
    void property_changed(const orvanth::model::BaseProperty* prop, const QVariant& value);
    void on_delete_object();

protected:
    explicit PropertyModelBase(std::unique_ptr<Private> d);

    virtual void on_document_reset() = 0;

    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::item_models
