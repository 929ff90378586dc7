// The licence key is a credential: whatever happens with it, no line of
// Log.txt holds it (nor more of it than the last four characters).

#include "window_state/exception_reporter.h"
#include "rt_standin_fixture.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/weather/weather_reader.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class RtLicenseLogTest : public ztest::RtStandinTest {
protected:
    // Runs what the start-up thread would, reporting an error as it does.
    static void asStartUp(const std::function<void()>& step)
    {
        try {
            step();
        } catch (...) {
            gf_handleException("lf_startUpZavik");
        }
    }
};

}  // namespace

TEST_F(RtLicenseLogTest, TheKeyNeverReachesTheLog)
{
    const std::string appKey = "APPK-SECRET-7777-WXYZ";
    const std::string key = ztest::g_testProKey;
    const std::filesystem::path appFile = roamingAppData() / "InsideSystems" / "RealTraffic.lic";

    // Two different keys, then a damaged file that holds a key, then a good one.
    ztest::writeFile(appFile, "{\"License\":\"" + appKey + "\"}");
    ztest::writeFile("RealTraffic.lic", "{\"License\":\"" + key + "\"}");
    asStartUp(gf_selectRtLicense);
    ztest::writeFile("RealTraffic.lic", "{\"License\":\"" + key);
    asStartUp(gf_selectRtLicense);
    ztest::writeFile("RealTraffic.lic", "License=" + key);
    asStartUp(gf_selectRtLicense);
    std::filesystem::remove(appFile);
    ztest::writeFile("RealTraffic.lic", "{\"License\":\"" + key + "\"}");
    asStartUp(gf_selectRtLicense);
    ASSERT_EQ(g_rtLicense, key);

    // Refused, failed and accepted logins, the weather reader, the logout.
    service().forceStatus("/v4/auth", 404, 1);
    asStartUp(gf_rtLogin);
    service().forceStatus("/v4/auth", 401, 1);
    asStartUp(gf_rtLogin);
    service().forceBody("/v4/auth", "{\"status\":", 1);
    asStartUp(gf_rtLogin);
    asStartUp(gf_rtLogin);
    ASSERT_FALSE(g_rtWeatherClient.guidCopy().empty());
    gf_setReaderUserPosition({52.3, 4.76, 100});
    std::thread reader(&gf_weatherReaderThread);
    ASSERT_TRUE(waitFor([&] { return service().requestsTo("/v4/weather").size() >= 2; }));
    g_rtWeatherClient.stop = true;
    reader.join();
    asStartUp(gf_rtLogout);
    server.stop();
    asStartUp(gf_rtLogin);

    gf_flushLog();
    const std::string log = ztest::readFile("Log.txt");
    ASSERT_NE(log.find("Error 900: You have two different RT licenses?"), std::string::npos);
    ASSERT_NE(log.find("Error 901: no license found in RealTraffic.lic"), std::string::npos);
    ASSERT_NE(log.find("Error 404: RT did not recognize your license"), std::string::npos);
    ASSERT_NE(log.find("Your RealTraffic license was taken from"), std::string::npos);
    ASSERT_NE(log.find("Authenticated at RT server"), std::string::npos);
    for (const std::string& k : {key, appKey}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(log.find(k), std::string::npos);
        EXPECT_EQ(log.find(k.substr(0, k.size() - 4)), std::string::npos);
        EXPECT_EQ(log.find(k.substr(0, 9)), std::string::npos);
    }
}
