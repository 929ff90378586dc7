#pragma once
// Log.txt in the working folder: one file for the whole process (restarts
// included), rotated at process start to Log0.txt and Log00.txt.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

inline constexpr std::string_view g_warningPrefix = "===> ";
inline constexpr std::string_view g_logIndent = "          ";  // ten blanks
inline constexpr const char* g_logFileName = "Log.txt";

class Log {
public:
    Log() = default;
    virtual ~Log();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Flushes and closes; every later write is skipped.
    void close();

    // Writes text and newline under the lock; nothing when the file is not open.
    void write(std::string_view prefix, std::string_view text, bool flush);
    void flush();
    // Opens the file for writing, truncating it; false when it could not be created.
    bool open(const std::filesystem::path& path);

private:
    std::mutex mutex;
    std::ofstream file;
};

extern Log g_log;

// Rotation, creation and header line; sys error 40 when Log.txt cannot be created.
void gf_openLog();
// Copies the first backup over the second and the log over the first (Log0, Log00).
void gf_rotateLogFiles(const std::filesystem::path& logPath);

void gf_logLine(std::string_view text);
void gf_logString(const std::string& text);
void gf_logWarning(std::string_view text);   // "===> " + text, flushed
void gf_logIndented(std::string_view text);  // ten blanks + text
void gf_flushLog();

// A banner line of asterisks around a title; writes nothing itself.
std::string gf_banner(std::int64_t width, std::int64_t extra, bool leadingNewline, bool trailingNewline,
                      std::string_view title);
