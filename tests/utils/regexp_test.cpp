/*
 * Iterates find_all with a range-based for loop and compares the matches it yields with the
 * expected ones.
 */
#include "utils/regexp.hpp"

#include <gtest/gtest.h>

using orvanth::utils::regexp::find_all;

TEST(FindAll, WalksEveryMatchInOrder)
{
    QStringList found;
    // Group 1 is the digit alone, so "cd2" is recorded as "cd2:2".
    for ( const auto& match : find_all(QRegularExpression("[a-z]+([0-9])"), "ab1 cd2, e3") )
        found.push_back(match.captured(0) + ":" + match.captured(1));
    EXPECT_EQ(found, (QStringList{"ab1:1", "cd2:2", "e3:3"}));
}

TEST(FindAll, NoMatchIsAnEmptyRange)
{
    int count = 0;
    for ( const auto& match : find_all(QRegularExpression("x"), "abc") )
    {
        (void)match;
        count++;
    }
    EXPECT_EQ(count, 0);
}
