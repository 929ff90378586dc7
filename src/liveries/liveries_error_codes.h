#pragma once
// Error codes and fixed texts of the aircraft data, its fixes and liveries
// (the numbers are reserved for them in foundation/error_codes.h).

namespace errc {

inline constexpr int fixesNotFound = 3;            // user: path + text
inline constexpr const char* fixesNotFoundText = " (or sections of it) not found?";
inline constexpr int dbaseDownloadFailed = 23;     // sys
inline constexpr const char* dbaseDownloadFailedText = "data base could not be read from on-line?";
inline constexpr int liveriesFileNotFound = 51;    // user: path
inline constexpr const char* liveriesFileNotFoundText = "File {} not found";
inline constexpr int liveriesFileWithoutSection = 52;  // user: path
inline constexpr const char* liveriesFileWithoutSectionText = "{} does not contain a <liveries> section";
inline constexpr int noLiveries = 53;              // user
inline constexpr const char* liveriesFileEmptyText = " does not contain liveries";  // after the path
inline constexpr const char* noLiveriesFoundText = "no liveries found";            // a scan found none
inline constexpr int dbaseNotXml = 60;             // user
inline constexpr const char* dbaseNotXmlText = "\"{}\" not read because of {}";
inline constexpr int dbaseSectionEmpty = 61;       // user
inline constexpr const char* dbaseSectionEmptyText = "In an xml file section {} {} {} is empty ";
inline constexpr int tooManyFailedLiveries = 81;   // user
inline constexpr const char* tooManyFailedLiveriesText = "there are too many liveries that could not be created by {}!";
inline constexpr int dbaseWingspansFailed = 288;   // sys
inline constexpr const char* dbaseWingspansFailedText = "exception {} in reading wingspans from \"{}\"";
inline constexpr int dbasePublishersFailed = 299;  // sys
inline constexpr const char* dbasePublishersFailedText = "exception {} in reading publishers from \"{}\"";

}  // namespace errc
