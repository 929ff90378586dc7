/*
 * Decides what a typed folder means. An accepted one is stored as the packages folder in the given
 * setting, then a livery index reset and a delayed restart are requested. A refused one only shows
 * a status and leaves the setting as it was.
 */
#include "simlink/install/typed_install_path.h"

#include "foundation/program_identity.h"
#include "foundation/program_paths.h"
#include "liveries/index/livery_index_reset.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_notCommunityText = "This path exists but is not a path to Community ...";

// A failing status query counts as not existing here: the user only typed a path.
bool lf_exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
}

void lf_restartForNewPath()
{
    // Another Community folder holds other liveries: the restart scans it.
    gf_requestLiveryIndexReset();
    gf_showStatus(fmt::format("Community path found, {} will restart ...", g_programName), true);
    gf_requestExit(ExitReason::restartIpp, g_newPathRestartDelaySeconds);
}

void lf_store(StringParameter& setting, std::string text)
{
    setting.set(std::move(text));
    lf_restartForNewPath();
}

}  // namespace

void gf_newSimPath(StringParameter& setting, std::string_view text)
{
    gf_clearError();
    if (text.empty()) {
        // A setting that is already empty is not written again, and clearing it requests no
        // restart.
        if (!setting.valueCopy().empty()) {
            setting.set("");
        }
        return;
    }
    const fs::path typed = gf_pathFromUtf8(text);
    if (!lf_exists(typed)) {
        gf_showStatus(fmt::format("This install path does not exist: {}", text), true);
        return;
    }
    // The last component by itself: a trailing separator leaves it empty.
    if (typed.stem() != g_communityDirName()) {
        // With "D:/Packages" typed and "D:/Packages/Community" present, the text is stored exactly
        // as typed.
        if (lf_exists(typed / g_communityDirName())) {
            lf_store(setting, std::string(text));
        } else {
            gf_showStatus(lf_notCommunityText, true);
        }
        return;
    }
    const fs::path parent = typed.parent_path();
    // Typing "D:/Packages/Community" stores "D:/Packages". A bare "Community" has an empty parent,
    // so there is no packages folder to store and it is refused.
    if (!parent.empty() && lf_exists(parent / g_communityDirName())) {
        lf_store(setting, gf_utf8FromPath(parent));
    } else {
        gf_showStatus(lf_notCommunityText, true);
    }
}
