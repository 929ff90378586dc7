/*
 * Pins how single settings reach parameters.xml and come back. The ParameterBlockTest cases work
 * on documents in memory; the ParametersFileTest cases go through the setting objects, where a
 * save reads the whole file, changes or appends its own entry and writes everything back. That
 * cycle must not cost stored data when the file holds unknown keys, is damaged or unreadable, when
 * the disk fills up or when several threads save at once. Note that set also saves and logs a
 * text, whereas assign changes memory only.
 */
#include "foundation/settings/parameters_file.h"
#include "foundation/settings/settings_catalogue.h"
#include "settings_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/files/file_replace.h"

#include <functional>
#include <thread>

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

class ParametersFileTest : public ztest::SettingsTest {};

TEST(ParameterBlockTest, ReadOperationsConvertWithoutClampingAndLogNothing)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<meta/><parameters>
        <parameter name="I40" value="40"/><parameter name="I150" value="150"/><parameter name="Iabc" value="abc"/>
        <parameter name="Ihex" value=" 0x10"/><parameter name="Ibig" value="99999999999"/>
        <parameter name="Itail" value="-12abc"/><parameter name="Ineg" value="-1"/><parameter name="Inone"/>
        <parameter name="Byes" value="yes"/><parameter name="BTRUE" value="TRUE"/><parameter name="B1" value="1"/>
        <parameter name="Bt" value="t"/><parameter name="Bno" value="no"/><parameter name="B0" value="0"/>
        <parameter name="Bfalse" value="false"/><parameter name="Bempty" value=""/><parameter name="Bnone"/>
        <parameter name="S" value="a &amp; b"/><parameter name="S" value="second"/></parameters>)"));

    // The conversion takes a leading number and stops at the first character that does not fit:
    // "-12abc" gives -12, "abc" gives 0. Leading blanks and hexadecimal are accepted, and
    // 99999999999 ends at the largest 32-bit value. 150 comes back unchanged, because the limits
    // of a setting are applied by the load, not here.
    const std::pair<const char*, std::int32_t> ints[] = {{"I40", 40},        {"I150", 150},       {"Iabc", 0},
                                                         {"Ihex", 16},       {"Ibig", 2147483647}, {"Itail", -12},
                                                         {"Ineg", -1},       {"Inone", 0}};
    for (const auto& [key, expected] : ints) {
        EXPECT_EQ(gf_readIntParameter(doc, key), expected) << key;
    }
    // A text need not be a whole word to count as true: "t" is enough, and case does not matter
    // for "TRUE". An empty or absent value is false.
    const std::pair<const char*, bool> bools[] = {{"Byes", true}, {"BTRUE", true},   {"B1", true},
                                                  {"Bt", true},   {"Bno", false},    {"B0", false},
                                                  {"Bfalse", false}, {"Bempty", false}, {"Bnone", false}};
    for (const auto& [key, expected] : bools) {
        EXPECT_EQ(gf_readBoolParameter(doc, key), expected) << key;
    }
    // The first of two entries with one name counts.
    EXPECT_EQ(gf_readStringParameter(doc, "S"), "a & b");
    EXPECT_EQ(gf_readStringParameter(doc, "Inone"), "");
    // An entry without a value still yields 0, false or an empty text; only an absent entry yields
    // no result, so a caller can tell the two apart.
    EXPECT_FALSE(gf_readIntParameter(doc, "ABSENT").has_value());
    EXPECT_FALSE(gf_readBoolParameter(doc, "ABSENT").has_value());
    EXPECT_FALSE(gf_readStringParameter(doc, "ABSENT").has_value());
    EXPECT_EQ(gf_parameterXPath("LOG"), "/parameters/parameter[@name='LOG']");
    EXPECT_TRUE(gf_isLfolderName("lfolder3"));
    EXPECT_FALSE(gf_isLfolderName("LOG"));
}

TEST(ParameterBlockTest, AppendOperationsAddNameThenValueToDocumentsAndElementsOnly)
{
    pugi::xml_document doc;
    pugi::xml_node block = doc.append_child("parameters");
    EXPECT_TRUE(gf_appendBoolParameter(block, "LOG", false));
    EXPECT_TRUE(gf_appendIntParameter(block, "MAX_LIVE", -1));
    EXPECT_TRUE(gf_appendStringParameter(doc, "TOP", "x<y"));
    // Neither a null node nor a text node can have children, so nothing is added and the call
    // returns false.
    EXPECT_FALSE(gf_appendIntParameter(pugi::xml_node(), "NONE", 1));
    EXPECT_FALSE(gf_appendIntParameter(block.append_child(pugi::node_pcdata), "TEXT", 1));

    const pugi::xml_node first = block.first_child();
    EXPECT_STREQ(first.first_attribute().name(), "name");
    EXPECT_STREQ(first.first_attribute().next_attribute().name(), "value");
    // The result is an optional, so comparing it with false also fails when the entry is missing;
    // EXPECT_FALSE would let that pass.
    EXPECT_EQ(gf_readBoolParameter(doc, "LOG"), false);
    EXPECT_EQ(gf_readIntParameter(doc, "MAX_LIVE"), -1);
    // TOP went directly into the document, outside parameters, where the path used by the read
    // functions does not lead.
    EXPECT_STREQ(doc.child("parameter").attribute("value").as_string(), "x<y");
}

TEST_F(ParametersFileTest, ASaveAppendsOnceThenChangesTheEntryInPlace)
{
    writeParameters(entry("LOG", "true") + entry("UNKNOWN_KEY", "kept"));
    // The first set appends the missing entry; the second must find it again instead of adding
    // another DESTINATION.
    g_parDestination.set("EHAM");
    g_parDestination.set("EGLL");
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("LOG", "true"), Pair("UNKNOWN_KEY", "kept"),
                                           Pair("DESTINATION", "EGLL")));
    const auto lines = logLines();
    EXPECT_THAT(lines, ElementsAre("DESTINATION=EHAM", "DESTINATION=EGLL"));
    // The library's default layout: declaration, tab indentation, empty elements.
    EXPECT_EQ(ztest::readFile(parametersFile()),
              "<?xml version=\"1.0\"?>\n<parameters>\n" + entry("LOG", "true") + entry("UNKNOWN_KEY", "kept") +
                  entry("DESTINATION", "EGLL") + "</parameters>\n");
}

TEST_F(ParametersFileTest, ASaveIntoAnEntryWithoutValueStoresTheValue)
{
    // The entry has no value attribute, so the save has to add one to this element rather than
    // append a second MAX_LIVE.
    writeParameters("\t<parameter name=\"MAX_LIVE\" />\n");
    g_parMaxLive.value = 25;
    g_parMaxLive.save();
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("MAX_LIVE", "25")));
}

TEST_F(ParametersFileTest, ASaveWithoutFileWritesOnlyItsOwnEntry)
{
    // A save does not fill in defaults for the other keys; that is left to gf_loadParameters.
    g_parWeek.value = true;
    g_parWeek.save();
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("WEEK", "true")));

    // A well-formed file without a "parameters" element gets one.
    ztest::writeFile(parametersFile(), "<other/>");
    g_parWeek.save();
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("WEEK", "true")));
    EXPECT_THAT(ztest::readFile(parametersFile()), HasSubstr("<other />"));
}

TEST_F(ParametersFileTest, AnExistingFileThatCannotBeReadIsNeverWrittenOver)
{
    // Stands for a file that is there but cannot be opened (tests may run as root).
    fs::create_directory(parametersFile());
    ztest::writeFile(parametersFile() / "inside", "x");
    g_parLog.value = false;
    g_parLog.save();
    EXPECT_FALSE(g_parLog.removeFromFile());
    EXPECT_TRUE(fs::is_directory(parametersFile()));
    EXPECT_EQ(ztest::readFile(parametersFile() / "inside"), "x");
    const auto lines = logLines();
    // The value line appears although the save fails, so it tells the new value in memory, not
    // that it was stored.
    EXPECT_THAT(lines, Contains("LOG=false"));
    EXPECT_THAT(lines, Contains("saving xml did not work?"));
}

TEST_F(ParametersFileTest, ADamagedFileIsKeptAsideAndWhatCouldBeReadIsCarriedOver)
{
    gf_setTestClock(SystemTime(std::chrono::seconds(1781502426)));  // Mon Jun 15 05:47:06 2026 UTC
    // Cut short inside the third entry, as a crash while writing would leave it.
    const std::string damaged = "<?xml version=\"1.0\"?>\n<parameters>\n" + entry("LATERAL_RANGE", "55") +
                                entry("lfolder2", "/liveries") + "\t<parameter name=\"MAX_LIVE\" val";
    // The cut falls before the value of MAX_LIVE, so that entry is dropped while the two whole
    // ones before it are carried over.
    ztest::writeFile(parametersFile(), damaged);

    g_parWeek.value = true;
    g_parWeek.save();

    const fs::path aside = settingsDir() / "parameters.xml.damaged-20260615-054706";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ztest::readFile(aside), damaged);
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("LATERAL_RANGE", "55"), Pair("lfolder2", "/liveries"),
                                           Pair("WEEK", "true")));
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.front(), HasSubstr("===> " + parametersFile().string() + " is damaged ("));
    EXPECT_THAT(lines.front(), HasSubstr("kept as " + aside.string()));

    // A second damaged file in the same second does not replace the first copy.
    ztest::writeFile(parametersFile(), "<parameters");
    // The clock stands still, so both copies want the same name and the second takes the suffix
    // -2. This text holds no whole entry, which leaves WEEK alone in the new file.
    g_parWeek.save();
    EXPECT_EQ(ztest::readFile(aside), damaged);
    EXPECT_EQ(ztest::readFile(settingsDir() / "parameters.xml.damaged-20260615-054706-2"), "<parameters");
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("WEEK", "true")));
}

TEST_F(ParametersFileTest, ASaveThatFailsHalfWayLeavesTheOldFileWholeAndIsLogged)
{
    // Long texts, so the file is larger than what the full disk still takes.
    const std::string folder(3000, 'f');
    // The 3000 characters of the first entry already exceed the limit of 2048 bytes set below, so
    // writing straight into the file would lose the path and LOG behind it.
    writeParameters(entry("lfolder9", folder) + entry("MSFS_INSTALL_PATH", "C:/MSFS") + entry("LOG", "true"));
    const std::string before = ztest::readFile(parametersFile());
    ASSERT_GT(before.size(), 3000u);

    struct Case {
        const char* name;
        std::function<void()> change;
        const char* line;  // the value line logged before the failure, nullptr for none
    };
    const Case cases[] = {
        {"a save", [] { g_parMsfsInstallPath.set("D:/" + std::string(2000, 'p')); }, nullptr},
        {"a removal", [] { EXPECT_TRUE(g_parLog.removeFromFile()); }, "Parameter LOG removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        gf_failFileWritesAfterForTest(2048);  // the disk fills half way through the write
        // In the removal case removeFromFile returns true although the write fails: the result
        // tells that the entry was found, not that the file has changed.
        c.change();
        gf_failFileWritesAfterForTest(-1);
        EXPECT_EQ(ztest::readFile(parametersFile()), before) << "every entry the change never touched is still there";
        const auto lines = logLines();
        EXPECT_THAT(lines, Contains("saving xml did not work?"));
        EXPECT_THAT(lines, Contains(HasSubstr("parameters.xml: write: No space left on device")));
        if (c.line != nullptr) {
            EXPECT_THAT(lines, Contains(c.line));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(settingsDir()), fs::directory_iterator()), 1)
            << "no temporary file left";
    }
}

TEST_F(ParametersFileTest, RemovingAnEntryLogsItAndLeavesTheOthers)
{
    writeParameters(entry("LOG", "true") + entry("PROGRAM_VERSION", "10.4.2"));
    EXPECT_TRUE(g_parProgramVersion.removeFromFile());
    // The second removal finds nothing, returns false and adds no log line.
    EXPECT_FALSE(g_parProgramVersion.removeFromFile());
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("LOG", "true")));
    EXPECT_THAT(logLines(), ElementsAre("Parameter PROGRAM_VERSION removed"));

    // With no file at all, a removal must not create one.
    fs::remove(parametersFile());
    EXPECT_FALSE(g_parLog.removeFromFile());
    EXPECT_FALSE(fs::exists(parametersFile()));
}

TEST_F(ParametersFileTest, ValueLinesShowBoolsIntsAndTextsAsTheyAre)
{
    g_parLog.logValue();
    g_parMaxLive.logValue();
    g_parDestination.logValue();
    // assign logs nothing, so the one BLOCK_CALLSIGN line comes from logValue.
    g_parBlockCallsign.assign("KLM 123");
    g_parBlockCallsign.logValue();
    EXPECT_THAT(logLines(), ElementsAre("LOG=true", "MAX_LIVE=-1", "DESTINATION=", "BLOCK_CALLSIGN=KLM 123"));
}

TEST_F(ParametersFileTest, SavesFromSeveralThreadsLoseNoEntry)
{
    // Each save loads, changes and writes the whole file; overlapping cycles
    // would drop each other's entries.
    constexpr int rounds = 25;
    // Each thread owns one key, so the last value per key is known whatever the scheduling: i ends
    // at 24, which gives 24, D24 and, as 24 is even, true. Which entry is appended first is left
    // to chance, so their order is not checked.
    std::vector<std::thread> threads;
    threads.emplace_back([] {
        for (int i = 0; i < rounds; ++i) {
            g_parMaxLive.value = i;
            g_parMaxLive.save();
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < rounds; ++i) {
            g_parDestination.set("D" + std::to_string(i));
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < rounds; ++i) {
            g_parWeek.value = i % 2 == 0;
            g_parWeek.save();
        }
    });
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(storedValue("MAX_LIVE"), std::to_string(rounds - 1));
    EXPECT_EQ(storedValue("DESTINATION"), "D" + std::to_string(rounds - 1));
    EXPECT_EQ(storedValue("WEEK"), "true");
    EXPECT_EQ(fileEntries().size(), 3u);
}

TEST(TextSettingTest, ACopyIsAlwaysOneWholeValue)
{
    // Long enough to live on the heap, so a copy racing a replacement would tear or crash.
    const std::string a(200, 'a');
    const std::string b(300, 'b');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            // The two texts differ in letter and length, so a mixture of both, or one cut short,
            // matches neither.
            g_parBlockCallsign.assign(i % 2 == 0 ? a : b);
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        const std::string copy = g_parBlockCallsign.valueCopy();
        // Until the writer's first assign the setting may still be empty, which does not count as
        // torn.
        if (copy != a && copy != b && !copy.empty()) {
            ++torn;
        }
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}
