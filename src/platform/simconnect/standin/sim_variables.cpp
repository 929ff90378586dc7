/*
 * Translates between an object's state and the packed data blocks that clients read and write.
 * resolveField checks a variable name, unit and data type against two constant tables and returns
 * a Field holding the variable, its index and a unit factor. encodeBlock and applyBlock then walk
 * a list of such fields, one producing a block and the other taking one in. Both rely on the
 * checks made in resolveField, above all on the index range, and do not repeat them. Values pass
 * through one base unit per dimension, which differs from the unit ObjectState stores in a few
 * cases.
 */
#include "platform/simconnect/standin/sim_variables.h"

#include "platform/simconnect/data_block.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace simconnect::standin {

namespace {

// A unit is accepted only for variables of its own dimension. The base units are radians, feet,
// knots, percent from 0 to 100, and seconds.
enum class Dimension { angle, length, speed, percent, number, time, text };

struct VariableInfo {
    std::string_view name;  // upper case
    Variable variable;
    Dimension dimension;
    // When false, a block may still contain the variable, but applyBlock reads past its bytes
    // without storing them.
    bool writable;
    // Otherwise the highest index allowed; indices count from 1.
    int indexCount;         // 0: not indexed
};

// The size must match the number of rows: a larger one would leave rows with an empty name, which
// an empty datum name would then match.
constexpr std::array<VariableInfo, 23> lf_variables = {{
    {"PLANE LATITUDE", Variable::latitude, Dimension::angle, true, 0},
    {"PLANE LONGITUDE", Variable::longitude, Dimension::angle, true, 0},
    {"PLANE PITCH DEGREES", Variable::pitch, Dimension::angle, true, 0},
    {"PLANE BANK DEGREES", Variable::bank, Dimension::angle, true, 0},
    {"PLANE HEADING DEGREES TRUE", Variable::heading, Dimension::angle, true, 0},
    {"PLANE ALTITUDE", Variable::altitude, Dimension::length, true, 0},
    {"VERTICAL SPEED", Variable::verticalSpeed, Dimension::speed, true, 0},
    {"AIRSPEED TRUE", Variable::airspeedTrue, Dimension::speed, true, 0},
    {"PLANE ALT ABOVE GROUND", Variable::altitudeAboveGround, Dimension::length, false, 0},
    {"GROUND VELOCITY", Variable::groundVelocity, Dimension::speed, false, 0},
    {"ZULU TIME", Variable::zuluTime, Dimension::time, false, 0},
    {"ZULU DAY OF YEAR", Variable::zuluDayOfYear, Dimension::number, false, 0},
    {"ZULU YEAR", Variable::zuluYear, Dimension::number, false, 0},
    {"LIGHT STATES", Variable::lightStates, Dimension::number, false, 0},
    {"STATIC CG TO GROUND", Variable::staticCgToGround, Dimension::length, false, 0},
    {"STATIC PITCH", Variable::staticPitch, Dimension::angle, false, 0},
    {"GROUND ALTITUDE", Variable::groundAltitude, Dimension::length, false, 0},
    {"SIM ON GROUND", Variable::simOnGround, Dimension::number, false, 0},
    {"ATC ID", Variable::atcId, Dimension::text, false, 0},
    {"TITLE", Variable::title, Dimension::text, false, 0},
    {"ATC MODEL", Variable::atcModel, Dimension::text, false, 0},
    {"SPOILERS HANDLE POSITION", Variable::spoilersHandle, Dimension::percent, true, 0},
    {"GENERAL ENG THROTTLE LEVER POSITION", Variable::throttleLever, Dimension::percent, true, 2},
}};

struct UnitInfo {
    std::string_view name;  // lower case
    Dimension dimension;
    // How many of this unit make one base unit: encoding multiplies by it, applying divides. With
    // 0.01, 50 percent goes out as 0.5 and 0.5 comes back as 50.
    double perBaseUnit;
};

constexpr double lf_degreesPerRadian = 180.0 / std::numbers::pi;
// Metres per nautical mile, to feet, to seconds: one knot is about 1.688 feet per second.
constexpr double lf_feetPerSecondPerKnot = 1852.0 / 0.3048 / 3600.0;

// The row with the empty name serves text variables, and also numbers given without a unit, which
// its factor of 1 leaves unchanged.
constexpr std::array<UnitInfo, 23> lf_units = {{
    {"degree", Dimension::angle, lf_degreesPerRadian},
    {"degrees", Dimension::angle, lf_degreesPerRadian},
    {"radian", Dimension::angle, 1.0},
    {"radians", Dimension::angle, 1.0},
    {"foot", Dimension::length, 1.0},
    {"feet", Dimension::length, 1.0},
    {"meter", Dimension::length, 0.3048},
    {"meters", Dimension::length, 0.3048},
    {"knot", Dimension::speed, 1.0},
    {"knots", Dimension::speed, 1.0},
    {"feet per second", Dimension::speed, lf_feetPerSecondPerKnot},
    {"feet per minute", Dimension::speed, lf_feetPerSecondPerKnot * 60.0},
    {"meters per second", Dimension::speed, 1852.0 / 3600.0},
    {"percent", Dimension::percent, 1.0},
    {"percent over 100", Dimension::percent, 0.01},
    {"number", Dimension::number, 1.0},
    {"bool", Dimension::number, 1.0},
    {"mask", Dimension::number, 1.0},
    {"second", Dimension::time, 1.0},
    {"seconds", Dimension::time, 1.0},
    {"minutes", Dimension::time, 1.0 / 60.0},
    {"hours", Dimension::time, 1.0 / 3600.0},
    {"", Dimension::text, 1.0},
}};

std::string lf_upper(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string lf_lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

const VariableInfo& lf_info(Variable variable)
{
    // The result is dereferenced without a check, so each variable passed in needs a row in
    // lf_variables. Fields from resolveField meet this, as they take their variable from that
    // table.
    return *std::find_if(lf_variables.begin(), lf_variables.end(),
                         [variable](const VariableInfo& v) { return v.variable == variable; });
}

bool lf_isText(DataType type)
{
    return type == DataType::string32 || type == DataType::string256 || type == DataType::stringV;
}

// A numeric variable in its own unit: radians, feet, knots, percent, seconds, numbers.
double lf_numericValue(const Field& field, const ObjectState& o, const ZuluTime& zulu)
{
    switch (field.variable) {
    // The state holds latitude and longitude in degrees, unlike pitch, bank and heading, so they
    // are converted to the base unit here.
    case Variable::latitude: return o.latitude / lf_degreesPerRadian;
    case Variable::longitude: return o.longitude / lf_degreesPerRadian;
    case Variable::pitch: return o.pitch;
    case Variable::bank: return o.bank;
    case Variable::heading: return o.heading;
    case Variable::altitude: return o.altitudeFt;
    // Stored in feet per second, while the base unit of speed is the knot: 16.88 becomes about 10.
    case Variable::verticalSpeed: return o.verticalSpeedFps / lf_feetPerSecondPerKnot;
    case Variable::airspeedTrue: return o.airspeedKt;
    case Variable::altitudeAboveGround: return o.aboveGroundFt;
    case Variable::groundVelocity: return o.groundSpeedKt;
    case Variable::zuluTime: return static_cast<double>(zulu.secondsOfDay);
    case Variable::zuluDayOfYear: return static_cast<double>(zulu.dayOfYear);
    case Variable::zuluYear: return static_cast<double>(zulu.year);
    case Variable::lightStates: return static_cast<double>(o.lightStates);
    case Variable::staticCgToGround: return o.staticCgFt;
    case Variable::staticPitch: return o.staticPitch;
    case Variable::groundAltitude: return o.groundAltitudeFt;
    case Variable::simOnGround: return o.onGround ? 1.0 : 0.0;
    case Variable::spoilersHandle: return o.spoilersPercent;
    // The index is 1 or 2 here because resolveField refuses others for this variable; 0 would wrap
    // round to a huge array position.
    case Variable::throttleLever: return o.throttlePercent[static_cast<std::size_t>(field.index - 1)];
    // Not reached through encodeBlock, since resolveField pairs text variables with text types
    // only.
    case Variable::atcId:
    case Variable::title:
    case Variable::atcModel: break;
    }
    return 0;
}

// The view points into the object's own strings, so it must be used before the object changes or
// goes away.
std::string_view lf_textValue(const Field& field, const ObjectState& o)
{
    switch (field.variable) {
    case Variable::atcId: return o.atcId;
    case Variable::title: return o.title;
    case Variable::atcModel: return o.atcModel;
    default: return {};
    }
}

// The inverse of lf_numericValue for the writable variables: value arrives in the base unit. A
// variable marked writable in the table also needs a case here, or its writes are dropped
// silently.
void lf_setNumericValue(const Field& field, double value, ObjectState& o)
{
    switch (field.variable) {
    case Variable::latitude: o.latitude = value * lf_degreesPerRadian; break;
    case Variable::longitude: o.longitude = value * lf_degreesPerRadian; break;
    case Variable::pitch: o.pitch = value; break;
    case Variable::bank: o.bank = value; break;
    case Variable::heading: o.heading = value; break;
    case Variable::altitude: o.altitudeFt = value; break;
    case Variable::verticalSpeed: o.verticalSpeedFps = value * lf_feetPerSecondPerKnot; break;
    case Variable::airspeedTrue: o.airspeedKt = value; break;
    case Variable::spoilersHandle: o.spoilersPercent = value; break;
    case Variable::throttleLever: o.throttlePercent[static_cast<std::size_t>(field.index - 1)] = value; break;
    default: break;  // read-only: the simulator ignores the write
    }
}

// Reads one number of the given type and widens it to double, which is exact for 64-bit integers
// only up to 2^53. On false, value must not be used; text types also give false.
bool lf_readNumber(BlockReader& reader, DataType type, double& value)
{
    switch (type) {
    case DataType::float64: return reader.readFloat64(value);
    case DataType::float32: {
        float f = 0;
        const bool ok = reader.readFloat32(f);
        value = f;
        return ok;
    }
    case DataType::int64: {
        std::int64_t i = 0;
        const bool ok = reader.readInt64(i);
        value = static_cast<double>(i);
        return ok;
    }
    case DataType::int32: {
        std::int32_t i = 0;
        const bool ok = reader.readInt32(i);
        value = i;
        return ok;
    }
    default: return false;
    }
}

}  // namespace

// Names and units match without regard to case. For example, "general eng throttle lever
// position:2" in "percent over 100" as float64 gives the throttle variable with index 2 and factor
// 0.01. Anything that does not fit gives an empty result.
std::optional<Field> resolveField(std::string_view datumName, std::string_view unitName, DataType dataType)
{
    std::string name = lf_upper(datumName);
    int index = 0;
    if (const auto colon = name.find(':'); colon != std::string::npos) {
        const std::string_view digits = std::string_view(name).substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The digits must reach the end of the name: "2x" stops early and is refused, as is a
        // colon with nothing after it.
        if (ec != std::errc{} || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        name.erase(colon);
    }
    const auto var = std::find_if(lf_variables.begin(), lf_variables.end(),
                                  [&](const VariableInfo& v) { return v.name == name; });
    if (var == lf_variables.end()) {
        return std::nullopt;
    }
    // A missing index counts as 0, so an indexed variable must name one, while a plain variable
    // accepts none or ":0".
    if (var->indexCount == 0 ? index != 0 : (index < 1 || index > var->indexCount)) {
        return std::nullopt;
    }
    const std::string unit = lf_lower(unitName);
    // The dimension is compared along with the name, so "feet" for a heading finds no row. An
    // empty unit matches only text and number variables; a length without a unit is refused.
    const auto u = std::find_if(lf_units.begin(), lf_units.end(), [&](const UnitInfo& x) {
        // Numbers may come without a unit too.
        return x.name == unit && (x.dimension == var->dimension ||
                                  (unit.empty() && var->dimension == Dimension::number));
    });
    // Text variables need a text type and numeric ones a numeric type, which lets the encoding
    // choose its path by data type alone.
    if (u == lf_units.end() || lf_isText(dataType) != (var->dimension == Dimension::text)) {
        return std::nullopt;
    }
    return Field{var->variable, index, dataType, u->perBaseUnit};
}

std::size_t dataTypeSize(DataType dataType)
{
    switch (dataType) {
    case DataType::int32:
    case DataType::float32: return 4;
    case DataType::int64:
    case DataType::float64: return 8;
    case DataType::string32: return string32Bytes;
    case DataType::string256: return string256Bytes;
    // The length varies with the content, so no fixed size exists; applyBlock reads this type by
    // another route.
    case DataType::stringV: return 0;
    }
    return 0;
}

// Writes the fields in list order, so applyBlock needs the same list to find its way through a
// block. A heading of 1.5708 radians asked for in degrees is multiplied by 57.2958 and goes out as
// 90.
std::vector<std::byte> encodeBlock(const std::vector<Field>& fields, const ObjectState& object, const ZuluTime& zulu)
{
    BlockWriter writer;
    for (const Field& field : fields) {
        if (lf_isText(field.dataType)) {
            const std::string_view text = lf_textValue(field, object);
            switch (field.dataType) {
            case DataType::string32: writer.string32(text); break;
            case DataType::string256: writer.string256(text); break;
            default: writer.stringV(text); break;
            }
            continue;
        }
        const double value = lf_numericValue(field, object, zulu) * field.perBaseUnit;
        switch (field.dataType) {
        case DataType::float64: writer.float64(value); break;
        case DataType::float32: writer.float32(static_cast<float>(value)); break;
        // Rounds rather than truncates, so a conversion that lands on 89.9999999 still gives 90.
        case DataType::int64: writer.int64(std::llround(value)); break;
        default: writer.int32(static_cast<std::int32_t>(std::lround(value))); break;
        }
    }
    return writer.take();
}

// All or nothing: a block that ends too early returns false and leaves the object as it was. Only
// the written variables change; a new altitude does not update aboveGroundFt or onGround here.
bool applyBlock(const std::vector<Field>& fields, std::span<const std::byte> block, ObjectState& object)
{
    BlockReader reader(block);
    ObjectState changed = object;
    for (const Field& field : fields) {
        if (lf_isText(field.dataType)) {
            // No text variable is writable, so the text is read only to move on to the next field.
            std::string ignored;
            const bool read = field.dataType == DataType::stringV ? reader.readStringV(ignored)
                                                                  : reader.readFixedString(dataTypeSize(field.dataType), ignored);
            if (!read) {
                return false;
            }
            continue;
        }
        double value = 0;
        // Read before the writable check, because skipping the bytes of a read-only field would
        // shift all the fields after it.
        if (!lf_readNumber(reader, field.dataType, value)) {
            return false;
        }
        if (lf_info(field.variable).writable) {
            // A vertical speed of 1000 feet per minute is divided by about 101.27 to give 9.87
            // knots, which lf_setNumericValue stores as 16.67 feet per second.
            lf_setNumericValue(field, value / field.perBaseUnit, changed);
        }
    }
    // Reached only when each field could be read, so the caller never sees a half-applied block.
    object = std::move(changed);
    return true;
}

}  // namespace simconnect::standin
