#pragma once
// A fixture for the settings tests: a fresh home with the settings folder, and
// Log.txt open in the working folder so the "{}={}" lines can be read back.

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "support/fixture_texts.h"
#include "support/logged_test.h"
#include "support/test_env.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ztest {

class SettingsTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        std::filesystem::create_directories(settingsDir());
    }
    void TearDown() override
    {
        gf_setTestClock(std::nullopt);
        LoggedTest::TearDown();
    }

    std::filesystem::path settingsDir() const { return roamingAppData() / "Zavik"; }
    std::filesystem::path parametersFile() const { return settingsDir() / "parameters.xml"; }

    // Starts Log.txt afresh, for the next case of a table.
    static void restartLog()
    {
        g_log.close();
        gf_openLog();
    }

    // The file's entries in document order, as (name, value); a missing value reads "<none>".
    std::vector<std::pair<std::string, std::string>> fileEntries() const
    {
        pugi::xml_document doc;
        std::vector<std::pair<std::string, std::string>> entries;
        if (!doc.load_file(parametersFile().c_str())) {
            return entries;
        }
        for (pugi::xml_node e : doc.child("parameters").children("parameter")) {
            const pugi::xml_attribute v = e.attribute("value");
            entries.emplace_back(e.attribute("name").as_string(), v ? v.as_string() : "<none>");
        }
        return entries;
    }

    std::optional<std::string> storedValue(const std::string& key) const
    {
        for (const auto& [name, value] : fileEntries()) {
            if (name == key) {
                return value;
            }
        }
        return std::nullopt;
    }

    void writeParameters(const std::string& entries) const
    {
        writeFile(parametersFile(), parametersXml(entries));
    }

    static std::string entry(const std::string& name, const std::string& value) { return parameterEntry(name, value); }
};

}  // namespace ztest
