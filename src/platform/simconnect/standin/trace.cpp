/*
 * Writes the state of the given objects to a text file, one line per object for each simulated
 * second. The constructor opens the file and, for CSV, writes the header; writeSecond then
 * converts the stored radians and feet per second and formats each object in the chosen layout.
 * Light and freeze columns are not read from state fields of their own but derived from the last
 * data each object received for the matching simulator events. A file that did not open turns
 * writeSecond into a no-op.
 */
#include "platform/simconnect/standin/trace.h"

#include "platform/simconnect/standin/zulu_time.h"

#include <fmt/format.h>

#include <array>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

namespace simconnect::standin {

namespace {

constexpr double lf_degreesPerRadian = 180.0 / std::numbers::pi;
constexpr double lf_fpmPerFps = 60.0;

// An event the object never received counts as off, as does one whose last data was 0.
bool lf_eventOn(const ObjectState& o, std::string_view event)
{
    const auto it = o.lastEventData.find(event);
    return it != o.lastEventData.end() && it->second != 0;
}

// One letter per light, upper case when on: nav, beacon, landing, taxi, strobes, logo, cabin.
std::string lf_lights(const ObjectState& o)
{
    // The order here fixes each light's place in the text, with '-' for one that is off: nav and
    // strobes alone give "N---S--".
    static constexpr std::array<std::pair<std::string_view, char>, 7> lights = {{
        {"NAV_LIGHTS_SET", 'N'},
        {"BEACON_LIGHTS_SET", 'B'},
        {"LANDING_LIGHTS_SET", 'L'},
        {"TAXI_LIGHTS_SET", 'T'},
        {"STROBES_SET", 'S'},
        {"LOGO_LIGHTS_SET", 'G'},
        {"CABIN_LIGHTS_SET", 'C'},
    }};
    std::string text;
    for (const auto& [event, letter] : lights) {
        text += lf_eventOn(o, event) ? letter : '-';
    }
    return text;
}

// Position, altitude, attitude.
std::string lf_freezes(const ObjectState& o)
{
    std::string text;
    text += lf_eventOn(o, "FREEZE_LATITUDE_LONGITUDE_SET") ? 'P' : '-';
    text += lf_eventOn(o, "FREEZE_ALTITUDE_SET") ? 'A' : '-';
    text += lf_eventOn(o, "FREEZE_ATTITUDE_SET") ? 'T' : '-';
    return text;
}

// Quotes the text and doubles quotes inside it, so commas and quotes in a title stay within one
// CSV column: A"B becomes "A""B".
std::string lf_csvText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    return out + "\"";
}

std::string lf_clock(std::int64_t zuluUnix)
{
    const ZuluTime z = zuluFromUnix(zuluUnix);
    // 45296 seconds of the day give 45296 / 3600 = 12, 754 % 60 = 34 and 45296 % 60 = 56, so
    // 12:34:56Z.
    return fmt::format("{:02}:{:02}:{:02}Z", z.secondsOfDay / 3600, z.secondsOfDay / 60 % 60, z.secondsOfDay % 60);
}

}  // namespace

TraceWriter::TraceWriter(const TraceSettings& settings) : format_(settings.format)
{
    // The error code keeps create_directories from throwing; a directory that could not be made
    // shows up as a failed open below.
    std::error_code ec;
    if (settings.file.has_parent_path()) {
        std::filesystem::create_directories(settings.file.parent_path(), ec);
    }
    out_.open(settings.file, std::ios::out | std::ios::trunc);
    if (out_ && format_ == TraceFormat::csv) {
        out_ << "second,zulu,object,type,tail_number,title,latitude,longitude,altitude_ft,above_ground_ft,ground_ft,"
                "on_ground,heading_deg,pitch_deg,bank_deg,airspeed_kt,vertical_speed_fpm,released,frozen,lights\n";
        out_.flush();
    }
}

void TraceWriter::writeSecond(std::int64_t second, std::int64_t zuluUnix, const std::vector<const ObjectState*>& objects)
{
    if (!out_) {
        return;
    }
    const std::string clock = lf_clock(zuluUnix);
    for (const ObjectState* o : objects) {
        const double heading = o->heading * lf_degreesPerRadian;
        const double pitch = o->pitch * lf_degreesPerRadian;
        const double bank = o->bank * lf_degreesPerRadian;
        const double vsFpm = o->verticalSpeedFps * lf_fpmPerFps;
        if (format_ == TraceFormat::csv) {
            // The values must stay in the order of the header line written by the constructor; a
            // new column needs a change in both places.
            out_ << fmt::format("{},{},{},{},{},{},{:.6f},{:.6f},{:.1f},{:.1f},{:.1f},{},{:.1f},{:.1f},{:.1f},{:.1f},{:.0f},{},{},{}\n",
                                second, clock, o->id, static_cast<std::uint32_t>(o->type), lf_csvText(o->atcId),
                                lf_csvText(o->title), o->latitude, o->longitude, o->altitudeFt, o->aboveGroundFt,
                                o->groundAltitudeFt, o->onGround ? 1 : 0, heading, pitch, bank, o->airspeedKt, vsFpm,
                                o->aiReleased ? 1 : 0, lf_freezes(*o), lf_lights(*o));
        } else {
            // Fixed widths and padded words ("air   ", "ai      ") keep the columns aligned; the
            // title comes last because its length varies.
            out_ << fmt::format("{:>6} s {} #{:<5} {:<10} lat {:>10.6f} lon {:>11.6f} alt {:>7.0f} ft agl {:>6.0f} ft {} "
                                "hdg {:>5.1f} pitch {:>5.1f} bank {:>5.1f} tas {:>4.0f} kt vs {:>6.0f} fpm {} {} {} \"{}\"\n",
                                second, clock, o->id, o->atcId, o->latitude, o->longitude, o->altitudeFt,
                                o->aboveGroundFt, o->onGround ? "ground" : "air   ", heading, pitch, bank,
                                o->airspeedKt, vsFpm, o->aiReleased ? "released" : "ai      ", lf_freezes(*o),
                                lf_lights(*o), o->title);
        }
    }
    // One flush per second, after all objects, lets a reader follow the file while the simulator
    // runs.
    out_.flush();
}

}  // namespace simconnect::standin
