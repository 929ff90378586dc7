#pragma once
// Log.txt in the working folder: one file for the whole process (restarts
// included), rotated at process start to Log0.txt and Log00.txt.
//
// What the log holds reaches the disk at least once a second (a flusher thread
// runs while the file is open) and at once after every warning (any line that
// starts with "===> "), error, banner and explicit flush, so Log.txt always
// holds what the window has shown, also when the process is killed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

inline constexpr std::string_view g_warningPrefix = "===> ";
inline constexpr std::string_view g_logIndent = "          ";  // ten blanks
inline constexpr const char* g_logFileName = "Log.txt";
// Lines written without a flush are on disk after at most this long.
inline constexpr auto g_logFlushInterval = std::chrono::seconds(1);

class Log {
public:
    Log() = default;
    virtual ~Log();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Flushes and closes; every later write is skipped.
    void close();

    // Writes text and newline under the lock; nothing when the file is not open.
    // A warning line (prefix or text starting with "===> ") is always flushed.
    void write(std::string_view prefix, std::string_view text, bool flush);
    void flush();
    // Opens the file for writing, truncating it; false when it could not be created.
    bool open(const std::filesystem::path& path);

private:
    void flushEverySecond();

    std::mutex mutex;
    std::ofstream file;
    // Under mutex: lines written since the last flush; the flusher is to end.
    bool unflushed = false;
    bool flusherStop = false;
    std::condition_variable flusherWake;
    std::thread flusher;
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
// Writes a line and flushes at once: errors and the last line of a stage.
void gf_logLineFlushed(std::string_view text);

// A banner line of asterisks around a title; writes nothing itself.
std::string gf_banner(std::int64_t width, std::int64_t extra, bool leadingNewline, bool trailingNewline,
                      std::string_view title);
// Writes gf_banner's text as a line and flushes.
void gf_logBanner(std::int64_t width, std::int64_t extra, bool leadingNewline, bool trailingNewline,
                  std::string_view title);
