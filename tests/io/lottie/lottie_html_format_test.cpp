/*
 * Checks the text of the HTML preview page that LottieHtmlFormat writes, without running it in a
 * browser. The fixture holds a document with one composition; tests change that composition or the
 * options where needed, then render the page to a string. Some checks use fixed line indices, so
 * adding or removing a line near the top of the page shifts them, while others search the whole
 * text.
 */
#include "io/lottie/lottie_html_format.hpp"

#include <gtest/gtest.h>

#include <QBuffer>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "lottie_tools.hpp"
#include "model/document.hpp"

using namespace orvanth;
using io::lottie::LottieHtmlFormat;

namespace {

class LottieHtmlTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of declaration, and comp is created from document, so
    // document must stay first.
    model::Document document{QString{}};
    model::Composition* comp = document.assets()->add_comp_no_undo();
    LottieHtmlFormat format;

    QString page(const QVariantMap& options = {})
    {
        return QString::fromUtf8(format.save(comp, options, QStringLiteral("page.html")));
    }

    // Empty lines are kept by the split, so an index is the zero-based line number in the page.
    QStringList lines(const QVariantMap& options = {}) { return page(options).split('\n'); }
};

} // namespace

TEST_F(LottieHtmlTest, HeadHasTitleAndBoxSize)
{
    comp->name.set(QStringLiteral("Scene"));
    comp->width.set(512);
    comp->height.set(256);
    QStringList text = lines();
    // Stops the test before the fixed indices below, which go up to 25, could run past the end of
    // a short page.
    ASSERT_GT(text.size(), 30);
    EXPECT_EQ(text[0], "<!DOCTYPE html>");
    EXPECT_EQ(text[3], "    <meta charset=\"utf-8\" />");
    EXPECT_EQ(text[4], "    <title>Scene: Lottie HTML Preview</title>");
    EXPECT_EQ(text[8], "        #animation { width: 512px; height: 256px; margin: auto;");
    EXPECT_EQ(text[18], "    <script src='" + LottieHtmlFormat::player_url() + "'></script>");
    EXPECT_EQ(text[19], "</head>");
    EXPECT_EQ(text[20], "");
    EXPECT_EQ(text[21], "<body>");
    EXPECT_EQ(text[22], "<div id=\"animation\"></div>");
    EXPECT_TRUE(text[25].startsWith("    var lottie_json = {"));
    EXPECT_TRUE(page().endsWith("    reload();\n</script>\n</body></html>\n"));
    EXPECT_TRUE(LottieHtmlFormat::player_url().endsWith("/ajax/libs/bodymovin/5.7.1/lottie.js"));
}

TEST_F(LottieHtmlTest, UnnamedCompositionUsesItsKindName)
{
    EXPECT_EQ(lines()[4], "    <title>" + comp->object_name() + ": Lottie HTML Preview</title>");
    EXPECT_FALSE(comp->object_name().isEmpty());
}

TEST_F(LottieHtmlTest, RendererOption)
{
    EXPECT_TRUE(page({{"renderer", "canvas"}}).contains("\n            renderer: 'canvas',\n"));
    EXPECT_TRUE(page().contains("\n            renderer: '',\n"));
    // A renderer text cannot leave its string literal.
    QString hostile = page({{"renderer", "x'; alert(1); '"}});
    // Copied as it is, the option would leave this exact run of characters in the page; escaping
    // the last quote breaks it up.
    EXPECT_FALSE(hostile.contains("alert(1); '"));
}

TEST_F(LottieHtmlTest, NamesCannotInjectMarkup)
{
    comp->name.set(QStringLiteral("</title><script>alert(1)</script> %1 & %2"));
    QString text = page();
    EXPECT_FALSE(text.contains("<script>alert"));
    // The name reaches the page twice, in the title and in the JSON. This run would survive if the
    // JSON kept a raw "<", since its ">" is left unescaped.
    EXPECT_FALSE(text.contains("</script> %1"));
    // Placeholders inside the name are left alone.
    EXPECT_TRUE(lines()[4].contains("&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt; %1 &amp; %2: Lottie HTML Preview"));
    // The embedded JSON still carries the name, as JavaScript reads it.
    EXPECT_TRUE(text.contains("\"nm\": \"\\u003c/title>\\u003cscript>alert(1)\\u003c/script> %1 & %2\""));
}

TEST_F(LottieHtmlTest, EmbeddedJsonIsTheFullIndentedExport)
{
    QString text = page();
    // The marker is 22 characters long, so start lands on the opening brace of the JSON.
    int start = text.indexOf("    var lottie_json = ") + 22;
    // The JSON ends before the first line that holds only an indented semicolon.
    int end = text.indexOf("\n    ;\n");
    QString json = text.mid(start, end - start);
    EXPECT_TRUE(json.startsWith("{\n\"v\": \"5.7.1\""));
    EXPECT_TRUE(json.contains("\"meta\""));
    EXPECT_TRUE(json.contains("\"mn\""));
}

TEST_F(LottieHtmlTest, IdentityAndFailedWrites)
{
    EXPECT_FALSE(format.can_open());
    EXPECT_TRUE(format.can_save());
    EXPECT_EQ(format.slug(), "lottie_html");
    EXPECT_EQ(format.extensions(), (QStringList{"html", "htm"}));
    test::RefusingDevice device(10);
    // A device that refuses data must make save return false, so that the caller learns the page
    // was not written.
    EXPECT_FALSE(format.save(device, "page.html", comp, {}));
}
