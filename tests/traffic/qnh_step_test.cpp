/*
 * Checks how the QNH in a weather reply is read, judged and published. One call of
 * gf_applyWeatherQnh either sets the same value in the weather client, the traffic client, g_qnh
 * and the main window, or leaves all four as they were. Each table row starts from 1000 hPa, which
 * differs from the 1013 used as a fallback, so an unchanged value can be told from a replaced one.
 * A second test counts repaints to see when a value is published again.
 */
#include "foundation/log.h"
#include "support/logged_test.h"
#include "traffic/weather/qnh.h"
#include "traffic/weather/qnh_step.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/top_repaints.h"

#include <gtest/gtest.h>

#include <optional>

using nlohmann::json;

namespace {

class QnhStepTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        setAll(1000);
    }

    static void setAll(std::int32_t hpa)
    {
        g_rtWeatherClient.qnh = hpa;
        g_rtTrafficClient.qnh = hpa;
        g_qnh = hpa;
        g_window.qnhShown = hpa;
    }

    // Applies the reply; returns the log lines it wrote.
    std::vector<std::string> apply(const std::string& replyText)
    {
        // The log grows throughout a test, so only the lines past this count belong to the reply.
        const std::size_t before = logLines().size();
        gf_applyWeatherQnh(json::parse(replyText), replyText);
        const auto lines = logLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }
};

struct QnhCase {
    const char* reply;
    std::int32_t published;  // the QNH everywhere afterwards (1000: unchanged)
    const char* warning;     // the warning written, "" for none
};

}  // namespace

TEST_F(QnhStepTest, ReadingsTable)
{
    // Numbers are rounded to the nearest hPa, and 930 to 1080 is accepted. Anything above is taken
    // as hundredths of an inch of mercury: 2992 becomes 1013, while 1081 becomes 366 and is
    // refused. Text goes through stoi, which skips leading blanks and stops at the first
    // non-digit, so " 1008hPa" gives 1008. Text that stoi rejects and a boolean fall back to 1013
    // with a warning; a missing, null or empty value changes nothing.
    const QnhCase cases[] = {
        {R"({"data":{"QNH":1013}})", 1013, ""},
        {R"({"data":{"QNH":2992}})", 1013, ""},
        {R"({"data":{"QNH":2958}})", 1002, ""},
        {R"({"data":{"QNH":29.92}})", 1000, "===> Strange QNH 30 found in {\"data\":{\"QNH\":29.92}}"},
        {R"({"data":{"QNH":1013.5}})", 1014, ""},
        {R"({"data":{"QNH":1012.4}})", 1012, ""},
        {R"({"data":{"QNH":"1008"}})", 1008, ""},
        {R"({"data":{"QNH":" 1008hPa"}})", 1008, ""},
        {R"({"data":{"QNH":"abc"}})", 1013, "===> QNH string invalid arg: stoi"},
        {R"({"data":{"QNH":""}})", 1000, "===> No QNH found in {\"data\":{\"QNH\":\"\"}}"},
        {R"({"data":{"QNH":" "}})", 1013, "===> QNH string invalid arg: stoi"},
        {R"({"data":{"QNH":"99999999999"}})", 1013, "===> QNH string out of range: stoi"},
        {R"({"data":{"QNH":99999999999}})", 1000, "===> Strange QNH 33865307000 found in {\"data\":{\"QNH\":99999999999}}"},
        {R"({"data":{"QNH":true}})", 1013, "===> No QNH found in {\"data\":{\"QNH\":true}}"},
        {R"({"data":{"QNH":null}})", 1000, "===> No QNH found in {\"data\":{\"QNH\":null}}"},
        {R"({"data":{}})", 1000, "===> No QNH found in {\"data\":{}}"},
        {R"({"status":200})", 1000, "===> No QNH found in {\"status\":200}"},
        {R"({"data":[1,2]})", 1000, "===> No QNH found in {\"data\":[1,2]}"},
        {R"({"data":{"QNH":929}})", 1000, "===> Strange QNH 929 found in {\"data\":{\"QNH\":929}}"},
        {R"({"data":{"QNH":930}})", 930, ""},
        {R"({"data":{"QNH":1080}})", 1080, ""},
        {R"({"data":{"QNH":1081}})", 1000, "===> Strange QNH 366 found in {\"data\":{\"QNH\":1081}}"},
    };
    for (const QnhCase& c : cases) {
        SCOPED_TRACE(c.reply);
        // Without this an accepted value would carry over, and a later row expecting 1000 would
        // fail.
        setAll(1000);
        const auto lines = apply(c.reply);
        EXPECT_EQ(g_rtWeatherClient.qnh, c.published);
        EXPECT_EQ(g_rtTrafficClient.qnh, c.published);
        EXPECT_EQ(g_qnh, c.published);
        EXPECT_EQ(g_window.qnhShown, c.published);
        if (*c.warning == '\0') {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // Must be an ASSERT, since the next line reads the first element.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.warning);
        }
    }
}

TEST_F(QnhStepTest, ARepeatedValueIsPublishedOnceButStandardPressureEveryTime)
{
    // Starts from idle so that the switch to running can be seen.
    g_window.weatherLight = g_lightIdle;
    const std::int64_t start = lf_topRepaints();
    apply(R"({"data":{"QNH":1005}})");
    EXPECT_EQ(lf_topRepaints(), start + 1);
    EXPECT_EQ(g_window.weatherLight, g_lightRunning) << "an accepted QNH lights an idle weather light";
    apply(R"({"data":{"QNH":1005}})");
    EXPECT_EQ(lf_topRepaints(), start + 1);
    apply(R"({"data":{"QNH":1013}})");
    apply(R"({"data":{"QNH":1013}})");
    // One repaint for the first 1005, none for its repeat and one for each 1013 make three.
    EXPECT_EQ(lf_topRepaints(), start + 3);
}
