#pragma once

#include <QDomElement>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

#include "app/log/message_callback.hpp"
#include "io/animated_properties.hpp"
#include "model/animation/animated_property.hpp"
#include "model/property/property.hpp"

namespace orvanth::io::svg::detail {

/// Reads SMIL animation elements (animate, animateMotion, animateTransform) into keyframes.
class AnimateParser
{
public:
    /// The animated attributes of one element.
    class AnimatedProperties : public io::detail::AnimatedProperties
    {
    public:
        /// Static attributes read as number lists; an absent one takes SVG's initial value 0.
        bool prepare_joined(std::vector<io::detail::JoinedProperty>& props) const override;

        /**
         * Puts the "motion" entry on @p position (its keyframes, and the path moved by
         * @p offset); false when there is no motion.
         */
        bool apply_motion(model::AnimatedProperty<QPointF>& position, const QPointF& offset = {},
                          model::Property<bool>* auto_orient = nullptr) const;

        QDomElement element;
    };

    static const QRegularExpression clock_re;

    explicit AnimateParser(app::log::MessageCallback on_warning = {}) : on_warning(std::move(on_warning)) {}

    /**
     * The animations of @p element (animate and animateMotion). An element's animations
     * are read once, however many of its parts ask for them (its shape, fill and stroke):
     * a list of a million values is neither read again nor held twice.
     */
    std::shared_ptr<const AnimatedProperties> parse_animated_properties(const QDomElement& element) const;
    /// The animateTransform and animateMotion animations of @p element, read once as above.
    std::shared_ptr<const AnimatedProperties> parse_animated_transform(const QDomElement& element) const;

    void parse_animate(const QDomElement& animation, io::detail::AnimatedProperty& target, bool motion) const;
    std::vector<io::detail::ValueVariant> get_values(const QDomElement& animation) const;
    io::detail::ValueVariant parse_value(QStringView text, io::detail::ValueVariant::Type kind) const;
    /// A number list, a single number or a colour (as its four components); empty for anything else.
    static std::vector<double> split_values(QStringView text);
    /// The points an "animateMotion" without a path moves through; empty when it gives none.
    static std::vector<QPointF> motion_points(const QDomElement& animation);
    /// A SMIL clock value ("01:30", "2.5s", "300ms", "-1s") in frames at fps.
    double clock_to_frame(const QString& text) const;

    double fps = 60;
    mutable double min = 0;
    mutable double max = 0;
    mutable bool has_range = false;
    app::log::MessageCallback on_warning;

    /// Adds @p animation, found outside the element it animates, to the element of id @p id.
    void add_animation_of(const QString& id, const QDomElement& animation);

private:
    /// The animations last read for one element.
    struct Cached
    {
        QDomElement element;
        std::shared_ptr<const AnimatedProperties> properties;
    };

    template<class Filter>
    std::shared_ptr<const AnimatedProperties> parse_animated_elements(const QDomElement& element, Cached& cached,
                                                                      const Filter& filter) const;
    void warning(const QString& text) const;
    static io::detail::ValueVariant::Type value_kind(const QString& attribute);

    std::unordered_map<QString, std::vector<QDomElement>> animated_by_id;
    mutable Cached last_properties;
    mutable Cached last_transform;
};

} // namespace orvanth::io::svg::detail
