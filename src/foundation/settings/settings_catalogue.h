#pragma once
// Every settings object of the program: key, default, range, control id and
// row (the top of the control's row in the main window's client area).
// Rows step by 28 pixels from 119 to 371; buttons stand 2 pixels above theirs.

#include "foundation/settings/parameter.h"

#include <array>

// Check boxes.
extern CheckBoxParameter g_parMsfs2020;
extern CheckBoxParameter g_parLog;
extern CheckBoxParameter g_parAlwaysOnTop;
extern CheckBoxParameter g_parScanLiveries;
extern CheckBoxParameter g_parLigAutomatic;
extern CheckBoxParameter g_parLigPrioritize;
extern CheckBoxParameter g_parSuppressStub;
extern CheckBoxParameter g_parScanAirports;
extern CheckBoxParameter g_parNavLightsWhileParked;
extern CheckBoxParameter g_parLearnSoft;
extern CheckBoxParameter g_parLightAircraft;
extern CheckBoxParameter g_parHelicopters;
extern CheckBoxParameter g_parHighPerfAircraft;
extern CheckBoxParameter g_parGuidChanges;
extern CheckBoxParameter g_parCallsignObjectids;
extern CheckBoxParameter g_parAutoRange;
extern CheckBoxParameter g_parSimTime;
extern CheckBoxParameter g_parCollisionUserGnd;
extern CheckBoxParameter g_parCollisionUserAir;
extern CheckBoxParameter g_parCollisionLiveParkedGnd;
extern CheckBoxParameter g_parKeepSimTimePar;
extern CheckBoxParameter g_parParkFake;
extern CheckBoxParameter g_parWeek;
extern CheckBoxParameter g_parParkSoft;
extern CheckBoxParameter g_parInitialLoadOnly;
extern CheckBoxParameter g_parRtParktrafficOnly;

// Whole-number boxes and the float box.
extern IntBoxParameter g_parMatchingDepth;
extern IntBoxParameter g_parLateralRange;        // nautical miles
extern IntBoxParameter g_parAutoRangeAboveHeight;  // hundreds of feet
extern IntBoxParameter g_parTimeShiftHours;
extern IntBoxParameter g_parTimeShiftDays;
extern IntBoxParameter g_parTimeShiftMins;
extern IntBoxParameter g_parMaxLive;             // -1: no limit
extern IntBoxParameter g_parCustomMaxPark;       // -1: no cap
extern IntBoxParameter g_parAirportRange;        // nautical miles
extern IntBoxParameter g_parAirportHeight;       // feet above ground
extern IntBoxParameter g_parParkingPercentage;   // not stored in parameters.xml
extern IntBoxParameter g_parMaxFit;              // half hours; edited through MAX_FIT_FL, no control of its own
extern FloatBoxParameter g_parMaxFitFl;          // MAX_FIT in hours, MAX_FIT x 0.5 + 0.5; never stored

// Plain whole numbers.
extern IntParameter g_parCustomParkingPercentage;
extern IntParameter g_parLastEpochTime;  // Unix seconds
extern IntParameter g_parMainWindowX;    // the main window's screen position
extern IntParameter g_parMainWindowY;

// Texts.
extern TextBoxParameter g_parAllInstallPath;  // not stored: mirrors the selected simulator's path
extern TextBoxParameter g_parBlockCallsign;
extern TextBoxParameter g_parCallsign2Objectid;  // a query box, not stored
extern TextBoxParameter g_parDestination;
extern StringParameter g_parProgramVersion;
extern StringParameter g_parProgramInstallPath;
extern StringParameter g_parMysimaddon24Version;
extern StringParameter g_parMsfsInstallPath;
extern StringParameter g_parMsfs2024InstallPath;
extern StringParameter g_parRtBaseUrl;        // scheme and host, no trailing "/"
extern StringParameter g_parDownloadBaseUrl;  // ends in "/downloads/"; no default
extern StringParameter g_parLfolder0;
extern StringParameter g_parLfolder1;
extern StringParameter g_parLfolder2;
extern StringParameter g_parLfolder3;
extern StringParameter g_parLfolder4;
extern StringParameter g_parLfolder5;
extern StringParameter g_parLfolder6;
extern StringParameter g_parLfolder7;
extern StringParameter g_parLfolder8;
extern StringParameter g_parLfolder9;
// The user's livery folders in key order.
extern const std::array<StringParameter*, 10> g_parLfolders;

// Buttons; the name is the caption.
extern ButtonControl g_parUnblock;
extern ButtonControl g_parReRead;
extern ButtonControl g_parFlushStatic;

// The notice written as "copyright" into the meta block of generated XML files
// (gf_addMeta). Never in parameters.xml. The other meta entries need no setting:
// readers get them in their own MetaInfo.
extern StringParameter g_metaCopyright;
// The address the add-on airport scan asks the user to mail the off-line
// learning folder to (TBLO_CONTACT in parameters.xml); no default: without
// one the scan only names the folder.
extern StringParameter g_parTbloContact;

inline constexpr const char* g_rtBaseUrlDefault = "https://rtw.flyrealtraffic.com";
