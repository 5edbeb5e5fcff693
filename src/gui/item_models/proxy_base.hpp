#pragma once

#include <QIdentityProxyModel>
#include <vector>

namespace orvanth::gui::item_models {

/**
 * Base of the proxies that show part of a document model with the source's rows.
 * Row and data notifications of the source reach the views only for the parts the
 * proxy shows: a row announced under a parent the proxy does not show would name
 * rows that do not exist here, and views and Qt's model checks reject those.
 */
class ProxyBase : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex parent(const QModelIndex& index) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

protected:
    enum class Change
    {
        Insert,
        Remove,
        Move,
    };

    /// Rows of the proxy that a change of source rows touches.
    struct Rows
    {
        QModelIndex parent;
        int first = 0;
        int last = 0;
    };

    /// Whether the children of @p source_parent are rows of this proxy.
    virtual bool shows_children(const QModelIndex& source_parent) const = 0;
    /// Whether the source index @p source is a row of this proxy.
    virtual bool shows(const QModelIndex& source) const;
    /// The proxy rows that a @p change of source rows @p first to @p last under
    /// @p source_parent touches; false when this proxy does not show them.
    virtual bool shown_rows(Change change, const QModelIndex& source_parent, int first, int last, Rows& rows) const;

private:
    void about_to_insert(const QModelIndex& parent, int first, int last);
    void about_to_remove(const QModelIndex& parent, int first, int last);
    void about_to_move(const QModelIndex& from, int first, int last, const QModelIndex& to, int row);
    void moved();
    void forward_data(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles);
    void connect_source(QAbstractItemModel* source);
    void disconnect_source(QAbstractItemModel* source);

    /// How each source change being announced shows here, so that its end matches.
    /// A stack of them: a view may change the source again while it hears of a change,
    /// and the inner change ends before the outer one.
    enum class Pending
    {
        None,
        Insert,
        Remove,
        Move,
    };
    std::vector<Pending> inserting;
    std::vector<Pending> removing;
    std::vector<Pending> moving;
};

} // namespace orvanth::gui::item_models
