#include "traffic/records/stand_label.h"

#include "airports/files/stand_list.h"

std::string gf_standLabel(const SimAircraft& aircraft)
{
    return gf_standLabelOf(aircraft.standId);
}

std::string gf_standLabelOf(std::int32_t standNumber)
{
    if (standNumber == 0) {
        return "sid==0?";
    }
    // The main-loop thread's own reads of the stands need no lock.
    const Stand* stand = gf_standByNumber(standNumber);
    return stand != nullptr ? stand->id : "unknown";
}
