/*
 * Checks how CSS text becomes style records and which elements a record's selector matches. The
 * rule tests parse a text, turn each record into a compact string and compare the whole list, so a
 * missing, extra or reordered record fails. Two further tests cover one parser fed several texts
 * and the ordering of records by specificity. The matching tests go through the same parse helper,
 * then try the resulting selector on an element of a small DOM document.
 */
#include "io/svg/detail/css_parser.hpp"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <algorithm>
#include <ostream>
#include <vector>

using orvanth::io::svg::detail::CssParser;
using orvanth::io::svg::detail::CssSelector;
using orvanth::io::svg::detail::CssStyleBlock;

namespace {

// The parser is a temporary that fills the local vector, so each call starts with no records from
// earlier texts.
std::vector<CssStyleBlock> parse(const char* css)
{
    std::vector<CssStyleBlock> blocks;
    CssParser(blocks).parse(QString::fromUtf8(css));
    return blocks;
}

/// A record written as "selector-description {name=value;...}".
std::string describe(const CssStyleBlock& block)
{
    // The parts come out in a fixed order: at-rule or tag, id, classes, then specificity.
    // "rect.a.b{a:4}" reads "rect.a.b/21 {a=4;}".
    const CssSelector& s = block.selector;
    QString text = s.at_rule + s.tag;
    if ( !s.id.isEmpty() )
        text += '#' + s.id;
    for ( const QString& name : s.classes )
        text += '.' + name;
    text += QStringLiteral("/%1 {").arg(s.specificity);
    // Declarations follow the order of the style container, not of the source. Expected strings
    // must list them by name, as in "fill=red;font-family=..." for a rule that sets font-family
    // first.
    for ( auto it = block.style.begin(); it != block.style.end(); ++it )
        text += it.key() + '=' + it.value() + ';';
    text += '}';
    return text.toStdString();
}

std::vector<std::string> describe(const std::vector<CssStyleBlock>& blocks)
{
    std::vector<std::string> out;
    for ( const CssStyleBlock& block : blocks )
        out.push_back(describe(block));
    return out;
}

// One CSS text and the records it must yield, written the way describe() prints them and in the
// order the parser appends them.
struct CssCase
{
    const char* name;
    const char* css;
    std::vector<std::string> records;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CssCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const CssCase& c, std::ostream* os) { *os << c.name << ": " << c.css; }

} // namespace

class CssSheet : public ::testing::TestWithParam<CssCase> {};

TEST_P(CssSheet, YieldsTheRecords)
{
    EXPECT_EQ(describe(parse(GetParam().css)), GetParam().records);
}

// A tag adds 1 to the specificity, a class 10 and an id 100, so "rect.a.b" has 1 + 10 + 10 = 21
// and "#b.a" 110. Several cases pin down recovery from odd input. In the unquoted url case the
// value stops at the first semicolon, and the rest, "base64,AAA)", has no colon and is skipped, so
// fill is still read. The case names become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CssSheet, ::testing::Values(
    CssCase{"Empty", "", {}},
    CssCase{"Specificities", "rect{a:1} .a{a:2} #b{a:3} rect.a.b{a:4} #b.a{a:5} *{a:6}",
            {"rect/1 {a=1;}", ".a/10 {a=2;}", "#b/100 {a=3;}", "rect.a.b/21 {a=4;}", "#b.a/110 {a=5;}", "*/0 {a=6;}"}},
    CssCase{"SelectorList", "rect, .a ,#b{fill:red}", {"rect/1 {fill=red;}", ".a/10 {fill=red;}", "#b/100 {fill=red;}"}},
    CssCase{"CombinatorDropsOnlyItsSelector", "a > b, c { fill: red }", {"c/1 {fill=red;}"}},
    CssCase{"DescendantDropsOnlyItsSelector", "g rect, circle{fill:red}", {"circle/1 {fill=red;}"}},
    CssCase{"PseudoClassDropsTheRule", "c:hover { fill: red } d { fill: blue }", {"d/1 {fill=blue;}"}},
    CssCase{"AttributeSelectorDropsTheRule", "rect[x] { fill: red } d { fill: blue }", {"d/1 {fill=blue;}"}},
    CssCase{"NoDeclarations", "rect {}", {"rect/1 {}"}},
    CssCase{"LaterDeclarationWins", "a { fill: red; fill: blue }", {"a/1 {fill=blue;}"}},
    CssCase{"NamesKeepTheirCase", "a { FILL: red }", {"a/1 {FILL=red;}"}},
    CssCase{"ValuesAreTrimmedAndKeepInnerSpaces", "a{ font-family :  Noto  Sans ; }", {"a/1 {font-family=Noto  Sans;}"}},
    CssCase{"QuotedSemicolonStays", "a { font-family: 'A;B', serif; fill: red }",
            {"a/1 {fill=red;font-family='A;B', serif;}"}},
    CssCase{"QuotedBraceAndEscapedQuoteStay", "a { content: \"x}\\\"y\"; fill: red }",
            {"a/1 {content=\"x}\\\"y\";fill=red;}"}},
    CssCase{"UnquotedUrlEndsAtItsSemicolon", "a { src: url(data:font/ttf;base64,AAA); fill: red }",
            {"a/1 {fill=red;src=url(data:font/ttf;}"}},
    CssCase{"DeclarationWithoutColonEndsTheBlock", "a { fill } b { fill: red }", {"a/1 {}", "b/1 {fill=red;}"}},
    CssCase{"DeclarationWithoutColonIsSkipped", "a { fill blue; stroke: red }", {"a/1 {stroke=red;}"}},
    CssCase{"EmptyDeclarationsAreSkipped", "a { ;; fill: red;; stroke: blue; }", {"a/1 {fill=red;stroke=blue;}"}},
    CssCase{"EmptyValueIsNotStored", "a { fill: ; stroke: blue }", {"a/1 {stroke=blue;}"}},
    CssCase{"CommentsReadAsSpace", "/* x */ a /* y */ , b { fill: /* z */ red/**/; }",
            {"a/1 {fill=red;}", "b/1 {fill=red;}"}},
    CssCase{"CommentBetweenSelectorPartsIsACombinator", "a/**/.b { fill: red } c { fill: blue }", {"c/1 {fill=blue;}"}},
    CssCase{"UnterminatedComment", "a { fill: red } /* b { fill: blue }", {"a/1 {fill=red;}"}},
    CssCase{"BlockWithoutSelectorIsSkipped", "{ fill: red } a { fill: blue }", {"a/1 {fill=blue;}"}},
    CssCase{"FontFace", "@font-face { src: url(x.ttf); font-family: X }",
            {"@font-face/0 {font-family=X;src=url(x.ttf);}"}},
    CssCase{"AtRuleBlockIsNotApplied", "@media screen { rect { fill: red } }", {"@media screen/0 {}"}},
    CssCase{"AtKeywordWithoutBlockEndsTheText", "a { fill: red } @charset 'x'; b", {"a/1 {fill=red;}"}},
    CssCase{"EmptySelectorsInAListAreDropped", "a,,b, { fill: red } , c { fill: blue }",
            {"a/1 {fill=red;}", "b/1 {fill=red;}", "c/1 {fill=blue;}"}},
    CssCase{"HashWithoutNameSelectsNothing", "#, a { fill: red }", {"a/1 {fill=red;}"}},
    CssCase{"NonAsciiNames", ".été { fill: red }", {".été/10 {fill=red;}"}},
    CssCase{"UnterminatedBlock", "a { fill: red", {"a/1 {fill=red;}"}}
), [](const auto& info) { return std::string(info.param.name); });

// A second parse() keeps the records of the first, so a document with several style sheets can
// share one parser and one list.
TEST(CssParser, AppendsAcrossTexts)
{
    std::vector<CssStyleBlock> blocks;
    CssParser parser(blocks);
    parser.parse(QStringLiteral("a { fill: red }"));
    parser.parse(QStringLiteral("b { fill: blue }"));
    EXPECT_EQ(describe(blocks), (std::vector<std::string>{"a/1 {fill=red;}", "b/1 {fill=blue;}"}));
}

TEST(CssParser, StableSortBySpecificityLetsLaterRulesWin)
{
    // The order in which a style cascade applies the records.
    auto blocks = parse("#i { fill: red } .c { fill: green } rect { fill: blue } .c { fill: yellow }");
    // The sort must be stable: both .c rules have specificity 10, and only their source order puts
    // yellow after green. Where records are applied front to back, the later one overrides.
    std::stable_sort(blocks.begin(), blocks.end(), [](const CssStyleBlock& a, const CssStyleBlock& b) {
        return a.selector.specificity < b.selector.specificity;
    });
    // The id rule is written first but ends up last, since 100 outranks the rest.
    EXPECT_EQ(describe(blocks), (std::vector<std::string>{
        "rect/1 {fill=blue;}", ".c/10 {fill=green;}", ".c/10 {fill=yellow;}", "#i/100 {fill=red;}"
    }));
}

// A bare selector, without braces, and whether it should match the rect element built in the test.
struct MatchCase
{
    const char* name;
    const char* selector;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name << ": " << c.selector; }

class CssMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CssMatch, AgainstAnElement)
{
    QDomDocument dom;
    // The true argument turns on namespace processing. Without it localName() would be empty and
    // the check on the element below would fail.
    ASSERT_TRUE(dom.setContent(
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'><rect id='r1' class='a  b'/></svg>"), true));
    QDomElement rect = dom.documentElement().firstChildElement();
    ASSERT_EQ(rect.localName(), QStringLiteral("rect"));

    // The empty block makes the selector a full rule. A rule without declarations still yields a
    // record, which is all that matching needs.
    std::string css = std::string(GetParam().selector) + " {}";
    auto blocks = parse(css.c_str());
    // Has to be fatal, as blocks[0] is read below and an empty list would make that access
    // invalid.
    ASSERT_EQ(blocks.size(), 1u) << css;
    // The class attribute splits on single spaces; empty parts are skipped.
    QSet<QString> classes;
    // The two spaces in 'a  b' would otherwise put an empty name in the set beside a and b.
    for ( const QString& name : rect.attribute(QStringLiteral("class")).split(' ', Qt::SkipEmptyParts) )
        classes.insert(name);
    EXPECT_EQ(blocks[0].selector.match(rect, classes), GetParam().matches);
}

// All parts of a selector must hold at once: "circle#r1.a" fails on its tag although id and class
// fit. Classes the selector does not name do no harm, so ".b" matches an element that also has
// class a.
INSTANTIATE_TEST_SUITE_P(Selectors, CssMatch, ::testing::Values(
    MatchCase{"Universal", "*", true},
    MatchCase{"Tag", "rect", true},
    MatchCase{"OtherTag", "circle", false},
    MatchCase{"TagIsCaseSensitive", "Rect", false},
    MatchCase{"Id", "#r1", true},
    MatchCase{"OtherId", "#r2", false},
    MatchCase{"Class", ".b", true},
    MatchCase{"AllClasses", ".a.b", true},
    MatchCase{"MissingClass", ".a.c", false},
    MatchCase{"Combined", "rect#r1.a", true},
    MatchCase{"CombinedWrongTag", "circle#r1.a", false},
    MatchCase{"AtKeywordNeverMatches", "@font-face", false}
), [](const auto& info) { return std::string(info.param.name); });
