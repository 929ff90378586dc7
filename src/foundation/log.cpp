/*
 * Holds the process-wide log and the free functions that write to it through g_log. Writers,
 * explicit flushes and the flusher thread share one mutex, which guards the file and both flags. A
 * plain line only marks the log as unflushed, and the flusher thread started by open writes it out
 * later. close stops that thread before it closes the file. gf_openLog must run first, since lines
 * written before it are dropped.
 */
#include "foundation/log.h"

#include "foundation/time/clock.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/program_identity.h"
#include "foundation/time/utc_time.h"
#include "foundation/version.h"

#include <fmt/format.h>

namespace fs = std::filesystem;

Log g_log;

Log::~Log()
{
    close();
}

void Log::close()
{
    std::thread ending;
    {
        std::lock_guard lock(mutex);
        flusherStop = true;
        // Moved out under the lock, so the member is no longer joinable: a second close finds
        // nothing to join, and a later open can start a new thread.
        ending = std::move(flusher);
    }
    flusherWake.notify_all();
    if (ending.joinable()) {
        // Joined without the mutex, because the flusher must take it again to leave its wait;
        // holding it here would deadlock.
        ending.join();
    }
    std::lock_guard lock(mutex);
    if (file.is_open()) {
        file.flush();
        file.close();
    }
    unflushed = false;
}

void Log::write(std::string_view prefix, std::string_view text, bool flushNow)
{
    std::lock_guard lock(mutex);
    if (!file.is_open()) {
        return;
    }
    file << prefix << text << '\n';
    // The text is tested too, because some callers put the warning prefix in the text itself and
    // log it through gf_logString.
    if (flushNow || prefix.starts_with(g_warningPrefix) || text.starts_with(g_warningPrefix)) {
        file.flush();
        unflushed = false;
    } else {
        unflushed = true;
    }
}

void Log::flush()
{
    std::lock_guard lock(mutex);
    if (file.is_open()) {
        file.flush();
        unflushed = false;
    }
}

bool Log::open(const fs::path& path)
{
    std::lock_guard lock(mutex);
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file.is_open()) {
        file.clear();
        return false;
    }
    unflushed = false;
    // A preceding close leaves this true, which would end a new flusher at once.
    flusherStop = false;
    if (!flusher.joinable()) {
        flusher = std::thread([this] { flushEverySecond(); });
    }
    return true;
}

void Log::flushEverySecond()
{
    std::unique_lock lock(mutex);
    while (!flusherStop) {
        // The wait releases the mutex, so writers are not held up between flushes. A stop request
        // ends it early, and the check below still runs once more.
        flusherWake.wait_for(lock, g_logFlushInterval, [this] { return flusherStop; });
        if (unflushed && file.is_open()) {
            file.flush();
            unflushed = false;
        }
    }
}

void gf_rotateLogFiles(const fs::path& logPath)
{
    const std::string text = logPath.string();
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) {
        return;
    }
    // The digits go before the last dot: Log.txt gives Log0.txt and Log00.txt. A name without a
    // dot is not rotated.
    const fs::path first = text.substr(0, dot) + "0" + text.substr(dot);
    const fs::path second = text.substr(0, dot) + "00" + text.substr(dot);
    // Copies, not moves: Log.txt stays until the open truncates it.
    if (fs::exists(first)) {
        // The older backup must be copied first, or the log would overwrite it before it reached
        // the second file.
        fs::copy_file(first, second, fs::copy_options::overwrite_existing);
    }
    if (fs::exists(logPath)) {
        fs::copy_file(logPath, first, fs::copy_options::overwrite_existing);
    }
}

void gf_openLog()
{
    const fs::path logPath = g_logFileName;
    // Must come before the open, which empties the file.
    gf_rotateLogFiles(logPath);
    if (!g_log.open(logPath)) {
        throw zvk::SysErrorException(errc::logCreateFailed, errc::logCreateFailedText + logPath.string());
    }
    gf_logLine(fmt::format("{} (utc) {} version {} for {}", gf_utcTimeString(gf_nowUnixSeconds()), g_programName,
                           g_programVersion.toString(), g_simulatorsServed));
}

void gf_logLine(std::string_view text)
{
    g_log.write({}, text, false);
}

void gf_logString(const std::string& text)
{
    g_log.write({}, text, false);
}

void gf_logWarning(std::string_view text)
{
    g_log.write(g_warningPrefix, text, true);
}

void gf_logIndented(std::string_view text)
{
    g_log.write(g_logIndent, text, false);
}

void gf_flushLog()
{
    g_log.flush();
}

void gf_logLineFlushed(std::string_view text)
{
    g_log.write({}, text, true);
}

std::string gf_banner(std::int64_t width, std::int64_t extra, bool leadingNewline, bool trailingNewline,
                      std::string_view title)
{
    // Rounded up to an even number so both sides get equally many asterisks.
    std::int64_t n = width + extra;
    if (n % 2 != 0) {
        ++n;
    }
    std::string result = leadingNewline ? "\n" : "";
    const auto length = static_cast<std::int64_t>(title.size());
    if (title.empty()) {
        result.append(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), '*');
    } else if (n > length + 2) {
        // Stars and blanks make up n characters and the title comes on top: n = 20 gives 9 stars
        // on each side, 25 characters with a title of 5. The test above ensures at least one star
        // per side.
        const std::string stars(static_cast<std::size_t>(n / 2 - 1), '*');
        result += stars;
        result += ' ';
        result += title;
        result += ' ';
        result += stars;
    } else {
        result += title;
    }
    if (trailingNewline) {
        result += '\n';
    }
    return result;
}

void gf_logBanner(std::int64_t width, std::int64_t extra, bool leadingNewline, bool trailingNewline,
                  std::string_view title)
{
    // write adds its own newline, so a trailing newline in the banner shows as a blank line after
    // it.
    gf_logLineFlushed(gf_banner(width, extra, leadingNewline, trailingNewline, title));
}
