/*
 * Checks a typed simulator path, stores the packages folder and requests a restart. A path ending
 * in Community is stored as its parent; any other must contain a Community folder. Each refusal
 * comes before the setting is touched.
 */
#include "shell/typed_install_path.h"

#include "foundation/program_identity.h"
#include "shell/exit_request.h"
#include "shell/status_line.h"

#include <fmt/format.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* communityName = "Community";
constexpr int restartDelaySeconds = 3;

// A failing query counts as not existing.
bool lf_exists(const fs::path& p)
{
    // The error_code overload reports a failing query here instead of throwing.
    std::error_code ec;
    return fs::exists(p, ec);
}

void lf_restartForNewPath()
{
    gf_showStatus(fmt::format("Community path found, {} will restart ...", g_programName), true);
    gf_requestExit(ExitReason::restartIpp, restartDelaySeconds);
}

void lf_notCommunity()
{
    gf_showStatus("This path exists but is not a path to Community ...", true);
}

}  // namespace

void gf_newSimPath(StringParameter& setting, std::string_view text)
{
    gf_clearError();
    if (text.empty()) {
        // Set only when something was stored; emptying the path requests no restart.
        if (!setting.valueCopy().empty()) {
            setting.set("");
        }
        return;
    }
    const fs::path typed{std::string(text)};
    if (!lf_exists(typed)) {
        gf_showStatus(fmt::format("This install path does not exist: {}", text), true);
        return;
    }
    // A trailing separator leaves no last name, so ".../Community/" is refused.
    if (typed.stem() != communityName) {
        if (!lf_exists(typed / communityName)) {
            lf_notCommunity();
            return;
        }
        // Stored as typed, so a trailing separator stays in the setting.
        setting.set(std::string(text));
        lf_restartForNewPath();
        return;
    }
    const fs::path packages = typed.parent_path();
    // A bare "Community" has an empty parent path and is refused here.
    if (packages.empty() || !lf_exists(packages / communityName)) {
        lf_notCommunity();
        return;
    }
    setting.set(packages.string());
    lf_restartForNewPath();
}
