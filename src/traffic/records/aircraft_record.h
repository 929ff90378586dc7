#pragma once
// The type data of an aircraft behind its identity: category, span, the
// per-category motion values, its key and livery, and the texts that log
// lines, reports and keys are made of.
//
// Keys: a live aircraft is keyed by its hex id (always above 10000), a static
// aircraft by a serial number from 1 to 9999.

#include "traffic/records/traffic_identity.h"

#include <cstdint>
#include <string>
#include <string_view>

struct AirlineTypeKey;
struct Stand;

struct AircraftRecord : TrafficIdentity {
    std::int32_t category = 0;  // AircraftCategory, 0 Light to 5 Rotorcraft
    bool cargo = false;
    // The chosen livery title holds "FSLTL_": the touchdown reverses the throttles.
    bool reverseThrust = false;
    double halfSpan = 0;        // nautical miles
    double staticCgHeight = 0;  // feet; 0 until the simulator reports the static attitude
    double staticPitch = 0;     // radians, negative nose up
    double rotationPitch = 0;   // radians
    double climbPitch = 0;      // radians
    double baseTurnRate = 0;    // radians per tick
    double turnRate = 0;        // radians per tick: the working copy the motion scales per leg
    double climbStep = 0;       // feet per tick
    double taxiSpeed = 0;       // knots, last taxi leg onto a stand
    std::int32_t key = 0;
    std::int32_t flareTicks = 0;
    std::int32_t touchdownTicks = 0;
    std::int32_t runTicks = 0;
    std::int32_t rotationTicks = 0;
    // A view of a title held by the livery index, which outlives every aircraft; empty while none is chosen.
    std::string_view liveryTitle;

    // "{:3} {:4}" of airline and type.
    std::string airlineTypeText() const;
    // "{:3}->{:3}" of origin and destination, or 8 blanks when both are empty.
    std::string routeText() const;
    // "{:8}" of the callsign.
    std::string callsignText() const;
    // The callsign text, then " {} {}" of the registration and the airline-type text.
    std::string callsignRegTypeText() const;
    // Callsign, registration, route, airline and type: the start of most per-aircraft log lines.
    std::string reportLine() const;
    // The airline-type text, a blank and the registration: the key of an aircraft without a livery match.
    std::string noMatchKey() const;

    // Not empty, not "@@@@@@@@" and at most 8 characters.
    bool hasUsableCallsign() const;
    // A callsign of three upper-case letters, a digit and more gives the airline:
    // airline := its first three letters and true; otherwise false and nothing changes.
    bool airlineFromCallsign();

    // Livery matching (liveries/matching/), main-loop thread. Never a title the
    // simulator failed to create.
    // A live aircraft without a title: liveryTitle := the best match up to
    // MATCHING_DEPTH, or stays empty; counts the step and sets reverseThrust.
    void matchLivery();
    // A static aircraft planned on the stand (its cargo mark and id are read):
    // a title set already is kept; returns whether a title is set.
    bool matchStaticLivery(const Stand& stand);
    // The three look-ups; each sets liveryTitle on success and returns whether it is set.
    bool matchByRegcode();
    bool matchAirlineType(const AirlineTypeKey& key);
    bool matchType(std::string_view type);
    // The simulator refused to create the aircraft with its liveryTitle: shows
    // it, never chooses the title again, and at the 20th such title throws user
    // error 81.
    void reportCreateFailure() const;
};

// Key values of the two kinds of aircraft.
inline constexpr std::int32_t g_highestStaticKey = 9999;

// The record of an aircraft seen in traffic: the identity copied, the half
// span and the category's ticks and jittered pitches from its type. The
// category stays 2 and the turn rate, climb step and taxi speed 0: the caller
// stores the category and those values, and the key.
AircraftRecord gf_aircraftFromTraffic(const TrafficIdentity& source);
