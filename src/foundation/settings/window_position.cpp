/*
 * Restores the main window's position at the start and stores it at the end, both through the two
 * settings objects. A clamped value equal to a limit marks the position as unusable, so the limit
 * test only makes sense after clamping.
 */
#include "foundation/settings/window_position.h"

#include "foundation/settings/parameters_file.h"
#include "foundation/settings/settings_catalogue.h"

#include <mutex>

namespace {

bool lf_atLimit(const IntParameter& p)
{
    return p.value == p.min || p.value == p.max;
}

}  // namespace

void gf_readWindowPosition()
{
    bool read = false;
    {
        // Held for the load and the two reads only; the block ends before save() is called below.
        std::lock_guard lock(gf_parametersFileMutex());
        pugi::xml_document doc;
        const ParametersLoad load = gf_loadParametersFile(doc);
        if (load == ParametersLoad::loaded || load == ParametersLoad::keptAside) {
            g_parMainWindowX.read(doc, false);
            g_parMainWindowY.read(doc, false);
            read = true;
        }
    }
    if (!read) {
        return;
    }
    for (IntParameter* p : {&g_parMainWindowX, &g_parMainWindowY}) {
        if (lf_atLimit(*p)) {
            p->value = p->clamped(p->defaultValue);
            p->save();
        }
    }
}

void gf_saveWindowPosition(int left, int top)
{
    // Taken first, because the new values overwrite them.
    const int previousX = g_parMainWindowX.value;
    const int previousY = g_parMainWindowY.value;
    g_parMainWindowX.value = g_parMainWindowX.clamped(left);
    g_parMainWindowX.save();
    g_parMainWindowY.value = g_parMainWindowY.clamped(top);
    g_parMainWindowY.save();
    // A left edge of -32000 was clamped to -30000, the minimum, so the previous value returns.
    if (lf_atLimit(g_parMainWindowX)) {
        g_parMainWindowX.value = g_parMainWindowX.clamped(previousX);
        g_parMainWindowX.save();
    }
    if (lf_atLimit(g_parMainWindowY)) {
        g_parMainWindowY.value = g_parMainWindowY.clamped(previousY);
        g_parMainWindowY.save();
    }
}
