/*
 * Turns scenario JSON into a Scenario, or throws a ScenarioError that says where the text is
 * wrong. Each section is first checked for unknown keys, then its values are read over the
 * defaults already in the struct, so whatever the text leaves out keeps its default. Range and
 * presence checks follow the reads, and the first error ends the whole parse, so a caller never
 * gets a half-filled scenario. The file loader adds the file's name to the errors and its folder
 * as the base for relative paths.
 */
#include "platform/simconnect/standin/scenario.h"

#include "platform/simconnect/standin/zulu_time.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace simconnect::standin {

namespace {

using Json = nlohmann::json;

// A typo in a hand-written scenario must not pass silently.
void lf_onlyKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> keys)
{
    // The reads that follow find no keys in a value that is not an object and would quietly leave
    // every default in place, so such a value is refused here.
    if (!object.is_object()) {
        throw ScenarioError(fmt::format("{}: an object is expected", where));
    }
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            throw ScenarioError(fmt::format("{}: unknown key \"{}\"", where, key));
        }
    }
}

// A missing key leaves value as the caller set it, which is how defaults survive. A key that is
// present with null counts as given and fails as the wrong type.
template <class T>
void lf_read(const Json& object, std::string_view where, const char* key, T& value)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    try {
        value = it->get<T>();
    } catch (const Json::exception&) {
        throw ScenarioError(fmt::format("{}: \"{}\" has the wrong type", where, key));
    }
}

// Chosen for optional fields, where a key left out must stay distinct from one given as 0 or as an
// empty text. The inner call uses the plain overload on a local T, so the optional is set only
// after the conversion has succeeded.
template <class T>
void lf_read(const Json& object, std::string_view where, const char* key, std::optional<T>& value)
{
    if (object.contains(key)) {
        T v{};
        lf_read(object, where, key, v);
        value = std::move(v);
    }
}

// The array size is part of the type: a new action needs its entry here and a higher count. A
// count above the number of entries would leave one with an empty name, and lf_step relies on the
// empty name being unknown.
constexpr std::array<std::pair<std::string_view, StepAction>, 12> lf_actions = {{
    {"startFlight", StepAction::startFlight},
    {"park", StepAction::park},
    {"taxi", StepAction::taxi},
    {"fly", StepAction::fly},
    {"teleport", StepAction::teleport},
    {"loadFlight", StepAction::loadFlight},
    {"endFlight", StepAction::endFlight},
    {"quit", StepAction::quit},
    {"loseConnections", StepAction::loseConnections},
    {"setFrameRate", StepAction::setFrameRate},
    {"addObject", StepAction::addObject},
    {"removeObject", StepAction::removeObject},
}};

constexpr std::array<std::pair<std::string_view, ObjectType>, 4> lf_objectTypes = {{
    {"aircraft", ObjectType::aircraft},
    {"helicopter", ObjectType::helicopter},
    {"boat", ObjectType::boat},
    {"groundVehicle", ObjectType::groundVehicle},
}};

// Both name tables share this search. Matching is exact and case-sensitive, so "Taxi" is refused
// where "taxi" is found.
template <class T, std::size_t N>
T lf_named(const std::array<std::pair<std::string_view, T>, N>& table, const std::string& name, std::string_view where)
{
    for (const auto& [n, value] : table) {
        if (n == name) {
            return value;
        }
    }
    throw ScenarioError(fmt::format("{}: unknown name \"{}\"", where, name));
}

// Either value may be missing, and only those present are checked. The limits themselves are
// allowed: a longitude of -180 or 180 passes, 180.5 does not.
void lf_checkPosition(const std::optional<double>& lat, const std::optional<double>& lon, std::string_view where)
{
    if ((lat && (*lat < -90 || *lat > 90)) || (lon && (*lon < -180 || *lon > 180))) {
        throw ScenarioError(fmt::format("{}: latitude or longitude out of range", where));
    }
}

// number is the zero-based place in the list, so an error in the first step reads "steps[0]: ...".
// Every step may carry any of the known keys; the checks at the end only ask for those that its
// action cannot do without.
ScenarioStep lf_step(const Json& j, std::size_t number)
{
    const std::string where = fmt::format("steps[{}]", number);
    lf_onlyKeys(j, where,
                {"at", "do", "lat", "lon", "altFt", "headingDeg", "groundSpeedKt", "verticalSpeedFpm", "onGround",
                 "title", "atcModel", "atcId", "fileName", "originSeconds", "frameRate", "type"});
    ScenarioStep step;
    std::string action;
    // When "do" is missing, action stays empty and the lookup below throws, so no separate
    // presence check is needed.
    lf_read(j, where, "do", action);
    step.action = lf_named(lf_actions, action, where);
    lf_read(j, where, "at", step.atSeconds);
    lf_read(j, where, "lat", step.latitude);
    lf_read(j, where, "lon", step.longitude);
    lf_read(j, where, "altFt", step.altitudeFt);
    lf_read(j, where, "headingDeg", step.headingDeg);
    lf_read(j, where, "groundSpeedKt", step.groundSpeedKt);
    lf_read(j, where, "verticalSpeedFpm", step.verticalSpeedFpm);
    lf_read(j, where, "onGround", step.onGround);
    lf_read(j, where, "title", step.title);
    lf_read(j, where, "atcModel", step.atcModel);
    lf_read(j, where, "atcId", step.atcId);
    lf_read(j, where, "fileName", step.fileName);
    lf_read(j, where, "originSeconds", step.originSeconds);
    lf_read(j, where, "frameRate", step.frameRate);
    // Read only when present, because lf_named would refuse the empty name of a missing type.
    if (j.contains("type")) {
        std::string type;
        lf_read(j, where, "type", type);
        step.objectType = lf_named(lf_objectTypes, type, where);
    }
    if (step.atSeconds < 0 || step.originSeconds < 0) {
        throw ScenarioError(fmt::format("{}: times must not be negative", where));
    }
    // Runs for every action, so a position that an action does not require must still be in range
    // when it is given.
    lf_checkPosition(step.latitude, step.longitude, where);
    const bool needsPosition = step.action == StepAction::teleport || step.action == StepAction::addObject;
    if (needsPosition && (!step.latitude || !step.longitude)) {
        throw ScenarioError(fmt::format("{}: \"{}\" needs lat and lon", where, action));
    }
    if (step.action == StepAction::taxi && !step.groundSpeedKt) {
        throw ScenarioError(fmt::format("{}: \"taxi\" needs groundSpeedKt", where));
    }
    // value_or makes a missing atcId and an empty one the same error.
    if ((step.action == StepAction::addObject || step.action == StepAction::removeObject) &&
        step.atcId.value_or("").empty()) {
        throw ScenarioError(fmt::format("{}: \"{}\" needs atcId", where, action));
    }
    // The free-running thread divides by the world's frame rate to get the length of a frame, so
    // zero has to be stopped before it gets there.
    if (step.action == StepAction::setFrameRate && !(step.frameRate > 0)) {
        throw ScenarioError(fmt::format("{}: \"setFrameRate\" needs a frameRate above 0", where));
    }
    return step;
}

}  // namespace

// baseFolder matters only for a relative trace path; nothing is opened or read here.
Scenario parseScenario(std::string_view json, const std::filesystem::path& baseFolder)
{
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error& e) {
        throw ScenarioError(fmt::format("not JSON: {}", e.what()));
    }
    lf_onlyKeys(root, "scenario",
                {"simulator", "openFailsUntilSeconds", "userObjectId", "firstAiObjectId", "frameRate", "simSpeed",
                 "objectAddedAfterFrames", "maxAiObjects", "zulu", "ground", "ai", "user", "trace", "failures",
                 "recordingLimit", "steps"});
    Scenario s;
    if (const auto it = root.find("simulator"); it != root.end()) {
        lf_onlyKeys(*it, "simulator", {"name", "version", "versionMismatch"});
        lf_read(*it, "simulator", "name", s.simulatorName);
        lf_read(*it, "simulator", "versionMismatch", s.versionMismatch);
        if (it->contains("version")) {
            std::vector<std::uint32_t> v;
            lf_read(*it, "simulator", "version", v);
            // Read as a list first and copied only when complete: [12, 1, 0] is refused rather
            // than leaving the last part at its default.
            if (v.size() != 4) {
                throw ScenarioError("simulator: \"version\" needs four numbers");
            }
            s.versionMajor = v[0];
            s.versionMinor = v[1];
            s.buildMajor = v[2];
            s.buildMinor = v[3];
        }
    }
    lf_read(root, "scenario", "openFailsUntilSeconds", s.openFailsUntilSeconds);
    lf_read(root, "scenario", "userObjectId", s.userObjectId);
    lf_read(root, "scenario", "firstAiObjectId", s.firstAiObjectId);
    lf_read(root, "scenario", "frameRate", s.frameRate);
    lf_read(root, "scenario", "simSpeed", s.simSpeed);
    lf_read(root, "scenario", "objectAddedAfterFrames", s.objectAddedAfterFrames);
    lf_read(root, "scenario", "maxAiObjects", s.maxAiObjects);
    lf_read(root, "scenario", "recordingLimit", s.recordingLimit);
    // Checked after the reads, so the test covers the values that will be used, whether given or
    // default.
    if (!(s.frameRate > 0) || !(s.simSpeed > 0)) {
        throw ScenarioError("scenario: frameRate and simSpeed must be above 0");
    }
    if (const auto it = root.find("zulu"); it != root.end()) {
        lf_onlyKeys(*it, "zulu", {"year", "dayOfYear", "seconds"});
        // Begins with the defaults of ZuluTime, so a section with only "seconds" keeps the default
        // year and day.
        ZuluTime z;
        lf_read(*it, "zulu", "year", z.year);
        lf_read(*it, "zulu", "dayOfYear", z.dayOfYear);
        lf_read(*it, "zulu", "seconds", z.secondsOfDay);
        // Days count from 1, while seconds run from 0 up to but not including 86400: 86399 passes,
        // and 86400 would already be second 0 of the next day.
        if (z.dayOfYear < 1 || z.dayOfYear > 366 || z.secondsOfDay < 0 || z.secondsOfDay >= 86400) {
            throw ScenarioError("zulu: day of year or seconds out of range");
        }
        s.zuluStartUnix = unixFromZulu(z);
    }
    if (const auto it = root.find("ground"); it != root.end()) {
        lf_onlyKeys(*it, "ground", {"elevationFt", "areas"});
        lf_read(*it, "ground", "elevationFt", s.groundElevationFt);
        if (const auto areas = it->find("areas"); areas != it->end()) {
            if (!areas->is_array()) {
                throw ScenarioError("ground: \"areas\" must be a list");
            }
            for (const Json& a : *areas) {
                lf_onlyKeys(a, "ground area", {"lat", "lon", "radiusNm", "elevationFt"});
                // A new area for each entry, so a key left out takes the struct's default and not
                // the value of the area before it. The areas keep the order of the list.
                GroundArea area;
                lf_read(a, "ground area", "lat", area.latitude);
                lf_read(a, "ground area", "lon", area.longitude);
                lf_read(a, "ground area", "radiusNm", area.radiusNm);
                lf_read(a, "ground area", "elevationFt", area.elevationFt);
                s.groundAreas.push_back(area);
            }
        }
    }
    if (const auto it = root.find("ai"); it != root.end()) {
        lf_onlyKeys(*it, "ai", {"staticCgFt", "staticPitchRad", "failTitles"});
        lf_read(*it, "ai", "staticCgFt", s.aiStaticCgFt);
        lf_read(*it, "ai", "staticPitchRad", s.aiStaticPitch);
        lf_read(*it, "ai", "failTitles", s.failTitles);
    }
    if (const auto it = root.find("user"); it != root.end()) {
        lf_onlyKeys(*it, "user", {"title", "atcModel", "atcId", "staticCgFt", "lightStates"});
        lf_read(*it, "user", "title", s.userTitle);
        lf_read(*it, "user", "atcModel", s.userAtcModel);
        lf_read(*it, "user", "atcId", s.userAtcId);
        lf_read(*it, "user", "staticCgFt", s.userStaticCgFt);
        lf_read(*it, "user", "lightStates", s.userLightStates);
    }
    if (const auto it = root.find("trace"); it != root.end()) {
        lf_onlyKeys(*it, "trace", {"file", "format"});
        std::string file;
        // Set before the read, so a trace without "format" is written as csv.
        std::string format = "csv";
        lf_read(*it, "trace", "file", file);
        lf_read(*it, "trace", "format", format);
        if (file.empty()) {
            throw ScenarioError("trace: \"file\" is missing");
        }
        if (format != "csv" && format != "text") {
            throw ScenarioError("trace: \"format\" is \"csv\" or \"text\"");
        }
        std::filesystem::path path(file);
        // An absolute path is kept as it is. With a baseFolder of "/data", the file "out/run.csv"
        // becomes "/data/out/run.csv", independent of the working directory.
        s.trace = TraceSettings{path.is_absolute() ? path : baseFolder / path,
                                format == "csv" ? TraceFormat::csv : TraceFormat::text};
    }
    if (const auto it = root.find("failures"); it != root.end()) {
        if (!it->is_array()) {
            throw ScenarioError("failures: a list is expected");
        }
        for (const Json& f : *it) {
            lf_onlyKeys(f, "failure", {"call", "first", "count"});
            std::string call;
            // The defaults of FailureRule make {"call": "open"} fail just the first open. With
            // "first" 2 and "count" 3, calls 2, 3 and 4 fail.
            FailureRule rule;
            lf_read(f, "failure", "call", call);
            lf_read(f, "failure", "first", rule.firstCall);
            lf_read(f, "failure", "count", rule.count);
            // A missing "call" leaves the text empty, which matches no call name and is reported
            // as unknown.
            const auto kind = callKindFromName(call);
            if (!kind) {
                throw ScenarioError(fmt::format("failure: unknown call \"{}\"", call));
            }
            rule.kind = *kind;
            s.failures.push_back(rule);
        }
    }
    if (const auto it = root.find("steps"); it != root.end()) {
        if (!it->is_array()) {
            throw ScenarioError("steps: a list is expected");
        }
        // Steps stay in the order of the list; they are not sorted by "at" here.
        for (std::size_t i = 0; i < it->size(); ++i) {
            s.steps.push_back(lf_step((*it)[i], i));
        }
    }
    return s;
}

Scenario loadScenarioFile(const std::filesystem::path& file)
{
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScenarioError(fmt::format("cannot read {}", file.string()));
    }
    std::ostringstream text;
    // An empty file yields an empty text, which the parser then refuses as not JSON.
    text << in.rdbuf();
    try {
        // Passing the file's own folder makes a relative trace path start from where the scenario
        // lies.
        return parseScenario(text.str(), file.parent_path());
    } catch (const ScenarioError& e) {
        throw ScenarioError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

}  // namespace simconnect::standin
