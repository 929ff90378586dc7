/*
 * Defines the setting, button and notice objects that the rest of the program reaches through the
 * catalogue's extern declarations. Each constructor call binds a key to its default and, depending
 * on the type, to a range, a control id and the row of the control. The objects are constructed in
 * the order written here, but C++ fixes no such order against globals of other source files, so
 * the constructor of a global elsewhere must not count on them.
 */
#include "foundation/settings/settings_catalogue.h"

#include "foundation/files/meta_block.h"

namespace {

// Rows of the main window's controls, in pixels from the client area's top.
constexpr std::int32_t row1 = 119;
// Each row is written out, not computed: row n is 119 + 28 x (n - 1), so row5 is 119 + 112 = 231.
// Moving one row does not move the next.
constexpr std::int32_t row2 = 147;
constexpr std::int32_t row3 = 175;
constexpr std::int32_t row4 = 203;
constexpr std::int32_t row5 = 231;
constexpr std::int32_t row6 = 259;
constexpr std::int32_t row7 = 287;
constexpr std::int32_t row8 = 315;
constexpr std::int32_t row9 = 343;
constexpr std::int32_t row10 = 371;
// Subtracted from the row, since y grows downwards: a button on row6 gets 259 - 2 = 257.
constexpr std::int32_t buttonRaisePx = 2;

constexpr const char* copyrightNotice = "Copyright (c) the makers of Zavik, all rights reserved";

}  // namespace

// Arguments: key, default, control id, row. The key is the name in the stored file, so a renamed
// key no longer finds the value a user saved.
CheckBoxParameter g_parMsfs2020("MSFS_2020", true, 32790, row1);
CheckBoxParameter g_parLog("LOG", true, 32779, row2);
CheckBoxParameter g_parAlwaysOnTop("ALWAYS_ON_TOP", false, 32771, row2);
CheckBoxParameter g_parScanLiveries("SCAN_LIVERIES", true, 32797, row2);
CheckBoxParameter g_parLigAutomatic("LIG_AUTOMATIC", true, 32798, row2);
CheckBoxParameter g_parLigPrioritize("LIG_PRIORITIZE", false, 32799, row2);
CheckBoxParameter g_parSuppressStub("SUPPRESS_STUB", true, 32800, row2);
CheckBoxParameter g_parScanAirports("SCAN_AIRPORTS", true, 32802, row3);
CheckBoxParameter g_parNavLightsWhileParked("NAV_LIGHTS_WHILE_PARKED", true, 32778, row3);
CheckBoxParameter g_parLearnSoft("LEARN_SOFT", true, 32777, row3);
CheckBoxParameter g_parLightAircraft("LIGHT_AIRCRAFT", true, 32809, row4);
CheckBoxParameter g_parHelicopters("HELICOPTERS", true, 32810, row4);
CheckBoxParameter g_parHighPerfAircraft("HIGH_PERF_AIRCRAFT", true, 32811, row4);
CheckBoxParameter g_parGuidChanges("GUID_CHANGES", true, 32773, row4);
CheckBoxParameter g_parCallsignObjectids("CALLSIGN_OBJECTIDS", false, 32822, row4);
CheckBoxParameter g_parAutoRange("AUTO_RANGE", true, 32819, row5);
CheckBoxParameter g_parSimTime("SIM_TIME", false, 32861, row5);
CheckBoxParameter g_parCollisionUserGnd("COLLISION_USER_GND", true, 32834, row7);
CheckBoxParameter g_parCollisionUserAir("COLLISION_USER_AIR", true, 32833, row7);
CheckBoxParameter g_parCollisionLiveParkedGnd("COLLISION_LIVE_PARKED_GND", false, 32835, row7);
CheckBoxParameter g_parKeepSimTimePar("KEEP_SIM_TIME_PAR", false, 32862, row7);
CheckBoxParameter g_parParkFake("PARK_FAKE", false, 32852, row10);
CheckBoxParameter g_parWeek("WEEK", false, 32854, row10);
CheckBoxParameter g_parParkSoft("PARK_SOFT", true, 32851, row10);
CheckBoxParameter g_parInitialLoadOnly("INITIAL_LOAD_ONLY", false, 32850, row10);
CheckBoxParameter g_parRtParktrafficOnly("RT_PARKTRAFFIC_ONLY", false, 32856, row10);

// Arguments: key, default, lowest value, highest value, control id, row.
IntBoxParameter g_parMatchingDepth("MATCHING_DEPTH", 4, 1, 4, 32808, row4);
IntBoxParameter g_parLateralRange("LATERAL_RANGE", 40, 2, 100, 32818, row5);
IntBoxParameter g_parAutoRangeAboveHeight("AUTO_RANGE_ABOVE_HEIGHT", 400, 180, 400, 32820, row5);
IntBoxParameter g_parTimeShiftHours("TIME_SHIFT_HOURS", 0, 0, 23, 32859, row5);
IntBoxParameter g_parTimeShiftDays("TIME_SHIFT_DAYS", 0, 0, 28, 32858, row6);
IntBoxParameter g_parTimeShiftMins("TIME_SHIFT_MINS", 0, 0, 59, 32860, row7);
// -1 is part of the range, so the value for no limit survives clamping.
IntBoxParameter g_parMaxLive("MAX_LIVE", -1, -1, 300, 32821, row8);
IntBoxParameter g_parCustomMaxPark("CUSTOM_MAX_PARK", -1, -1, 500, 32865, row8);
IntBoxParameter g_parAirportRange("AIRPORT_RANGE", 20, 8, 30, 32841, row9);
IntBoxParameter g_parAirportHeight("AIRPORT_HEIGHT", 18000, 2000, 45000, 32842, row9);
IntBoxParameter g_parParkingPercentage("parking_percentage", 30, 0, 100, 32848, row10);
// Counts steps from 0: 47 stands for 47 x 0.5 + 0.5 = 24.0 hours and 0 for 0.5. The limits of the
// float box below are these two ends, so both ranges have to change together.
IntBoxParameter g_parMaxFit("MAX_FIT", 47, 0, 47, 32853, row10);
FloatBoxParameter g_parMaxFitFl("MAX_FIT_FL", 24.0F, 0.5F, 24.0F, 32855, row10);

IntParameter g_parCustomParkingPercentage("CUSTOM_PARKING_PERCENTAGE", -1, -1, 100);
// The upper limit is the largest signed 32-bit number.
IntParameter g_parLastEpochTime("LAST_EPOCH_TIME", 0, 0, 2147483647);
// The limits double as marks of an unusable position: window_position.cpp replaces a value equal
// to either one, so the default has to lie strictly between them.
IntParameter g_parMainWindowX("MAIN_WINDOW_X", 400, -30000, 30000);
IntParameter g_parMainWindowY("MAIN_WINDOW_Y", 20, -30000, 30000);

TextBoxParameter g_parAllInstallPath("ALL_INSTALL_PATH", "", 32788, row1);
TextBoxParameter g_parBlockCallsign("BLOCK_CALLSIGN", "", 32828, row6);
TextBoxParameter g_parCallsign2Objectid("CALLSIGN_2_OBJECTID", "", 32774, row6);
TextBoxParameter g_parDestination("DESTINATION", "", 32840, row9);
StringParameter g_parProgramVersion("PROGRAM_VERSION", "");
StringParameter g_parProgramInstallPath("PROGRAM_INSTALL_PATH", "");
StringParameter g_parMysimaddon24Version("MYSIMADDON24_VERSION", "");
StringParameter g_parMsfsInstallPath("MSFS_INSTALL_PATH", "");
StringParameter g_parMsfs2024InstallPath("MSFS_2024_INSTALL_PATH", "");
StringParameter g_parRtBaseUrl("RT_BASE_URL", g_rtBaseUrlDefault);
StringParameter g_parDownloadBaseUrl("DOWNLOAD_BASE_URL", "");
StringParameter g_parLfolder0("lfolder0", "");
StringParameter g_parLfolder1("lfolder1", "");
StringParameter g_parLfolder2("lfolder2", "");
StringParameter g_parLfolder3("lfolder3", "");
StringParameter g_parLfolder4("lfolder4", "");
StringParameter g_parLfolder5("lfolder5", "");
StringParameter g_parLfolder6("lfolder6", "");
StringParameter g_parLfolder7("lfolder7", "");
StringParameter g_parLfolder8("lfolder8", "");
StringParameter g_parLfolder9("lfolder9", "");
// Holds the addresses of the objects above, so a loop over it works on the same settings as the
// single names. An eleventh folder needs its object, its declaration and a new array size here and
// in the header.
const std::array<StringParameter*, 10> g_parLfolders{&g_parLfolder0, &g_parLfolder1, &g_parLfolder2, &g_parLfolder3,
                                                     &g_parLfolder4, &g_parLfolder5, &g_parLfolder6, &g_parLfolder7,
                                                     &g_parLfolder8, &g_parLfolder9};

ButtonControl g_parUnblock("Unblock", 32829, row6 - buttonRaisePx);
ButtonControl g_parReRead("Re-read", 32838, row9 - buttonRaisePx);
ButtonControl g_parFlushStatic("Flush static", 32857, row10 - buttonRaisePx);

StringParameter g_metaCopyright(g_metaCopyrightName, copyrightNotice);
StringParameter g_parTbloContact("TBLO_CONTACT", "");
