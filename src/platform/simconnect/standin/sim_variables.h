#pragma once
// The simulation variables the stand-in knows, their units, and the encoding
// of a data definition's block from an object and back into it. Names and
// units compare without case, as the simulator's do.

#include "platform/simconnect/standin/sim_object.h"
#include "platform/simconnect/standin/zulu_time.h"
#include "platform/simconnect/types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simconnect::standin {

enum class Variable {
    latitude,
    longitude,
    pitch,
    bank,
    heading,
    altitude,
    verticalSpeed,
    airspeedTrue,
    altitudeAboveGround,
    groundVelocity,
    zuluTime,
    zuluDayOfYear,
    zuluYear,
    lightStates,
    staticCgToGround,
    staticPitch,
    groundAltitude,
    simOnGround,
    atcId,
    title,
    atcModel,
    spoilersHandle,
    throttleLever,  // indexed :1 and :2
};

// One field of a data definition, resolved against the variable table.
struct Field {
    Variable variable = Variable::latitude;
    int index = 0;             // the ":N" of an indexed variable
    DataType dataType = DataType::float64;
    double perBaseUnit = 1;    // the field's unit per the variable's own unit
};

// Resolves a field; nullopt when the name, its index or the unit is unknown,
// the unit does not fit the variable, or the data type does not (text for a
// text variable, a number for the others).
std::optional<Field> resolveField(std::string_view datumName, std::string_view unitName, DataType dataType);

// Bytes of the fixed-size types; 0 for stringV.
std::size_t dataTypeSize(DataType dataType);

// The block of a definition for an object at a moment of the simulator's clock.
std::vector<std::byte> encodeBlock(const std::vector<Field>& fields, const ObjectState& object, const ZuluTime& zulu);

// Writes the writable fields of a block into an object; read-only fields are
// skipped. False when the block does not hold every field.
bool applyBlock(const std::vector<Field>& fields, std::span<const std::byte> block, ObjectState& object);

}  // namespace simconnect::standin
