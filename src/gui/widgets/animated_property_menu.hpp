#pragma once

#include <memory>

#include <QMenu>

namespace orvanth::model {
class AnimatableBase;
} // namespace orvanth::model

namespace orvanth::gui {

class SelectionManager;

/// The context menu of one animated property: add, remove or paste the keyframe at the
/// property's time, clear its animation, or end it on the value it starts with. Every
/// change is an undo step of the property's document.
class AnimatedPropertyMenu : public QMenu
{
    Q_OBJECT

public:
    explicit AnimatedPropertyMenu(QWidget* parent = nullptr);
    ~AnimatedPropertyMenu() override;

    void set_property(model::AnimatableBase* property);
    model::AnimatableBase* property() const;
    void set_controller(SelectionManager* controller);
    void refresh_actions();
    bool can_paste() const;

public Q_SLOTS:
    void paste_keyframe();
    void loop_keyframes();
    void follow_path();
    void remove_all_keyframes();
    void add_keyframe();
    void remove_keyframe();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
