#pragma once
// The static parking follows the clock: every 20 minutes, and after a change
// of a parking setting or of the time shift, the plan is made again for the
// current half hour. Statics that still fit stay where they stand; those that
// no longer fit, whose aircraft flies live, or that lose their stand to a
// later sighting are removed; the missing ones are planned for creation; and
// parked live aircraft, stayers and new statics together are held to the
// wanted count. Main-loop thread, the second step of a reload request.

// Expects the park airport's stands loaded. dropLearned (RT_PARKTRAFFIC_ONLY
// was switched on since the last adjustment): every learned static goes.
// Leaves g_staticPlan sorted by offset, largest first, for creation from its
// back, and the parking controls locked (the park-airport tick unlocks them
// once the plan is worked off). A parked-traffic reply of status 400 or 403
// throws its system error.
void gf_parkingAdjustments(bool dropLearned);
