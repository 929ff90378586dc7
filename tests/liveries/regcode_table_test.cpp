#include "liveries/regcode_table.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

TEST(RegcodeTable, TheFirstEntryOfAKeyStays)
{
    RegcodeTable table;
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("D-AIPA"), table.end());  // nothing to search yet

    const auto [first, added] = table.try_emplace("D-AIPA", "DLH", "A320", "", true);
    EXPECT_TRUE(added);
    const auto [again, addedAgain] = table.try_emplace("D-AIPA", "KLM", "B738", "", false);
    EXPECT_FALSE(addedAgain);
    EXPECT_EQ(again->second, (RegcodeRecord{"DLH", "A320", "", true}));
    EXPECT_EQ(table.size(), 1u);

    // operator[] adds an empty record for a new key and keeps an existing one.
    EXPECT_EQ(table["D-AIPA"].airline, "DLH");
    table["PH-BXA"].type = "B738";
    EXPECT_EQ(table.at("PH-BXA"), (RegcodeRecord{"", "B738", "", false}));
    EXPECT_THROW(table.at("D-AIPB"), std::out_of_range);
    EXPECT_FALSE(table.contains("D-AIP"));
    EXPECT_FALSE(table.contains("D-AIPAX"));

    // A list keeps its first entry of a key too, and replaces the content.
    table = {{"", {"ZZZ", "", "", false}}, {"N1", {"AAL", "", "", false}}, {"N1", {"UAL", "", "", false}}};
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("").airline, "ZZZ");
    EXPECT_EQ(table.at("N1").airline, "AAL");
    EXPECT_FALSE(table.contains("D-AIPA"));

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.contains("N1"));
    table.try_emplace("N1");
    EXPECT_TRUE(table.contains("N1"));
}

TEST(RegcodeTable, EveryKeyIsFoundAcrossGrowth)
{
    // Keys of every length, many sharing long starts, added one at a time so
    // the index is rebuilt many times, then a second time through the
    // hashed path after a reserve.
    std::map<std::string, RegcodeRecord> expected;
    RegcodeTable grown;
    RegcodeTable reserved;
    constexpr int keyCount = 20000;
    reserved.reserve(keyCount);
    for (int i = 0; i < keyCount; ++i) {
        std::string key = std::to_string(i);
        if (i % 3 == 0) {
            key = "A-VERY-LONG-REGISTRATION-" + key;
        }
        const RegcodeRecord record{std::to_string(i % 97), std::to_string(i % 13), "", i % 2 == 0};
        expected.emplace(key, record);
        grown.try_emplace(key, record);
        reserved.tryEmplaceHashed(RegcodeTable::hashOf(key), key, record);
    }
    ASSERT_EQ(grown.size(), expected.size());
    ASSERT_EQ(reserved.size(), expected.size());
    for (const auto& [key, record] : expected) {
        ASSERT_TRUE(grown.contains(key)) << key;
        EXPECT_EQ(grown.at(key), record) << key;
        EXPECT_EQ(reserved.at(key), record) << key;
        EXPECT_FALSE(grown.contains(key + "x")) << key;
    }
    // Iteration gives each entry once, in the order added.
    int position = 0;
    for (const auto& [key, record] : grown) {
        EXPECT_EQ(expected.at(key), record);
        EXPECT_EQ(key.substr(key.find_last_of('-') + 1), std::to_string(position)) << key;
        ++position;
    }
    EXPECT_EQ(position, keyCount);
}
