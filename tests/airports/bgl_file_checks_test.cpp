/*
 * Tests the extension check, the quick scan for an airport section and the reading of whole BGL
 * files. The scan cases take a valid file image built from one airport, alter its section list or
 * single header bytes, write the result to disk and ask for a verdict. The last test reads raw
 * bytes back and probes the bounds of the word and field accessors.
 */
#include "airports/scan/bgl_bytes.h"
#include "airports/scan/bgl_file_checks.h"
#include "support/bgl_fixtures.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

class BglFileChecksTest : public ztest::WorkDirTest {};

TEST(BglFileChecks, OnlyTheTwoPlainSpellingsAreSceneryExtensions)
{
    for (const char* extension : {".BGL", ".bgl"}) {
        EXPECT_TRUE(gf_isBglExtension(extension)) << extension;
    }
    // Mixed case fails although both pure spellings pass, so the check does not fold case; the
    // leading dot is required too.
    for (const char* extension : {".Bgl", ".bGL", ".bgl2", "bgl", "", ".xml"}) {
        EXPECT_FALSE(gf_isBglExtension(extension)) << extension;
    }
}

TEST_F(BglFileChecksTest, TheQuickTestLooksForAnAirportSectionInsideTheFile)
{
    const auto airport = ztest::bglAirport("EDDF", {}, {ztest::bglSpot(0, 1, 1, 20.0f, 50.0, 8.5)});
    // Replaces the section list before serialising: {{}} gives one default section, which counts
    // as the airport section, while {} gives none.
    const auto withSections = [&](std::vector<datagen::BglSection> sections) {
        datagen::BglFile file = ztest::bglFileOf({airport});
        file.sections = std::move(sections);
        return datagen::gf_bglBytes(file);
    };
    // Patches a single byte after serialising, so the header can disagree with the contents that
    // follow it.
    const auto withWord = [&](std::size_t byte, std::uint8_t value) {
        auto bytes = datagen::gf_bglBytes(ztest::bglFileOf({airport}));
        bytes[byte] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool airport;
    };
    auto header60 = datagen::gf_bglBytes(ztest::bglFileOf({airport}));
    // 0x3C is 60, the header size this case is named after; the file must still be recognised.
    header60[4] = 0x3C;
    const Case cases[] = {
        {"an airport section", withSections({{}}), true},
        {"the airport section second", withSections({{0x19, false, 0}, {}}), true},
        {"20-byte subsection entries", withSections({{3, true, 0}}), true},
        {"a header size of 60", header60, true},
        {"no airport section", withSections({{0x19, false, 0}, {0x65, false, 0}}), false},
        {"no section", withSections({}), false},
        {"a section table reaching the end", withWord(20, 200), false},
        {"a section count that wraps in 32 bits", [&] {
             auto bytes = withWord(20, 0x33);  // 0xCCCCCCD3: 20 n + 56 is 20 modulo 2^32
             bytes[21] = bytes[22] = bytes[23] = 0xCC;
             bytes[20] = 0xCD;
             return bytes;
         }(), false},
        {"14 bytes", std::vector<std::uint8_t>(14, 3), false},
        {"an empty file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so no cleanup is needed between them.
        datagen::gf_writeBytes(c.bytes, "scenery.bgl");
        EXPECT_EQ(gf_bglHasAirportSection("scenery.bgl"), c.airport);
    }
    EXPECT_FALSE(gf_bglHasAirportSection("missing.bgl"));
}

TEST_F(BglFileChecksTest, AFileIsReadWholeWithItsLastWordPadded)
{
    datagen::gf_writeBytes({1, 2, 3, 4, 5, 6}, "six.bgl");
    const auto bytes = gf_readBglFile("six.bgl");
    ASSERT_TRUE(bytes);
    // Six bytes grow to eight, the next multiple of four, with zeros at the end.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
    const BglBytes words(*bytes);
    EXPECT_EQ(words.words(), 2u);
    EXPECT_EQ(words.word(1), 0x0605u);
    EXPECT_EQ(words.u32(2), 0x06050403u);  // fields need no alignment
    EXPECT_THROW(words.u32(5), std::out_of_range);
    // A two-byte read at 7 would need byte 8, one past the padded end.
    EXPECT_THROW(words.u16(7), std::out_of_range);
    // Index 2^62 times 4 bytes is 2^64, which would wrap to offset 0 and pass a naive bounds
    // check.
    EXPECT_THROW(words.word(std::uint64_t{1} << 62), std::out_of_range);  // no wrap-around
    EXPECT_FALSE(gf_readBglFile("missing.bgl"));
    // A directory exists under its path but has no content to read, so it must give the same
    // result as a missing file.
    fs::create_directory("folder.bgl");
    EXPECT_FALSE(gf_readBglFile("folder.bgl"));
    EXPECT_FALSE(gf_bglHasAirportSection("folder.bgl"));
}
