/*
 * Turns the text of an SVG path into bezier curves in two passes. The Lexer first cuts the text
 * into a token list of command letters and numbers, tracking its place among arc arguments because
 * flags there may be written without separators. The parse() loop then walks that list by index,
 * handing each letter, or the implicit command when a number comes first, to a method that reads
 * its arguments and extends the curves. Those methods share the current point p, the last
 * quadratic control point and the implicit command, so each updates them only after using the old
 * values.
 */
#include "io/svg/detail/path_d_parser.hpp"

#include <QChar>
#include <QStringView>

#include "io/svg/detail/number_text.hpp"
#include "model/math/ellipse_solver.hpp"

namespace orvanth::io::svg::detail {

namespace {

/// Arguments of one arc: rx ry rotation large-arc sweep x y.
constexpr int arc_arguments = 7;
constexpr int arc_large_flag = 3;
constexpr int arc_sweep_flag = 4;

ushort upper_ascii(ushort c)
{
    return c >= 'a' && c <= 'z' ? ushort(c - 'a' + 'A') : c;
}

bool is_command(ushort c)
{
    // Only ASCII letters: case folding must not turn other letters (such as U+017F) into commands.
    if ( c >= 128 )
        return false;
    switch ( upper_ascii(c) )
    {
        case 'M': case 'L': case 'H': case 'V': case 'C': case 'S': case 'Q': case 'T': case 'A': case 'Z':
            return true;
        default:
            return false;
    }
}

// Decimal digits outside ASCII count as well, so they stay inside the run of a number and the
// conversion in lex_value() decides on the whole run.
bool is_digit(ushort c)
{
    if ( c < 128 )
        return c >= '0' && c <= '9';
    return QChar(c).isDigit();
}

} // namespace

PathDParser::Lexer::Lexer(const QString& text, std::vector<Token>& tokens, ArcFlags arc_flags)
    : text(text), tokens(tokens), arc_flags(arc_flags)
{}

// Past the end ch becomes 0, which is no digit, sign, point or exponent letter, so the lexing
// loops stop there without bounds checks of their own.
void PathDParser::Lexer::advance()
{
    offset++;
    ch = offset < text.size() ? text[offset].unicode() : 0;
}

bool PathDParser::Lexer::at_arc_flag() const
{
    if ( arc_argument < 0 )
        return false;
    // Counting runs on across repeated arcs and the remainder gives the place in the current one:
    // with ten numbers already read, 10 % 7 = 3, the large-arc flag of the second arc.
    int position = arc_argument % arc_arguments;
    return position == arc_large_flag || position == arc_sweep_flag;
}

bool PathDParser::Lexer::at_flag_digit() const
{
    if ( !at_arc_flag() || (ch != '0' && ch != '1') )
        return false;
    if ( arc_flags == ArcFlags::Digits )
        return true;
    // A flag written as a number ("1.000000") is read whole.
    const int next = offset + 1;
    return next >= text.size() || (text[next] != QLatin1Char('.') && text[next] != QLatin1Char('e') &&
                                   text[next] != QLatin1Char('E'));
}

// Restarting the count at each command keeps an arc with too few arguments from shifting the flag
// positions of the next one; -1 means that numbers belong to no arc.
void PathDParser::Lexer::on_command(ushort letter)
{
    ushort upper = upper_ascii(letter);
    if ( upper == 'A' )
        arc_argument = 0;
    else if ( upper == 'Z' )
        // Numbers after a close repeat the command before it, so an arc restarts its arguments.
        arc_argument = arc_argument >= 0 ? 0 : -1;
    else
        arc_argument = -1;
}

void PathDParser::Lexer::on_number()
{
    if ( arc_argument >= 0 )
        arc_argument++;
}

void PathDParser::Lexer::lex()
{
    offset = 0;
    if ( text.isEmpty() )
        return;
    ch = text[0].unicode();

    while ( offset < text.size() )
    {
        if ( is_command(ch) )
        {
            tokens.emplace_back(ch);
            on_command(ch);
            advance();
        }
        else if ( ch == ',' || QChar(ch).isSpace() )
        {
            advance();
        }
        else if ( at_flag_digit() )
        {
            // Flags are single characters, so minified data may run them into the next number (0110).
            tokens.emplace_back(double(ch - '0'));
            on_number();
            advance();
        }
        else if ( lex_value() )
        {
            on_number();
        }
    }
}

void PathDParser::Lexer::lex_value_int()
{
    while ( is_digit(ch) )
        advance();
}

void PathDParser::Lexer::lex_value_decimal()
{
    if ( ch == '.' )
    {
        advance();
        lex_value_int();
    }
}

// Reads one number and stops at the first character that cannot continue it, so separators are
// optional: "10-5" gives 10 and -5, and "1.5.5" gives 1.5 and 0.5. Every call moves at least one
// character forward, which lets the loop in lex() end on any input.
bool PathDParser::Lexer::lex_value()
{
    // The number is the run of characters read here, taken as a view of the text: a
    // drawing's paths hold most of its numbers.
    const int start = offset;
    if ( ch == '-' || ch == '+' )
        advance();
    lex_value_int();
    lex_value_decimal();

    if ( ch == 'e' || ch == 'E' )
    {
        advance();
        if ( ch == '-' || ch == '+' )
            advance();
        lex_value_int();
    }

    if ( offset == start )
    {
        // Not the start of a number: drop the character.
        advance();
        // Returning false keeps on_number() from running, so a dropped character does not take up
        // an arc argument.
        return false;
    }

    // An unusable number still yields a token, with the value 0, so the arguments after it keep
    // their positions.
    bool ok = false;
    double value = to_double(QStringView(text).mid(start, offset - start), &ok);
    // A lone sign, "1e" or an overflowing exponent is no usable number.
    tokens.emplace_back(ok ? value : 0.0);
    return true;
}

PathDParser::PathDParser(const QString& d, ArcFlags arc_flags)
{
    tokenize(d, arc_flags);
}

void PathDParser::tokenize(const QString& d, ArcFlags arc_flags)
{
    Lexer(d, tokens, arc_flags).lex();
}

// Each pass moves index forward, including those that find no usable arguments. A number in
// command position is not consumed here: it is the first argument of the repeated command.
math::bezier::MultiBezier PathDParser::parse()
{
    while ( index < int(tokens.size()) )
    {
        if ( is_number(index) )
        {
            parse_command(implicit);
        }
        else
        {
            ushort letter = std::get<ushort>(tokens[index]);
            index++;
            parse_command(letter);
        }
    }
    return bez;
}

bool PathDParser::is_number(int at) const
{
    return at >= 0 && at < int(tokens.size()) && std::holds_alternative<double>(tokens[at]);
}

// Fills args with count values, or returns false when not even the first is there; callers then
// leave p and the implicit command as they were. For "L 1 2 3" the first call reads 1 and 2, and
// the repeated line reads 3 and 0.
bool PathDParser::read_arguments(int count, double* args)
{
    if ( !is_number(index) )
    {
        index++;
        return false;
    }

    // The first token that is not a number ends the arguments and stays for the read loop;
    // the arguments not read are 0.
    bool reading = true;
    for ( int i = 0; i < count; i++ )
    {
        reading = reading && is_number(index);
        args[i] = reading ? std::get<double>(tokens[index++]) : 0.0;
    }
    return true;
}

void PathDParser::parse_command(ushort letter)
{
    bool relative = letter >= 'a' && letter <= 'z';
    switch ( upper_ascii(letter) )
    {
        case 'M': return parse_move(relative);
        case 'L': return parse_line(letter, relative);
        case 'H': return parse_horizontal(letter, relative);
        case 'V': return parse_vertical(letter, relative);
        case 'C': return parse_cubic(letter, relative);
        case 'S': return parse_smooth_cubic(letter, relative);
        case 'Q': return parse_quadratic(letter, relative);
        case 'T': return parse_smooth_quadratic(letter, relative);
        case 'A': return parse_arc(letter, relative);
        case 'Z': return parse_close();
        default:
            // The lexer emits only letters that have a case above, so this is reached through an
            // implicit value that is no command. Skipping the number keeps parse() from looping on
            // it forever.
            index++;
            return;
    }
}

// Has to run before anything is appended, since drawing may follow a close without a move. The new
// sub-path then needs a first node, placed where the closed one began.
void PathDParser::start_sub_path()
{
    auto& paths = bez.beziers();
    std::size_t before = paths.size();
    bez.handle_end();
    if ( paths.size() > before && paths.size() >= 2 )
    {
        // Only a closed sub-path precedes: the close moved the current point to its first node.
        const math::bezier::Bezier& closed = paths[paths.size() - 2];
        // Both references are taken after handle_end(), as growing the list may move its elements.
        math::bezier::Bezier& fresh = paths.back();
        fresh.points().clear();
        if ( !closed.empty() )
            fresh.points().emplace_back(closed.front().pos);
    }
}

void PathDParser::line_to(const QPointF& end)
{
    start_sub_path();
    bez.beziers().back().line_to(end);
}

void PathDParser::cubic_to(const QPointF& handle1, const QPointF& handle2, const QPointF& end)
{
    start_sub_path();
    bez.beziers().back().cubic_to(handle1, handle2, end);
}

void PathDParser::quadratic_to(const QPointF& handle, const QPointF& end)
{
    start_sub_path();
    bez.beziers().back().quadratic_to(handle, end);
}

// Mirrors the incoming handle of the last node through that node: position (10, 10) with handle
// (8, 6) gives (12, 14). It also marks the node as symmetrical, so a call has an effect even when
// its result is unused.
QPointF PathDParser::reflected_handle(const QPointF& fallback)
{
    start_sub_path();
    math::bezier::Bezier& path = bez.beziers().back();
    if ( path.empty() )
        return fallback;
    math::bezier::Point& node = path.back();
    node.type = math::bezier::Symmetrical;
    return node.pos - (node.tan_in - node.pos);
}

void PathDParser::parse_move(bool relative)
{
    double a[2];
    if ( !read_arguments(2, a) )
        return;
    p = relative ? p + QPointF(a[0], a[1]) : QPointF(a[0], a[1]);
    bez.move_to(p);
    // Further pairs after a move are lines of the same kind: "m 1 1 2 2" moves to (1, 1) and draws
    // a line to (3, 3).
    implicit = relative ? 'l' : 'L';
}

void PathDParser::parse_line(ushort letter, bool relative)
{
    double a[2];
    if ( !read_arguments(2, a) )
        return;
    QPointF end(a[0], a[1]);
    p = relative ? p + end : end;
    line_to(p);
    implicit = letter;
}

void PathDParser::parse_horizontal(ushort letter, bool relative)
{
    double a[1];
    if ( !read_arguments(1, a) )
        return;
    p.setX(relative ? p.x() + a[0] : a[0]);
    line_to(p);
    implicit = letter;
}

void PathDParser::parse_vertical(ushort letter, bool relative)
{
    double a[1];
    if ( !read_arguments(1, a) )
        return;
    p.setY(relative ? p.y() + a[0] : a[0]);
    line_to(p);
    implicit = letter;
}

void PathDParser::parse_cubic(ushort letter, bool relative)
{
    double a[6];
    if ( !read_arguments(6, a) )
        return;
    // Handles and end are all relative to the point where the segment starts, so p must not change
    // until the curve is added. From (10, 10), "c 1 2 3 4 5 6" has handles (11, 12) and (13, 14)
    // and ends at (15, 16).
    QPointF origin = relative ? p : QPointF();
    QPointF end = origin + QPointF(a[4], a[5]);
    cubic_to(origin + QPointF(a[0], a[1]), origin + QPointF(a[2], a[3]), end);
    p = end;
    implicit = letter;
}

void PathDParser::parse_smooth_cubic(ushort letter, bool relative)
{
    double a[4];
    if ( !read_arguments(4, a) )
        return;
    QPointF origin = relative ? p : QPointF();
    QPointF end = origin + QPointF(a[2], a[3]);
    // Only a previous cubic has a handle to mirror.
    ushort previous = QChar(implicit).toUpper().unicode();
    // Must come before cubic_to(), after which the last node would be the new end point.
    QPointF mirrored = reflected_handle(p);
    QPointF handle1 = previous == 'C' || previous == 'S' ? mirrored : p;
    cubic_to(handle1, origin + QPointF(a[0], a[1]), end);
    p = end;
    implicit = letter;
}

void PathDParser::parse_quadratic(ushort letter, bool relative)
{
    double a[4];
    if ( !read_arguments(4, a) )
        return;
    QPointF origin = relative ? p : QPointF();
    QPointF end = origin + QPointF(a[2], a[3]);
    // Kept in absolute coordinates for a following smooth quadratic to mirror.
    quad_control = origin + QPointF(a[0], a[1]);
    quadratic_to(quad_control, end);
    p = end;
    implicit = letter;
}

void PathDParser::parse_smooth_quadratic(ushort letter, bool relative)
{
    double a[2];
    if ( !read_arguments(2, a) )
        return;
    QPointF origin = relative ? p : QPointF();
    QPointF end = origin + QPointF(a[0], a[1]);
    // The mirrored point is the previous quadratic's control point, not its cubic handle.
    ushort previous = QChar(implicit).toUpper().unicode();
    QPointF handle = p;
    if ( previous == 'Q' || previous == 'T' )
    {
        // Called only to mark the joining node as symmetrical; the handle itself is computed from
        // quad_control. With p at (10, 0) and the control point at (5, 5), it is (15, -5).
        reflected_handle(p);
        handle = 2 * p - quad_control;
    }
    // Storing the mirrored point lets a chain of smooth quadratics each mirror the one before.
    // Without a preceding quadratic, p itself is stored.
    quad_control = handle;
    quadratic_to(handle, end);
    p = end;
    implicit = letter;
}

void PathDParser::parse_arc(ushort letter, bool relative)
{
    double a[max_arguments];
    if ( !read_arguments(arc_arguments, a) )
        return;
    QPointF end = relative ? p + QPointF(a[5], a[6]) : QPointF(a[5], a[6]);
    arc_to(a[0], a[1], a[2], a[3] != 0, a[4] != 0, end);
    implicit = letter;
}

void PathDParser::arc_to(double rx, double ry, double rotation, bool large_arc, bool sweep, const QPointF& end)
{
    // QPointF compares fuzzily, as SVG's "endpoints are identical" check needs.
    if ( end == p )
        return;

    // An arc with a zero radius is drawn as a straight line.
    if ( rx == 0 || ry == 0 )
    {
        p = end;
        line_to(end);
        return;
    }

    // The arc is joined to an existing node, whose outgoing handle is set below, so there must be
    // one. A closed sub-path passes this test, and start_sub_path() then supplies the node.
    const auto& paths = bez.beziers();
    if ( paths.empty() || paths.back().empty() )
        return;

    start_sub_path();
    math::bezier::Bezier arc = math::EllipseSolver::from_svg_arc(p, rx, ry, rotation, large_arc, sweep, end);
    math::bezier::Bezier& path = bez.beziers().back();
    if ( arc.size() < 2 )
    {
        // Radii the solver cannot use (not finite): still reach the end point.
        path.line_to(end);
    }
    else
    {
        // The first arc node coincides with the node already in the path, so only its outgoing
        // handle is taken over and copying starts at the second.
        path.back().tan_out = arc.front().tan_out;
        for ( int i = 1; i < arc.size(); i++ )
            path.points().push_back(arc[i]);
        // The solver lands on the end point up to rounding; later segments start exactly there.
        path.back().translate_to(end);
    }
    p = end;
}

// Moves p back to the first node, where relative commands continue: "M 5 5 l 10 0 z l 0 5" ends at
// (5, 10). The implicit command is left alone, so numbers after the close repeat the one before
// it.
void PathDParser::parse_close()
{
    auto& paths = bez.beziers();
    bez.close();
    if ( !paths.empty() && !paths.back().empty() )
        p = paths.back().front().pos;
}

} // namespace orvanth::io::svg::detail
