#pragma once

#include <QDomElement>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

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

    static const QRegularExpression separator;
    static const QRegularExpression frame_separator_re;
    static const QRegularExpression clock_re;

    explicit AnimateParser(app::log::MessageCallback on_warning = {}) : on_warning(std::move(on_warning)) {}

    AnimatedProperties parse_animated_properties(const QDomElement& element) const;
    AnimatedProperties parse_animated_transform(const QDomElement& element) const;

    void parse_animate(const QDomElement& animation, io::detail::AnimatedProperty& target, bool motion) const;
    std::vector<io::detail::ValueVariant> get_values(const QDomElement& animation) const;
    io::detail::ValueVariant parse_value(const QString& text, io::detail::ValueVariant::Type kind) const;
    static std::vector<double> split_values(const QString& text);
    /// The points an "animateMotion" without a path moves through; empty when it gives none.
    static std::vector<QPointF> motion_points(const QDomElement& animation);
    /// A SMIL clock value ("01:30", "2.5s", "300ms", "-1s") in frames at fps.
    double clock_to_frame(const QString& text) const;

    double fps = 60;
    mutable double min = 0;
    mutable double max = 0;
    mutable bool has_range = false;
    app::log::MessageCallback on_warning;
    std::unordered_map<QString, std::vector<QDomElement>> animated_by_id;

private:
    template<class Filter>
    AnimatedProperties parse_animated_elements(const QDomElement& element, const Filter& filter) const;
    void warning(const QString& text) const;
    static io::detail::ValueVariant::Type value_kind(const QString& attribute);
};

} // namespace orvanth::io::svg::detail
