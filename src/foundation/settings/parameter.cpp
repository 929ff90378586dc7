/*
 * Implements the typed settings and their variants with a control. Each holds a name, a default
 * and a current value; read takes the value from the parsed document, addDefault appends the
 * default to it, and save writes the current value through the parameters file functions. Reading
 * and adding also log the result as name=value. Bool and int values are loaded atomically, while
 * texts are guarded by one mutex. Text reads can hand their result to the caller instead of
 * storing it.
 */
#include "foundation/settings/parameter.h"

#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

void lf_logNameValue(const std::string& name, const std::string& value)
{
    gf_logString(fmt::format("{}={}", name, value));
}

}  // namespace

Parameter::Parameter(std::string name_) : name(std::move(name_)) {}

Parameter::~Parameter() = default;

// Removes the stored entry only; the value in memory stays as it is.
bool Parameter::removeFromFile() const
{
    return gf_removeParameterEntry(name);
}

// --- bool ---------------------------------------------------------------------

BoolParameter::BoolParameter(std::string name_, bool defaultValue_)
    : Parameter(std::move(name_)), defaultValue(defaultValue_), value(defaultValue_)
{
}

BoolParameter::~BoolParameter() = default;

bool BoolParameter::read(const pugi::xml_document& doc)
{
    const std::optional<bool> stored = gf_readBoolParameter(doc, name);
    // A missing entry gives the default, and the false returned below tells the caller that
    // nothing was stored.
    value = stored.value_or(defaultValue);
    logValue();
    return stored.has_value();
}

bool BoolParameter::addDefault(pugi::xml_node parameters)
{
    const bool added = gf_appendBoolParameter(parameters, name, defaultValue);
    if (!added) {
        // The prefix at the start of the text makes the log flush this line at once, although
        // gf_logString asks for no flush.
        gf_logString(fmt::format("{}adding init xml parameter {} with {} failed!", g_warningPrefix, name, valueText()));
    }
    // Set even when the entry could not be added, so the program goes on with the default.
    value = defaultValue;
    logValue();
    return added;
}

void BoolParameter::save() const
{
    gf_saveParameterValue(name, valueText());
}

void BoolParameter::logValue() const
{
    lf_logNameValue(name, valueText());
}

std::string BoolParameter::valueText() const
{
    // Relaxed order is enough to read this one value; it gives no guarantee about other data
    // written by another thread.
    return value.load(std::memory_order_relaxed) ? "true" : "false";
}

// --- int ------------------------------------------------------------------------

IntParameter::IntParameter(std::string name_, std::int32_t defaultValue_, std::int32_t min_, std::int32_t max_)
    : Parameter(std::move(name_)), defaultValue(defaultValue_), min(min_), max(max_), value(defaultValue_)
{
}

IntParameter::~IntParameter() = default;

bool IntParameter::read(const pugi::xml_document& doc, bool log)
{
    const std::optional<std::int32_t> stored = gf_readIntParameter(doc, name);
    // A stored number outside the limits is pulled to the nearest one: with limits 10 and 100, 500
    // becomes 100. The file is not corrected here, and the method still returns true.
    value = stored ? clamped(*stored) : defaultValue;
    if (log) {
        logValue();
    }
    return stored.has_value();
}

bool IntParameter::addDefault(pugi::xml_node parameters)
{
    const bool added = gf_appendIntParameter(parameters, name, defaultValue);
    if (!added) {
        gf_logString(fmt::format("{}adding init xml parameter {} with {} failed!", g_warningPrefix, name, valueText()));
    }
    value = defaultValue;
    logValue();
    return added;
}

void IntParameter::save() const
{
    gf_saveParameterValue(name, valueText());
}

void IntParameter::logValue() const
{
    lf_logNameValue(name, valueText());
}

std::string IntParameter::valueText() const
{
    return fmt::format("{}", value.load(std::memory_order_relaxed));
}

std::int32_t IntParameter::clamped(std::int64_t v) const
{
    // Compared in 64 bits before narrowing, so an input of 5000000000 ends at max instead of
    // wrapping. std::clamp requires min not to exceed max.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, min, max));
}

// --- text -----------------------------------------------------------------------

StringParameter::StringParameter(std::string name_, std::string defaultValue_)
    : Parameter(std::move(name_)), defaultValue(std::move(defaultValue_)), value(defaultValue)
{
}

StringParameter::~StringParameter() = default;

// One mutex serves the texts of all StringParameter objects. As a function-local static it exists
// as soon as the first one needs it. It is not recursive, so code holding it must not call
// valueCopy, assign, set, save or logValue.
std::mutex& StringParameter::textLock()
{
    static std::mutex mutex;
    return mutex;
}

// With a pending target the text goes there and the current value stays unchanged, so the caller
// decides when to assign it; without one it takes effect at once.
void StringParameter::take(std::string text, std::string* pending)
{
    if (pending != nullptr) {
        *pending = std::move(text);
    } else {
        assign(std::move(text));
    }
}

bool StringParameter::read(const pugi::xml_document& doc, std::string* pending)
{
    std::optional<std::string> stored = gf_readStringParameter(doc, name);
    const bool found = stored.has_value();
    std::string text = found ? std::move(*stored) : defaultValue;
    // Logged before take, which moves the text away; a pending text is therefore logged before it
    // is in force.
    lf_logNameValue(name, text);
    take(std::move(text), pending);
    return found;
}

bool StringParameter::readFolder(const pugi::xml_document& doc, std::string* pending)
{
    std::optional<std::string> stored = gf_readStringParameter(doc, name);
    const bool found = stored.has_value();
    std::string text = found ? std::move(*stored) : defaultValue;
    // Differs from read only here: an empty folder is not logged, though it is still taken over.
    if (!text.empty()) {
        lf_logNameValue(name, text);
    }
    take(std::move(text), pending);
    return found;
}

bool StringParameter::addDefault(pugi::xml_node parameters, std::string* pending)
{
    const bool added = gf_appendStringParameter(parameters, name, defaultValue);
    if (!added) {
        gf_logString(
            fmt::format("{}adding init xml parameter {} with {} failed!", g_warningPrefix, name, defaultValue));
    }
    lf_logNameValue(name, defaultValue);
    // Passes a copy, so the default stays available for later calls.
    take(defaultValue, pending);
    return added;
}

void StringParameter::save() const
{
    // Works on a copy, so the mutex is free again before the file is written.
    gf_saveParameterValue(name, valueCopy());
}

void StringParameter::logValue() const
{
    lf_logNameValue(name, valueCopy());
}

// Returns a copy because a reference would be read after the lock is gone, while another thread
// may be swapping the text.
std::string StringParameter::valueCopy() const
{
    std::lock_guard lock(textLock());
    return value;
}

void StringParameter::assign(std::string text)
{
    std::lock_guard lock(textLock());
    // Swapping keeps the locked part short: the old text ends up in the parameter and is freed
    // after the lock is released.
    value.swap(text);
}

void StringParameter::set(std::string text)
{
    // Must come before save, which reads the value back through valueCopy. assign has released the
    // mutex by then, so save can lock it again.
    assign(std::move(text));
    save();
}

// --- float ----------------------------------------------------------------------

FloatParameter::FloatParameter(std::string name_, float defaultValue_, float min_, float max_)
    : Parameter(std::move(name_)), defaultValue(defaultValue_), min(min_), max(max_), value(defaultValue_)
{
}

FloatParameter::~FloatParameter() = default;

float FloatParameter::clamped(float v) const
{
    // Limits count as allowed values; as with the int version, min must not exceed max.
    return std::clamp(v, min, max);
}

// --- with a control -------------------------------------------------------------

Control::Control(std::uint16_t controlId_, std::int32_t y_) : controlId(controlId_), y(y_) {}

Control::~Control() = default;

CheckBoxParameter::CheckBoxParameter(std::string name_, bool defaultValue_, std::uint16_t controlId_,
                                     std::int32_t y_)
    : BoolParameter(std::move(name_), defaultValue_), Control(controlId_, y_)
{
}

CheckBoxParameter::~CheckBoxParameter() = default;

// The limits go to the IntParameter part, so this variant clamps just like a plain one; the
// Control part only stores the id and y.
IntBoxParameter::IntBoxParameter(std::string name_, std::int32_t defaultValue_, std::int32_t min_, std::int32_t max_,
                                 std::uint16_t controlId_, std::int32_t y_)
    : IntParameter(std::move(name_), defaultValue_, min_, max_), Control(controlId_, y_)
{
}

IntBoxParameter::~IntBoxParameter() = default;

FloatBoxParameter::FloatBoxParameter(std::string name_, float defaultValue_, float min_, float max_,
                                     std::uint16_t controlId_, std::int32_t y_)
    : FloatParameter(std::move(name_), defaultValue_, min_, max_), Control(controlId_, y_)
{
}

FloatBoxParameter::~FloatBoxParameter() = default;

// Its text is guarded by the same shared mutex as that of a plain StringParameter.
TextBoxParameter::TextBoxParameter(std::string name_, std::string defaultValue_, std::uint16_t controlId_,
                                   std::int32_t y_)
    : StringParameter(std::move(name_), std::move(defaultValue_)), Control(controlId_, y_)
{
}

TextBoxParameter::~TextBoxParameter() = default;

// The caption is stored as the Parameter name; unlike the other control variants, a button gets no
// default or value.
ButtonControl::ButtonControl(std::string caption, std::uint16_t controlId_, std::int32_t y_)
    : Parameter(std::move(caption)), Control(controlId_, y_)
{
}

ButtonControl::~ButtonControl() = default;
