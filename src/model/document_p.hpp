#pragma once

#include <array>
#include <cmath>
#include <map>

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/document.hpp"

namespace orvanth::model {

class Document::Private
{
public:
    explicit Private(Document* document) : assets(document) {}

    /// Splits "Layer 12" into ("Layer", 12); a name without a numeric suffix has number 0.
    static std::pair<QString, quint64> name_index(const QString& name);
    QString name_suggestion(const QString& base_name) const;
    int add_pending_asset(const QUrl& url, const QByteArray& data, const QString& name);
    /// Sets the time on every asset, telling what was held for the end once.
    void move_time(Document* document, FrameTime time);

    // Declaration order is destruction order reversed: the undo stack, and the
    // objects its commands hold, outlive the asset tree.
    QUndoStack undo_stack;
    mutable QVariantMap metadata;
    io::Options io_options;
    FrameTime current_time = 0;
    bool record_to_keyframe = false;
    Assets assets;
    CompGraph comp_graph;
    QHash<QString, quint64> node_names;
    std::map<int, PendingAsset> pending_assets;
    int next_pending_asset_id = 0;
    DocumentInfo info;
    QUuid uuid = QUuid::createUuid();
    /// Nesting depth of set_current_time(): a listener may move the time again.
    int time_changes = 0;
    bool graphics_held = false;
    struct HeldExtent
    {
        /// Null once the node is deleted: a node made later at the same address is another.
        QPointer<VisualNode> node;
        /// When it was first held; the nodes are told in that order, deepest first.
        int order = 0;
    };
    /// Nodes whose extent changed during the change of time, by address.
    QHash<const VisualNode*, HeldExtent> held_extents;
    int held_extent_order = 0;
    /// The last nodes held, looked at before the hash: the children of a node change one after
    /// the other, each holding the same few ancestors.
    std::array<QPointer<VisualNode>, 4> recently_held;
    std::size_t next_recently_held = 0;
    struct HeldCall
    {
        /// Compared first: most receivers asking are not deleted.
        const QObject* address = nullptr;
        QPointer<QObject> receiver;
        std::function<void()> call;
    };
    /// What call_after_time_change() kept, one per receiver, in the order first asked for.
    std::vector<HeldCall> held_calls;
    /// Where each receiver's call is in held_calls, by address.
    QHash<const QObject*, std::size_t> held_call_index;
    /// The calls run at the last end, cleared: kept so the next change does not allocate again.
    std::vector<HeldCall> spare_calls;
};

} // namespace orvanth::model
