#pragma once

#include <QPointF>
#include <QString>

#include <variant>
#include <vector>

#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::io::svg::detail {

/**
 * Reads SVG path data ("d" attributes, motion paths, animated "d" values) into cubic
 * sub-paths. Quadratic segments and elliptical arcs become cubics.
 *
 * Never fails: malformed data gives the best path the grammar allows. Members are public
 * because other readers (vector drawables) run the read loop over tokenize() and
 * parse_command() themselves.
 */
class PathDParser
{
public:
    /// A command letter exactly as written, or a number.
    using Token = std::variant<ushort, double>;

    /// How arc flags are written: SVG's single digits, or also as numbers ("1.000000"), which Android reads.
    enum class ArcFlags
    {
        Digits,
        Numbers,
    };

    /// Cuts path data into command letters and numbers.
    class Lexer
    {
    public:
        Lexer(const QString& text, std::vector<Token>& tokens, ArcFlags arc_flags = ArcFlags::Digits);
        void lex();

    private:
        void advance();
        bool lex_value();
        void lex_value_int();
        void lex_value_decimal();
        /// True when the next number is the large-arc or sweep flag of an arc.
        bool at_arc_flag() const;
        /// True when the flag at the current character is a single digit.
        bool at_flag_digit() const;
        void on_command(ushort letter);
        void on_number();

        QString text;
        int offset = 0;
        ushort ch = 0;
        std::vector<Token>& tokens;
        ArcFlags arc_flags;
        /// Numbers read since the last arc command started its arguments, -1 outside arcs.
        int arc_argument = -1;
    };

    explicit PathDParser(const QString& d, ArcFlags arc_flags = ArcFlags::Digits);

    void tokenize(const QString& d, ArcFlags arc_flags = ArcFlags::Digits);
    /// Runs the command @p letter on the tokens at index.
    void parse_command(ushort letter);
    /// The read loop over all tokens; returns bez.
    math::bezier::MultiBezier parse();

    std::vector<Token> tokens;
    int index = 0;
    /// Command applied to numbers that follow a command's arguments without a letter.
    ushort implicit = 'M';
    /// Current point.
    QPointF p;
    math::bezier::MultiBezier bez;
    /// Control point of the last quadratic segment, mirrored by a following "T".
    QPointF quad_control;

private:
    static constexpr int max_arguments = 7;

    bool is_number(int at) const;
    /// Reads @p count numbers into args; false (swallowing one token) when the first is missing.
    bool read_arguments(int count, double* args);
    /// Starts the sub-path after a close at the closed sub-path's first node.
    void start_sub_path();

    void line_to(const QPointF& end);
    void cubic_to(const QPointF& handle1, const QPointF& handle2, const QPointF& end);
    void quadratic_to(const QPointF& handle, const QPointF& end);
    /// Mirror of the last node's incoming handle, marking that node symmetrical.
    QPointF reflected_handle(const QPointF& fallback);
    void arc_to(double rx, double ry, double rotation, bool large_arc, bool sweep, const QPointF& end);

    void parse_move(bool relative);
    void parse_line(ushort letter, bool relative);
    void parse_horizontal(ushort letter, bool relative);
    void parse_vertical(ushort letter, bool relative);
    void parse_cubic(ushort letter, bool relative);
    void parse_smooth_cubic(ushort letter, bool relative);
    void parse_quadratic(ushort letter, bool relative);
    void parse_smooth_quadratic(ushort letter, bool relative);
    void parse_arc(ushort letter, bool relative);
    void parse_close();
};

} // namespace orvanth::io::svg::detail
