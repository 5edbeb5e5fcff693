/*
 * Checks which writing system a font's sample text is drawn in, given the systems the font lists
 * and the user's locale. The locale is first turned into a writing system, and the chooser then
 * weighs it against the font's list. The first suite runs that chain from a table, and the last
 * test checks the locale step by itself.
 */
#include <gtest/gtest.h>

#include "gui/font/writing_system_sample.hpp"

using namespace orvanth::gui::font;
using W = QFontDatabase;

struct SampleCase
{
    const char* name;
    QList<W::WritingSystem> systems;
    const char* locale;
    // W::Any stands for no particular system being picked, as when the font lists nothing.
    W::WritingSystem sample;
    // Follows from the list alone: it is true in the table exactly where Latin is listed, whatever
    // sample is picked.
    bool has_latin;
};

class SampleChooser : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleChooser, Picks)
{
    const SampleCase& test_case = GetParam();
    const SampleChoice choice = sample_writing_system(test_case.systems, locale_writing_system(QLocale(test_case.locale)));
    EXPECT_EQ(choice.system, test_case.sample);
    EXPECT_EQ(choice.has_latin, test_case.has_latin);
}

// FiveWithHan and SixWithHan mark a limit: with five systems beside Latin the Japanese one is
// picked, with six the answer is W::Any.
INSTANTIATE_TEST_SUITE_P(Samples, SampleChooser, ::testing::Values(
    SampleCase{"LatinGreekCyrillic", {W::Latin, W::Greek, W::Cyrillic}, "en", W::Any, true},
    SampleCase{"LatinArabic", {W::Latin, W::Arabic}, "en", W::Arabic, true},
    SampleCase{"LatinCyrillicJapanese", {W::Latin, W::Cyrillic, W::Japanese}, "en", W::Japanese, true},
    SampleCase{"ArabicOnly", {W::Arabic}, "en", W::Arabic, false},
    SampleCase{"SimplifiedForTraditionalLocale", {W::Latin, W::SimplifiedChinese}, "zh_TW", W::SimplifiedChinese, true},
    SampleCase{"LocaleSystemFirst", {W::Latin, W::Greek, W::Cyrillic, W::Hebrew}, "ru", W::Cyrillic, true},
    SampleCase{"LatinAndVietnameseOnly", {W::Latin, W::Vietnamese}, "en", W::Any, true},
    SampleCase{"NothingListed", {}, "en", W::Any, false},
    SampleCase{"FiveWithHan", {W::Latin, W::Greek, W::Cyrillic, W::Hebrew, W::Arabic, W::Japanese}, "en", W::Japanese, true},
    SampleCase{"SixWithHan", {W::Latin, W::Greek, W::Cyrillic, W::Hebrew, W::Arabic, W::Thai, W::Japanese}, "en", W::Any, true},
    SampleCase{"TwoEndingInThai", {W::Latin, W::Greek, W::Thai}, "en", W::Thai, true}
), [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST(LocaleWritingSystem, Scripts)
{
    EXPECT_EQ(locale_writing_system(QLocale("ar_EG")), W::Arabic);
    EXPECT_EQ(locale_writing_system(QLocale("bn_BD")), W::Bengali);
    // Language alone does not settle Chinese: the territory decides between simplified and
    // traditional.
    EXPECT_EQ(locale_writing_system(QLocale("zh_CN")), W::SimplifiedChinese);
    EXPECT_EQ(locale_writing_system(QLocale("zh_TW")), W::TraditionalChinese);
    EXPECT_EQ(locale_writing_system(QLocale("en_GB")), W::Latin);
}
