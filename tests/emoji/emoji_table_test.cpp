/*
 * Checks the built-in emoji table in three ways: against the Python generator's output, against
 * fixed counts and general rules, and against picked rows and positions. The table is nested, with
 * groups holding subgroups and subgroups holding emoji; the helpers either flatten it in table
 * order or look up an entry by name. Only the two generator tests need outside help, namely the
 * script in the source tree and Unicode's test data, and they are skipped when the data is not
 * found. The remaining tests read the table alone.
 */
#include "emoji/emoji_group.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

using namespace orvanth::emoji;

namespace {

// The build has to define ORVANTH_SOURCE_DIR as a string literal, because QStringLiteral accepts
// nothing else.
const QString source_dir = QStringLiteral(ORVANTH_SOURCE_DIR);

QString generator()
{
    return source_dir + QStringLiteral("/scripts/generate_emoji_table.py");
}

/// Unicode's emoji test data, as Debian's unicode-data installs it.
QString emoji_test_txt()
{
    QString path = qEnvironmentVariable("ORVANTH_EMOJI_TEST_TXT");
    // An empty variable counts as unset. A path that is set but does not exist is not replaced by
    // this default; it gives the empty result that makes callers skip.
    if ( path.isEmpty() )
        path = QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt");
    return QFile::exists(path) ? path : QString();
}

// Returns the script's standard output. On failure it records a test failure and returns nothing,
// but the calling test goes on, so callers need a check of their own that stops them.
QByteArray run_generator(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("python3")), QStringList{generator()} + arguments);
    // The limit is two minutes, given in milliseconds. waitForFinished also returns false when the
    // process could not start, for instance because python3 was not found.
    if ( !process.waitForFinished(120000) || process.exitCode() != 0 )
    {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// The pointers refer to the table's own objects, so a row owns nothing and can be copied freely.
struct Row
{
    const EmojiGroup* group;
    const EmojiSubGroup* subgroup;
    const Emoji* emoji;
};

std::vector<Row> all_rows()
{
    std::vector<Row> rows;
    // The innermost loop must bind by reference, since the address of each element is stored; the
    // address of a loop copy would dangle.
    for ( const EmojiGroup* group : EmojiGroup::table )
        for ( const EmojiSubGroup* subgroup : group->children )
            for ( const Emoji& emoji : subgroup->emoji )
                rows.push_back({group, subgroup, &emoji});
    return rows;
}

// Each call flattens the table again and scans it. The result remains valid after that temporary
// list is gone, because it points into the table itself. An unknown name gives nullptr.
const Emoji* find(const QString& name)
{
    for ( const Row& row : all_rows() )
        if ( row.emoji->name == name )
            return row.emoji;
    return nullptr;
}

const EmojiSubGroup* find_subgroup(const QString& name)
{
    for ( const EmojiGroup* group : EmojiGroup::table )
        for ( const EmojiSubGroup* subgroup : group->children )
            if ( subgroup->name == name )
                return subgroup;
    return nullptr;
}

// The subgroup must not be null, so a name passed through find_subgroup has to exist in the table.
QStringList names(const EmojiSubGroup* subgroup)
{
    QStringList result;
    for ( const Emoji& emoji : subgroup->emoji )
        result.push_back(emoji.name);
    return result;
}

/// The slug rule, worked out here on code points rather than UTF-16 units.
QString slug_of(const QString& unicode)
{
    // Hexadecimal digits are lower case without leading zeros, so U+00AE U+FE0F gives "ae-fe0f".
    // toUcs4 joins surrogate pairs first: U+1F600 becomes "1f600", where UTF-16 units would give
    // "d83d-de00".
    QStringList parts;
    for ( char32_t cp : unicode.toUcs4() )
        parts.push_back(QString::number(uint(cp), 16));
    return parts.join(QLatin1Char('-'));
}

} // namespace

TEST(EmojiTable, MatchesTheGeneratorRowByRow)
{
    QString input = emoji_test_txt();
    if ( input.isEmpty() )
        GTEST_SKIP() << "emoji-test.txt not found: install Debian's unicode-data (scripts/setup.sh)";

    QList<QByteArray> lines = run_generator({QStringLiteral("--rows"), input}).split('\n');
    // The final newline leaves an empty last piece after the split. When the generator fails, that
    // piece is the only one, so the list ends up empty and the size check below stops the test.
    if ( !lines.isEmpty() && lines.back().isEmpty() )
        lines.pop_back();
    std::vector<Row> rows = all_rows();
    // This has to be an ASSERT, since the loop uses one index for both lists.
    ASSERT_EQ(size_t(lines.size()), rows.size());

    for ( size_t i = 0; i < rows.size(); i++ )
    {
        // The columns are group, subgroup, name, code points in hexadecimal separated by blanks,
        // and slug.
        QStringList fields = QString::fromUtf8(lines[qsizetype(i)]).split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 5) << lines[qsizetype(i)].toStdString();
        std::u32string code_points;
        for ( const QString& cp : fields[3].split(QLatin1Char(' ')) )
            code_points.push_back(char32_t(cp.toUInt(nullptr, 16)));
        QString unicode = QString::fromUcs4(code_points.data(), qsizetype(code_points.size()));

        SCOPED_TRACE("row " + std::to_string(i) + ": " + fields[2].toStdString());
        EXPECT_EQ(rows[i].group->name, fields[0]);
        EXPECT_EQ(rows[i].subgroup->name, fields[1]);
        EXPECT_EQ(rows[i].emoji->name, fields[2]);
        EXPECT_EQ(rows[i].emoji->unicode, unicode);
        EXPECT_EQ(rows[i].emoji->slug, fields[4]);
    }
}

TEST(EmojiTable, CommittedSourceIsWhatTheGeneratorWrites)
{
    QString input = emoji_test_txt();
    if ( input.isEmpty() )
        GTEST_SKIP() << "emoji-test.txt not found: install Debian's unicode-data (scripts/setup.sh)";

    // The script writes into a temporary folder, so running the test leaves the source tree
    // unchanged.
    QTemporaryDir dir;
    QString output = dir.filePath(QStringLiteral("emoji_data.cpp"));
    run_generator({input, output});

    QFile written(output);
    QFile committed(source_dir + QStringLiteral("/src/emoji/emoji_data.cpp"));
    // A generator run that wrote no file is caught here, because the return value above is not
    // looked at.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full, as EXPECT_EQ
    // would.
    EXPECT_TRUE(written.readAll() == committed.readAll())
        << "src/emoji/emoji_data.cpp differs from the generator's output: rerun scripts/generate_emoji_table.py";
}

TEST(EmojiTable, GroupsSubgroupsAndRowCounts)
{
    // Each number is the count of emoji in one subgroup, in table order; Flags, for example, has
    // three subgroups with 8, 258 and 3 rows.
    const std::vector<std::pair<QString, std::vector<int>>> expected{
        {"Smileys & Emotion", {14, 9, 6, 7, 13, 5, 12, 3, 3, 26, 8, 8, 9, 3, 22, 14}},
        {"People & Body", {9, 9, 7, 6, 7, 3, 18, 18, 10, 68, 14, 21, 17, 3, 38, 5}},
        {"Animals & Nature", {64, 18, 1, 8, 11, 16, 11, 16}},
        {"Food & Drink", {19, 15, 34, 17, 5, 14, 20, 7}},
        {"Travel & Places", {7, 9, 27, 6, 17, 50, 9, 13, 2, 31, 47}},
        {"Activities", {21, 6, 27, 24, 7}},
        {"Objects", {45, 9, 9, 9, 6, 14, 16, 17, 10, 13, 7, 23, 6, 25, 7, 7, 25, 9}},
        {"Symbols", {13, 13, 21, 12, 13, 24, 3, 6, 7, 2, 21, 13, 39, 34}},
        {"Flags", {8, 258, 3}},
    };
    ASSERT_EQ(EmojiGroup::table.size(), expected.size());
    size_t subgroups = 0;
    for ( size_t g = 0; g < expected.size(); g++ )
    {
        const EmojiGroup* group = EmojiGroup::table[g];
        EXPECT_EQ(group->name, expected[g].first);
        // The inner loop indexes both lists by s, so a difference in length must end the test
        // first.
        ASSERT_EQ(group->children.size(), expected[g].second.size()) << group->name.toStdString();
        for ( size_t s = 0; s < group->children.size(); s++ )
            EXPECT_EQ(int(group->children[s]->emoji.size()), expected[g].second[s])
                << group->children[s]->name.toStdString();
        subgroups += group->children.size();
    }
    // The groups contribute 16 + 16 + 8 + 8 + 11 + 5 + 18 + 14 + 3 subgroups, which makes 99.
    EXPECT_EQ(subgroups, 99u);
    EXPECT_EQ(all_rows().size(), 1741u);
    EXPECT_EQ(find_subgroup("sky & weather")->emoji.size(), 47u);
    EXPECT_EQ(find_subgroup("country-flag")->emoji.size(), 258u);
}

TEST(EmojiTable, EveryRowFollowsTheRules)
{
    QSet<QString> unicodes, row_names;
    int joined = 0;
    for ( const Row& row : all_rows() )
    {
        const Emoji& emoji = *row.emoji;
        SCOPED_TRACE(emoji.name.toStdString());
        EXPECT_EQ(emoji.slug, slug_of(emoji.unicode));
        QList<uint> cps = emoji.unicode.toUcs4();
        EXPECT_GE(cps.size(), 1);
        // "kiss: woman, man" reaches the limit of 8: four visible symbols, three joiners and one
        // variation selector.
        EXPECT_LE(cps.size(), 8);
        // U+200D is the zero-width joiner, which fuses several emoji into one picture.
        bool has_joiner = cps.contains(0x200D);
        joined += has_joiner;
        for ( uint cp : cps )
        {
            EXPECT_FALSE(cp >= 0x1F3FB && cp <= 0x1F3FF) << "skin tone";
            EXPECT_FALSE(cp == 0x1F9B0 || cp == 0x1F9B2) << "red hair or bald";
            // The gender signs may stand alone, as in "female sign" (2640-fe0f), but not in a
            // sequence that contains a joiner.
            if ( cp == 0x2640 || cp == 0x2642 )
            {
                EXPECT_FALSE(has_joiner) << "gendered sequence";
            }
        }
        // Both sets are checked before the row is inserted, so a repeat is reported at its second
        // occurrence. Unique names also matter to find, which returns the first match.
        EXPECT_FALSE(unicodes.contains(emoji.unicode));
        EXPECT_FALSE(row_names.contains(emoji.name));
        unicodes.insert(emoji.unicode);
        row_names.insert(emoji.name);
    }
    // Rows are counted, not joiners: the kiss sequence has three and adds one.
    EXPECT_EQ(joined, 111);
}

struct SpotCase
{
    friend void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    const char* name;
    std::u32string code_points;
    const char* slug;
};

class EmojiTableSpots : public ::testing::TestWithParam<SpotCase> {};

TEST_P(EmojiTableSpots, NameUnicodeAndSlug)
{
    const SpotCase& spot = GetParam();
    // Some names hold typographic quotes or accents, so they are decoded as UTF-8, whereas slugs
    // are plain hexadecimal text.
    const Emoji* emoji = find(QString::fromUtf8(spot.name));
    ASSERT_NE(emoji, nullptr) << spot.name;
    EXPECT_EQ(emoji->unicode, QString::fromUcs4(spot.code_points.data(), qsizetype(spot.code_points.size())));
    EXPECT_EQ(emoji->slug, QString::fromLatin1(spot.slug));
}

// The rows cover slugs of different shapes. The keycap begins with an ordinary '#', whose code is
// 23 in hexadecimal, followed by the selector and the enclosing keycap, hence "23-fe0f-20e3".
INSTANTIATE_TEST_SUITE_P(Rows, EmojiTableSpots, ::testing::Values(
    SpotCase{"grinning_face", "grinning face", U"\U0001F600", "1f600"},
    SpotCase{"registered", "registered", U"\u00AE\uFE0F", "ae-fe0f"},
    SpotCase{"keycap_hash", "keycap: #", U"#\uFE0F\u20E3", "23-fe0f-20e3"},
    SpotCase{"keycap_ten", "keycap: 10", U"\U0001F51F", "1f51f"},
    SpotCase{"kiss_woman_man", "kiss: woman, man", U"\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468",
             "1f469-200d-2764-fe0f-200d-1f48b-200d-1f468"},
    SpotCase{"flag_united_states", "flag: United States", U"\U0001F1FA\U0001F1F8", "1f1fa-1f1f8"},
    SpotCase{"man_curly_hair", "man: curly hair", U"\U0001F468\u200D\U0001F9B1", "1f468-200d-1f9b1"},
    SpotCase{"rainbow_flag", "rainbow flag", U"\U0001F3F3\uFE0F\u200D\U0001F308", "1f3f3-fe0f-200d-1f308"},
    SpotCase{"female_sign", "female sign", U"\u2640\uFE0F", "2640-fe0f"},
    SpotCase{"frog", "frog", U"\U0001F438", "1f438"},
    SpotCase{"flag_wales", "flag: Wales", U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F",
             "1f3f4-e0067-e0062-e0077-e006c-e0073-e007f"},
    SpotCase{"typographic_apostrophe", "flag: Côte d’Ivoire", U"\U0001F1E8\U0001F1EE", "1f1e8-1f1ee"},
    SpotCase{"curly_quotes", "Japanese “here” button", U"\U0001F201", "1f201"}
), [](const auto& info) { return std::string(info.param.label); });

TEST(EmojiTable, ArrangementOfTheTable)
{
    std::vector<Row> rows = all_rows();
    EXPECT_EQ(rows.front().emoji->name, "grinning face");
    EXPECT_EQ(rows.back().emoji->name, "flag: Wales");

    QStringList firsts;
    for ( const EmojiGroup* group : EmojiGroup::table )
        firsts.push_back(group->children.front()->emoji.front().name);
    // Comparing whole ordered lists makes a row that moved fail just like one that is absent.
    EXPECT_EQ(firsts, (QStringList{"grinning face", "waving hand", "monkey face", "grapes",
        "globe showing Europe-Africa", "jack-o-lantern", "glasses", "ATM sign", "chequered flag"}));

    EXPECT_EQ(names(find_subgroup("person")), (QStringList{"baby", "child", "boy", "girl", "person",
        "person: blond hair", "man", "person: beard", "man: curly hair", "man: white hair", "woman",
        "woman: curly hair", "person: curly hair", "woman: white hair", "person: white hair", "older person",
        "old man", "old woman"}));
    EXPECT_EQ(names(find_subgroup("heart")).first(), "love letter");
    EXPECT_EQ(names(find_subgroup("heart")).last(), "white heart");
    EXPECT_EQ(names(find_subgroup("emotion")).first(), "kiss mark");
    EXPECT_EQ(names(find_subgroup("emotion")).last(), "ZZZ");
    EXPECT_EQ(names(find_subgroup("hotel")), (QStringList{"bellhop bell", "luggage"}));
    EXPECT_EQ(names(find_subgroup("currency")), (QStringList{"currency exchange", "heavy dollar sign"}));
    EXPECT_EQ(names(find_subgroup("subdivision-flag")), (QStringList{"flag: England", "flag: Scotland", "flag: Wales"}));
    EXPECT_EQ(names(find_subgroup("person-symbol")), (QStringList{"speaking head", "bust in silhouette",
        "busts in silhouette", "people hugging", "footprints"}));

    QStringList tools = names(find_subgroup("tool"));
    // The offsets pin neighbours without fixing where they stand in the list. A missing second
    // name has index -1, which can never equal the first index plus one, as that is at least 0.
    EXPECT_EQ(tools.indexOf("bomb"), tools.indexOf("crossed swords") + 1);
    EXPECT_EQ(tools.indexOf("boomerang"), tools.indexOf("bomb") + 1);
    QStringList family = names(find_subgroup("family"));
    EXPECT_EQ(family.indexOf("family"), family.indexOf("couple with heart: woman, woman") + 1);
    EXPECT_EQ(family.indexOf("family: man, woman, boy"), family.indexOf("family") + 1);
    QStringList flags = names(find_subgroup("country-flag"));
    EXPECT_EQ(flags.first(), "flag: Ascension Island");
    EXPECT_EQ(flags.last(), "flag: Zimbabwe");

    // Emoji 14.0 is in, 15.0 is not.
    EXPECT_NE(find("saluting face"), nullptr);
    EXPECT_NE(find("heavy equals sign"), nullptr);
    EXPECT_EQ(find("shaking face"), nullptr);
}

TEST(EmojiRecord, CopySharesAndOutlivesNothing)
{
    const Emoji& original = EmojiGroup::table[0]->children[0]->emoji[0];
    // constData reads the buffer's address without detaching, so equal addresses after the copy
    // show that the text is shared. A call to data() on a non-const string could make a separate
    // buffer and spoil the comparison.
    const QChar* name_data = original.name.constData();
    {
        Emoji copy = original;
        EXPECT_EQ(copy.name.constData(), name_data);
        EXPECT_EQ(copy.unicode.constData(), original.unicode.constData());
        EXPECT_EQ(copy.slug.constData(), original.slug.constData());
    }
    // The copy has been destroyed by now, so these checks show that its end left the shared text
    // in place.
    EXPECT_EQ(original.name, "grinning face");
    EXPECT_EQ(original.name.constData(), name_data);
    EXPECT_EQ(original.slug, "1f600");
}
