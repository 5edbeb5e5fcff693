#pragma once

#include <vector>

#include "model/property/base_property.hpp"
#include "model/property/lazy_vector.hpp"
#include "model/property/property_callback.hpp"

namespace orvanth::model {

class DocumentNode;

/**
 * Base of the properties that point at a document node owned elsewhere.
 *
 * Besides the target's user set (bookkeeping that detached assets keep on purpose),
 * each side remembers every node it is linked to, so that whichever of the two is
 * destroyed first unlinks itself from the other and nothing points at freed memory.
 */
class ReferencePropertyBase : public BaseProperty
{
    Q_GADGET

public:
    ReferencePropertyBase(Object* object, const QString& name,
                          PropertyCallback<std::vector<DocumentNode*>> list_targets = {},
                          PropertyCallback<bool, DocumentNode*> check_target = {});
    ~ReferencePropertyBase() override;

    void set_time(FrameTime) override {}
    void transfer(Document* document) override;
    bool valid_value(const QVariant& value) const override;

    virtual bool set_ref(DocumentNode* node) = 0;
    virtual DocumentNode* get_ref() const = 0;

    std::vector<DocumentNode*> valid_targets() const;
    bool is_valid_target(DocumentNode* node) const;

protected:
    /// Keeps the lifetime links in step with a change of target.
    void relink_target(DocumentNode* old_target, DocumentNode* new_target);
    /// Called when @p node is destroyed: forget it without reporting anything.
    virtual void forget_target(DocumentNode* node) = 0;

private:
    friend class DocumentNode;
    void link(DocumentNode* node);
    void unlink(DocumentNode* node);

    struct Hooks
    {
        PropertyCallback<std::vector<DocumentNode*>> list_targets;
        PropertyCallback<bool, DocumentNode*> check_target;

        explicit operator bool() const { return bool(list_targets) || bool(check_target); }
        bool operator==(const Hooks& other) const
        {
            return list_targets == other.list_targets && check_target == other.check_target;
        }
    };

    /// Shared by the references bound to the same callbacks; null without callbacks.
    const Hooks* hooks_;
    /// Every node that holds this property as a user or as one pointing at it: mostly one
    /// or none, and none takes no room.
    detail::LazyVector<DocumentNode*> linked;
};

} // namespace orvanth::model
