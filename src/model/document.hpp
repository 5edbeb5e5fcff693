#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include "model/animation/frame_time.hpp"
#include "model/io_options.hpp"

namespace orvanth::model {

class Assets;
class CompGraph;
class DocumentNode;
class Object;
class VisualNode;

/// An external resource an importer found, loaded after the import.
struct PendingAsset
{
    int id = -1;
    QUrl url;
    QByteArray data;
    QString name;
    bool loaded = false;
};

/// Root of one open file: assets, undo stack, current time, metadata and unique names.
class Document : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString filename READ filename)
    Q_PROPERTY(double current_time READ current_time WRITE set_current_time NOTIFY current_time_changed)
    Q_PROPERTY(bool record_to_keyframe READ record_to_keyframe WRITE set_record_to_keyframe NOTIFY record_to_keyframe_changed)
    Q_PROPERTY(orvanth::model::Object* assets READ assets_obj)
    Q_PROPERTY(QVariantMap metadata READ metadata WRITE set_metadata)

public:
    struct DocumentInfo
    {
        QString author;
        QString description;
        QStringList keywords;
    };

    explicit Document(const QString& filename = {});
    ~Document() override;

    QString filename() const;
    QUuid uuid() const;

    QVariantMap& metadata() const;
    void set_metadata(const QVariantMap& metadata);
    DocumentInfo& info();

    QUndoStack& undo_stack();
    /// Pushes on the undo stack, which runs the command at once and owns it.
    void push_command(QUndoCommand* command);

    const io::Options& io_options() const;
    void set_io_options(const io::Options& options);

    FrameTime current_time() const;
    void set_current_time(FrameTime time);
    /**
     * Whether set_current_time() is moving the animated properties. Every property still
     * reports each change of its own at once; what many of them share, the extent of a
     * common ancestor and graphics_invalidated(), is told once at the end.
     */
    bool changing_time() const;
    /// Emits graphics_invalidated() now, or once at the end of a change of time.
    void invalidate_graphics();
    /// Keeps @p node's bounding_rect_changed() for the end of the change of time, once
    /// however often it is asked for; false, keeping nothing, when the time is not changing.
    bool hold_extent_change(VisualNode* node);
    /// Keeps @p call for the end of the change of time, before the held extents are told,
    /// skipped should @p receiver be deleted by then; a second call for a receiver already
    /// held in this change is dropped. False, keeping nothing, when the time is not changing.
    bool call_after_time_change(QObject* receiver, std::function<void()> call);

    bool record_to_keyframe() const;
    void set_record_to_keyframe(bool record);

    Assets* assets() const;
    Object* assets_obj() const;
    CompGraph& comp_graph();

    void increase_node_name(const QString& name);
    void decrease_node_name(const QString& name);

    void stretch_time(double multiplier);

    int add_pending_asset(const QString& name, const QByteArray& data);
    int add_pending_asset(const QString& name, const QUrl& url);
    int add_pending_asset(const PendingAsset& asset);
    void mark_asset_loaded(int id);
    std::vector<PendingAsset> pending_assets() const;
    void clear_pending_assets();

    Q_INVOKABLE orvanth::model::DocumentNode* find_by_uuid(const QUuid& n) const;
    Q_INVOKABLE orvanth::model::DocumentNode* find_by_name(const QString& name) const;
    Q_INVOKABLE QVariantList find_by_type_name(const QString& type_name) const;
    Q_INVOKABLE bool undo();
    Q_INVOKABLE bool redo();
    Q_INVOKABLE QString get_best_name(orvanth::model::DocumentNode* node, const QString& suggestion = {}) const;
    Q_INVOKABLE void set_best_name(orvanth::model::DocumentNode* node, const QString& suggestion = {}) const;

Q_SIGNALS:
    void filename_changed(const QString& n);
    void current_time_changed(orvanth::model::FrameTime t);
    void record_to_keyframe_changed(bool r);
    void graphics_invalidated();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::model
