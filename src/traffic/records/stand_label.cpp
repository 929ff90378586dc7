#include "traffic/records/stand_label.h"

std::string gf_standLabel(const SimAircraft& aircraft)
{
    if (aircraft.standId == 0) {
        return "sid==0?";
    }
    // Hook (airports and parking): the id text of the first stand of g_stands whose
    // number equals aircraft.standId (under g_standsMutex); until the stands exist no
    // stand has a number.
    return "unknown";
}
