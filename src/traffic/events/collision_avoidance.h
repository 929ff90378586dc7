#pragma once
// Collision avoidance: live aircraft follow real traffic, which knows nothing
// of the user's aircraft or of the static aircraft parked by this program.
// Once a second a live aircraft about to hit the user is removed, and a static
// aircraft that a taxiing live aircraft or the user would run into; the
// creation guard (AiAircraft::trackNearUser) keeps an airborne aircraft from
// being created on a path close to the flying user. Main-loop thread.

#include "foundation/geo.h"
#include "traffic/records/ai_aircraft.h"

// Aircraft nearer than this share of their two half spans touch.
inline constexpr double g_spanClearanceFactor = 1.1;

// The user's position at the last test of the statics against the user (start 0, 0).
extern LatLon g_userPosAtStaticCheck;

// The user on the ground: the first live aircraft on the ground within reach
// is removed; else, when the user moved, the first static within reach.
void gf_checkUserCollisionGround();
// The user in the air: the aircraft is removed (true) when it flies at the
// user's height towards it, or stands on the ground on the landing user's line.
bool gf_checkUserCollisionAir(AiAircraft& aircraft);
// The once-a-second task: the user's check as the settings ask, then the live
// aircraft taxiing on the ground against the statics.
void gf_collisionAvoidance();
