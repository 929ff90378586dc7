#pragma once
// Who the program is: its name and the simulators it serves.

inline constexpr const char* g_programName = "Zavik";
inline constexpr const char* g_simulatorsServed = "MSFS 2020/2024";
// The name of the single-instance guard (a per-logon named mutex on Windows).
inline constexpr const char* g_singleInstanceName = "Local\\$Zavikon$";
