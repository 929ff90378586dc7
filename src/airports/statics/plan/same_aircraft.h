#pragma once
// Whether two records of the static parking name one aircraft: a stand
// option, a find of a learned pass or a plan entry, each with a callsign, a
// coupled callsign and a registration. One aircraft is never planned on two
// stands, so every pass tests its newcomers against what it has planned.

#include <string>

// Either callsign of a equals either callsign of b, or their registrations are
// equal. An empty callsign or registration equals nothing.
template <class A, class B>
bool gf_namesOneAircraft(const A& a, const B& b)
{
    const auto sameText = [](const std::string& x, const std::string& y) { return !x.empty() && x == y; };
    return sameText(a.cs, b.cs) || sameText(a.cs, b.coupledCs) || sameText(a.coupledCs, b.cs) ||
           sameText(a.coupledCs, b.coupledCs) || sameText(a.reg, b.reg);
}
