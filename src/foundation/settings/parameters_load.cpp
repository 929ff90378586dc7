/*
 * Fills the settings objects from parameters.xml and brings file, memory and window into line.
 * Under the file lock the file is loaded, and then either its entries are read and gaps filled
 * with defaults, or a new file is made from the defaults. Texts are only collected during that
 * time; they are assigned after the lock is released, because the text lock must not be taken
 * inside it. A file that cannot be read changes neither itself nor the values. The controls are
 * updated last, from the values then in memory.
 */
#include "foundation/settings/parameters_load.h"

#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/window_reports.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace {

// Must match the name used in parameters_file.cpp, whose query finds entries only under a
// top-level element of this name.
constexpr const char* parametersElement = "parameters";

// Text values read under the settings-file lock, assigned once it is released.
using PendingTexts = std::vector<std::pair<StringParameter*, std::string>>;

// A file that is there: each setting from its entry, missing keys appended, empty lfolder keys removed.
void lf_readStored(pugi::xml_document& doc, const ParameterReadLists& lists, const std::string& path,
                   PendingTexts& pending)
{
    gf_logLine(fmt::format("from \"{}\"", path));
    // Missing keys go to the top-level "parameters" element; without one nothing is appended.
    const pugi::xml_node parameters = doc.child(parametersElement);
    // A failed read has already put the default into value, so the append only brings the file
    // level with memory. New keys are added at the end, in list order.
    for (CheckBoxParameter* p : lists.checkBoxes) {
        if (!p->read(doc)) {
            gf_appendBoolParameter(parameters, p->name, p->defaultValue);
        }
    }
    // Reading clamps the value in memory but leaves the entry as it is: with a range of 0 to 100,
    // a stored 500 gives 100 in memory while the file still says 500.
    auto readInt = [&](IntParameter* p) {
        if (!p->read(doc, true)) {
            gf_appendIntParameter(parameters, p->name, p->defaultValue);
        }
    };
    for (IntParameter* p : lists.ints) {
        readInt(p);
    }
    for (IntBoxParameter* p : lists.intBoxes) {
        readInt(p);
    }
    auto readText = [&](StringParameter* p) {
        // The slot is made first so that the read can write straight into it. The reference is
        // good only until the next emplace_back, which may move the elements, so it must not
        // outlive this call.
        std::string& text = pending.emplace_back(p, std::string()).second;
        if (!gf_isLfolderName(p->name)) {
            if (!p->read(doc, &text)) {
                gf_appendStringParameter(parameters, p->name, p->defaultValue);
            }
            return;
        }
        // The result is not needed, because a missing folder key is not appended. An empty text
        // covers both a missing entry and an entry with an empty value, so the entry is looked up
        // again before it is removed. The empty text stays in pending and later clears a folder
        // still in memory from an earlier read.
        p->readFolder(doc, &text);
        if (text.empty()) {
            if (pugi::xml_node entry = gf_findParameter(doc, p->name)) {
                entry.parent().remove_child(entry);
                gf_logString(fmt::format("Parameter {} removed", p->name));
            }
        }
    };
    for (StringParameter* p : lists.texts) {
        readText(p);
    }
    for (TextBoxParameter* p : lists.textBoxes) {
        readText(p);
    }
    // One write for all changes, done even when nothing was added or removed.
    gf_saveXml(doc, g_parametersXmlPath());
}

// No file (or nothing readable in a damaged one): a new file with every default.
void lf_createWithDefaults(const ParameterReadLists& lists, const std::string& path, PendingTexts& pending)
{
    gf_logLine(fmt::format("{} not found, default values taken:", path));
    pugi::xml_document doc;
    const pugi::xml_node parameters = doc.append_child(parametersElement);
    // Each call both appends the entry and sets the value, so after the loops the new document and
    // the values agree, apart from the texts, which wait in pending.
    for (CheckBoxParameter* p : lists.checkBoxes) {
        p->addDefault(parameters);
    }
    for (IntParameter* p : lists.ints) {
        p->addDefault(parameters);
    }
    for (IntBoxParameter* p : lists.intBoxes) {
        p->addDefault(parameters);
    }
    // The address of the new slot is used only within this call, before another emplace_back can
    // move it.
    auto addText = [&](StringParameter* p) { p->addDefault(parameters, &pending.emplace_back(p, "").second); };
    for (StringParameter* p : lists.texts) {
        // Folder keys are left out because an entry for one is kept only while it names a folder;
        // the stored-file path removes empty ones for the same reason.
        if (!gf_isLfolderName(p->name)) {
            addText(p);
        }
    }
    for (TextBoxParameter* p : lists.textBoxes) {
        addText(p);
    }
    gf_saveXml(doc, g_parametersXmlPath());
}

// A file that is there but cannot be read is left alone: the values in memory
// (the defaults at a first start, the last ones read at a restart) stay.
void lf_keepValuesInMemory(const ParameterReadLists& lists)
{
    gf_logLine("values in memory kept:");
    for (CheckBoxParameter* p : lists.checkBoxes) {
        p->logValue();
    }
    for (IntParameter* p : lists.ints) {
        p->logValue();
    }
    for (IntBoxParameter* p : lists.intBoxes) {
        p->logValue();
    }
    for (StringParameter* p : lists.texts) {
        // Empty folder keys are not logged, as when they are read from the file. valueCopy takes
        // the text lock, which is allowed because the caller has released the file lock by now.
        if (!gf_isLfolderName(p->name) || !p->valueCopy().empty()) {
            p->logValue();
        }
    }
    for (TextBoxParameter* p : lists.textBoxes) {
        p->logValue();
    }
}

// Shows the settings that have a control; those in ints and texts have none. setCheckMark does
// nothing for a box not yet created, so this may run before the window exists.
void lf_showValues(const ParameterReadLists& lists)
{
    for (CheckBoxParameter* p : lists.checkBoxes) {
        p->setCheckMark();
    }
    for (IntBoxParameter* p : lists.intBoxes) {
        gf_reportIntParameter(*p);
    }
    for (TextBoxParameter* p : lists.textBoxes) {
        gf_reportStringParameter(*p);
    }
}

}  // namespace

// Decides which settings take part: one that is in no list is neither read, given its default nor
// added to the file by gf_readParameters. The lists hold pointers to the global objects, and their
// order is the order in which entries are logged and appended.
ParameterReadLists gf_startupReadLists()
{
    ParameterReadLists lists;
    lists.checkBoxes = {&g_parSimTime,
                        &g_parKeepSimTimePar,
                        &g_parRtParktrafficOnly,
                        &g_parMsfs2020,
                        &g_parCallsignObjectids,
                        &g_parCollisionUserAir,
                        &g_parCollisionUserGnd,
                        &g_parCollisionLiveParkedGnd,
                        &g_parSuppressStub,
                        &g_parLog,
                        &g_parAlwaysOnTop,
                        &g_parScanLiveries,
                        &g_parLigAutomatic,
                        &g_parLigPrioritize,
                        &g_parScanAirports,
                        &g_parLightAircraft,
                        &g_parHelicopters,
                        &g_parHighPerfAircraft,
                        &g_parNavLightsWhileParked,
                        &g_parAutoRange,
                        &g_parLearnSoft,
                        &g_parParkSoft,
                        &g_parParkFake,
                        &g_parWeek,
                        &g_parInitialLoadOnly,
                        &g_parGuidChanges};
    lists.ints = {&g_parCustomParkingPercentage, &g_parMainWindowX, &g_parMainWindowY, &g_parLastEpochTime};
    lists.intBoxes = {&g_parMatchingDepth, &g_parLateralRange,      &g_parMaxFit,           &g_parAutoRangeAboveHeight,
                      &g_parMaxLive,       &g_parAirportRange,      &g_parAirportHeight,    &g_parCustomMaxPark,
                      &g_parTimeShiftDays, &g_parTimeShiftHours,    &g_parTimeShiftMins};
    lists.texts = {&g_parProgramVersion, &g_parMsfsInstallPath};
    // Inserted between the two groups, so the folder keys keep this place in the order.
    lists.texts.insert(lists.texts.end(), g_parLfolders.begin(), g_parLfolders.end());
    lists.texts.insert(lists.texts.end(), {&g_parProgramInstallPath, &g_parMysimaddon24Version,
                                           &g_parMsfs2024InstallPath, &g_parDestination, &g_parRtBaseUrl,
                                           &g_parDownloadBaseUrl, &g_parTbloContact});
    lists.textBoxes = {&g_parBlockCallsign};
    return lists;
}

void gf_readParameters(const ParameterReadLists& lists)
{
    gf_logBanner(70, 0, true, false, "parameters");
    const std::string path = g_parametersXmlPath();
    PendingTexts pending;
    // Declared outside the locked block because the outcome is needed again after the lock is
    // released.
    ParametersLoad load = ParametersLoad::missing;
    {
        // Held across both load and write. A save from another thread in between would otherwise
        // be overwritten with the older document.
        std::lock_guard lock(gf_parametersFileMutex());
        pugi::xml_document doc;
        load = gf_loadParametersFile(doc);
        if (load == ParametersLoad::keptAside && !doc.child(parametersElement).first_child()) {
            load = ParametersLoad::missing;  // nothing could be read of it: a first start
        }
        // A salvaged file is treated like a whole one: the entries that survived are used, and the
        // lost ones come back with their defaults.
        if (load == ParametersLoad::loaded || load == ParametersLoad::keptAside) {
            lf_readStored(doc, lists, path, pending);
        } else if (load == ParametersLoad::missing) {
            lf_createWithDefaults(lists, path, pending);
        }
    }
    // assign does not save, and need not: the file was already written above. Calling set here
    // would run a full load and write for each text.
    for (auto& [parameter, text] : pending) {
        parameter->assign(std::move(text));
    }
    // pending is empty in this case, so the loop above has changed nothing and the log shows the
    // values as they were before the call.
    if (load == ParametersLoad::unreadable) {
        lf_keepValuesInMemory(lists);
    }
    // The window is set only now: no window call is made under the file lock.
    lf_showValues(lists);
    gf_logBanner(70, 10, false, true, "");
}
