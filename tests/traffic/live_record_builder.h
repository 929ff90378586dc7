/*
 * Builds the JSON array that decoder tests feed in. The constructor fills an array of nulls
 * through the same chained setters a test then uses to change single entries, and json() hands out
 * the result. The setters take arbitrary JSON, so a test can also store a null or a value of the
 * wrong type.
 */
#pragma once
// A live RealTraffic record as the service writes it: a JSON array of 29
// entries with named setters. The default is an airborne airliner on approach
// to Schiphol that the decoder accepts.

#include "traffic/decoding/live_record_decoder.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ztest {

// The quarter second is exact in binary, so the value can be compared without a tolerance.
inline constexpr double g_builderDataTime = 1748779200.25;  // seconds since 1970

class LiveRecord {
public:
    // The parentheses matter: they make liveidx::count nulls, while braces would make an array of
    // the two values.
    LiveRecord() : a(liveidx::count, nullptr)
    {
        hexid("484a01").lat(52.40).lon(4.60).track(120.0).altitude(5000).groundSpeed(220.0);
        a[6] = "1000";
        a[liveidx::noRegistrationMark] = "X";
        type("B738").registration("PH-ZVA").dataTime(g_builderDataTime).origin("LHR").destination("AMS");
        callsign("KLM1001").verticalRate(-700).source("adsb_icao").altitudeFallback(5000).ias(205);
        roll(0.0).trueHeading(118.5).emitter("A3");
    }

    // An index past the end grows the array, with nulls in the gap, so a test can add entries
    // beyond the usual ones or write again after length() has cut some off.
    LiveRecord& set(std::size_t index, nlohmann::json value)
    {
        if (index >= a.size()) {
            a.get_ref<nlohmann::json::array_t&>().resize(index + 1);
        }
        a[index] = std::move(value);
        return *this;
    }
    LiveRecord& hexid(nlohmann::json v) { return set(liveidx::hexid, std::move(v)); }
    LiveRecord& lat(nlohmann::json v) { return set(liveidx::lat, std::move(v)); }
    LiveRecord& lon(nlohmann::json v) { return set(liveidx::lon, std::move(v)); }
    LiveRecord& track(nlohmann::json v) { return set(liveidx::track, std::move(v)); }
    LiveRecord& altitude(nlohmann::json v) { return set(liveidx::altitude, std::move(v)); }
    LiveRecord& groundSpeed(nlohmann::json v) { return set(liveidx::groundSpeed, std::move(v)); }
    LiveRecord& noRegistrationMark(nlohmann::json v) { return set(liveidx::noRegistrationMark, std::move(v)); }
    LiveRecord& type(nlohmann::json v) { return set(liveidx::type, std::move(v)); }
    LiveRecord& registration(nlohmann::json v) { return set(liveidx::registration, std::move(v)); }
    LiveRecord& dataTime(nlohmann::json v) { return set(liveidx::dataTime, std::move(v)); }
    LiveRecord& origin(nlohmann::json v) { return set(liveidx::origin, std::move(v)); }
    LiveRecord& destination(nlohmann::json v) { return set(liveidx::destination, std::move(v)); }
    LiveRecord& callsign(nlohmann::json v) { return set(liveidx::callsign, std::move(v)); }
    LiveRecord& verticalRate(nlohmann::json v) { return set(liveidx::verticalRate, std::move(v)); }
    LiveRecord& source(nlohmann::json v) { return set(liveidx::source, std::move(v)); }
    LiveRecord& altitudeFallback(nlohmann::json v) { return set(liveidx::altitudeFallback, std::move(v)); }
    LiveRecord& ias(nlohmann::json v) { return set(liveidx::ias, std::move(v)); }
    LiveRecord& roll(nlohmann::json v) { return set(liveidx::roll, std::move(v)); }
    LiveRecord& trueHeading(nlohmann::json v) { return set(liveidx::trueHeading, std::move(v)); }
    LiveRecord& emitter(nlohmann::json v) { return set(liveidx::emitterCategory, std::move(v)); }
    // Cuts the array to n entries.
    LiveRecord& length(std::size_t n)
    {
        // Resizing works both ways: an n above the present size appends nulls.
        a.get_ref<nlohmann::json::array_t&>().resize(n);
        return *this;
    }

    // The reference points into the builder, so it must not outlive it; copy the value when the
    // builder is a temporary.
    const nlohmann::json& json() const { return a; }

private:
    nlohmann::json a;
};

}  // namespace ztest
