// References in paints, markers, masks and filters: "url(#id)" found by hand must be what
// the reference pattern finds, with the text after it left for a fallback colour.

#include <gtest/gtest.h>

#include <random>

#include "io/svg/svg_parser_p.hpp"

using orvanth::io::svg::SvgParser;

namespace {

// The pattern is the reference here: match_url has to agree with it on whether anything matches
// and, if so, on the first captured group and on the offset just past the whole match. A caller
// reads a fallback colour from that offset on.
void expect_as_pattern(const QString& text)
{
    const auto found = SvgParser::Private::match_url(text);
    const QRegularExpressionMatch expected = SvgParser::Private::url_re.match(text);
    // A failed ASSERT leaves only this function, so a caller that loops has to look for the
    // failure itself.
    ASSERT_EQ(found.found, expected.hasMatch()) << text.toStdString();
    if ( !expected.hasMatch() )
        return;
    // Without a match there is no group to compare and capturedEnd gives -1, so these two checks
    // run only for a match.
    EXPECT_EQ(found.reference, expected.captured(1)) << text.toStdString();
    EXPECT_EQ(found.end, expected.capturedEnd(0)) << text.toStdString();
}

struct UrlCase
{
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QString text;
};

class SvgUrlReference : public ::testing::TestWithParam<UrlCase> {};

TEST_P(SvgUrlReference, IsWhatThePatternFinds)
{
    expect_as_pattern(GetParam().text);
}

// The test only compares the two matchers, so a changed pattern changes what these cases demand,
// whatever their names say.
INSTANTIATE_TEST_SUITE_P(Texts, SvgUrlReference, ::testing::Values(
    UrlCase{"Plain", QStringLiteral("url(#g)")},
    UrlCase{"SpacesInsideAndAfter", QStringLiteral("url ( \t#a-b_9\v ) \f red")},
    UrlCase{"FallbackColour", QStringLiteral("url(#missing) #ff0000")},
    UrlCase{"LaterOneMatches", QStringLiteral("url(x) url(#) url(#ok)")},
    UrlCase{"NotClosed", QStringLiteral("url(#a")},
    UrlCase{"OtherCharacterInTheId", QStringLiteral("url(#a.b)")},
    UrlCase{"QuotedIsNoMatch", QStringLiteral("url('#a')")},
    UrlCase{"UppercaseIsNoMatch", QStringLiteral("URL(#a)")},
    UrlCase{"InsideAWord", QStringLiteral("curl(#a)x")},
    UrlCase{"UnicodeSpaces", QStringLiteral("url(\u00a0#a\u2003)\u3000blue")},
    UrlCase{"UnicodeIdIsNoMatch", QStringLiteral("url(#\u00e9)")}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SvgUrlReference, RandomTextsAreWhatThePatternFinds)
{
    // Texts made of the pieces the pattern cares about, in every order.
    const QStringList pieces = {
        QStringLiteral("url"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("#"),
        QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\v"),
        QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("7"), QStringLiteral("-"),
        QStringLiteral("_"), QStringLiteral("."), QStringLiteral("u"), QStringLiteral("r"),
        QStringLiteral("l"), QStringLiteral("'"), QStringLiteral(";"),
    };
    // The fixed seed repeats the same texts on every run with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> piece(0, int(pieces.size()) - 1);
    // The shortest full reference takes five pieces, as in "url", "(", "#", "a", ")", so 14 leave
    // room for spaces, leading text or a second one.
    std::uniform_int_distribution<int> length(1, 14);
    for ( int i = 0; i < 50000; i++ )
    {
        QString text;
        for ( int n = length(random); n > 0; n-- )
            text += pieces[piece(random)];
        expect_as_pattern(text);
        // One mismatch is enough; going on could report thousands more of the same kind.
        if ( HasFailure() )
            return;
    }
}
