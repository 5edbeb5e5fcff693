#pragma once

#include <vector>

#include <QColor>
#include <QDomElement>
#include <QGradientStops>
#include <QString>

#include "io/aep/cos.hpp"

namespace orvanth::io::aep {

template<class T>
struct GradientStop
{
    double offset = 0;
    /// Fraction of the way to the next stop where the blend is centred; 0.5 is even.
    double midpoint = 0.5;
    T value{};
};

template<class T>
class GradientStops : public std::vector<GradientStop<T>>
{
public:
    /// Colour stops with an uneven midpoint get an explicit stop at it.
    GradientStops split_midpoints() const;
    /// Alpha at @p offset; @p index is the segment to search from, kept by the caller.
    double value_at(double offset, int& index) const;
};

struct Gradient
{
    GradientStops<double> alpha_stops;
    GradientStops<QColor> color_stops;

    QGradientStops to_qt() const;
};

struct GradientStopColor
{
    using Value = QColor;
    static constexpr const char* name1 = "Color Stops";
    static constexpr const char* name2 = "Stops Color";
    static QColor get(const CosArray::element_type& stop);
};

struct GradientStopAlpha
{
    using Value = double;
    static constexpr const char* name1 = "Alpha Stops";
    static constexpr const char* name2 = "Stops Alpha";
    static double get(const CosArray::element_type& stop);
};

template<class Traits>
GradientStops<typename Traits::Value> get_gradient_stops(const CosValue& data);

/// A gradient's XML property list; raises CosError (CosPathError for missing parts).
Gradient parse_gradient_xml(const QString& xml);
Gradient parse_gradient_xml(const CosValue& root);

CosValue xml_value(const QDomElement& element, int depth = 0);
CosObject xml_list(const QDomElement& element, int depth = 0);
CosArray xml_array(const QDomElement& element, int depth = 0);

} // namespace orvanth::io::aep
