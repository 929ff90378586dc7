#pragma once
// The settings objects. Every user setting is one global object (see
// settings_catalogue.h) holding its key in parameters.xml, its default, its
// current value and, for numbers, its range; a setting shown in the main window
// also carries its control. The objects read themselves from and save
// themselves into parameters.xml (the file work is parameters_file.h).
//
// Threads: bool, int and float values are atomics (one thread writes, others
// read). Text values are only replaced and copied under one lock shared by all
// text settings, so a reader never sees a text half replaced.
// The control methods (createWindow, onClick, ...) live in parameter_controls.cpp.

#include "platform/ui/ui.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class Parameter {
public:
    explicit Parameter(std::string name);
    virtual ~Parameter();
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    // Takes this key's entry out of parameters.xml; true when one was removed.
    bool removeFromFile() const;

    // The key in parameters.xml; for a button, its caption.
    const std::string name;
};

class BoolParameter : public Parameter {
public:
    BoolParameter(std::string name, bool defaultValue);
    ~BoolParameter() override;

    // value from the document's entry, else the default; logs "{}={}". True when found.
    bool read(const pugi::xml_document& doc);
    // Appends the entry with the default to the "parameters" element and sets value to it; logs "{}={}".
    bool addDefault(pugi::xml_node parameters);
    // Writes the current value into parameters.xml at once; logs "{}={}".
    void save() const;
    void logValue() const;
    std::string valueText() const;  // "true" or "false"

    const bool defaultValue;
    std::atomic<bool> value;
};

class IntParameter : public Parameter {
public:
    IntParameter(std::string name, std::int32_t defaultValue, std::int32_t min, std::int32_t max);
    ~IntParameter() override;

    // value from the document's entry clamped to [min, max], else the default. True when found.
    bool read(const pugi::xml_document& doc, bool log);
    bool addDefault(pugi::xml_node parameters);
    void save() const;
    void logValue() const;
    std::string valueText() const;  // decimal
    std::int32_t clamped(std::int64_t v) const;

    const std::int32_t defaultValue;
    const std::int32_t min;
    const std::int32_t max;
    // Assigning it does not clamp: learned airport files set stored values as they are.
    std::atomic<std::int32_t> value;
};

class StringParameter : public Parameter {
public:
    StringParameter(std::string name, std::string defaultValue);
    ~StringParameter() override;

    // With pending, the text goes there instead of into value, for a caller
    // holding the settings-file lock: the two locks are leaves, never nested.
    bool read(const pugi::xml_document& doc, std::string* pending = nullptr);
    // As read, but logs only a non-empty value (the lfolder keys).
    bool readFolder(const pugi::xml_document& doc, std::string* pending = nullptr);
    bool addDefault(pugi::xml_node parameters, std::string* pending = nullptr);
    void save() const;
    void logValue() const;

    // A copy of the value, taken under the text-settings lock.
    std::string valueCopy() const;
    // Replaces the value under the text-settings lock, without saving.
    void assign(std::string text);
    // assign, then save.
    void set(std::string text);

    const std::string defaultValue;

private:
    static std::mutex& textLock();
    void take(std::string text, std::string* pending);
    std::string value;
};

// The 32-bit float part of the one float setting (MAX_FIT_FL); never stored in a file.
class FloatParameter : public Parameter {
public:
    FloatParameter(std::string name, float defaultValue, float min, float max);
    ~FloatParameter() override;

    float clamped(float v) const;

    const float defaultValue;
    const float min;
    const float max;
    std::atomic<float> value;
};

// The window-control part of a setting shown in the main window.
class Control {
public:
    Control(std::uint16_t controlId, std::int32_t y);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Creates an edit box at (x, y), width by 16, disabled, and hands its keys to
    // procedure (the replaced key procedure is kept in oldKeyProcedure).
    void createEditWindow(int x, int width, ui::KeyProcedure procedure);
    // Enables or disables the control; nothing when it was never created.
    void setEnabled(bool enabled) const;

    // The child-window id, also the command id its clicks carry.
    const std::uint16_t controlId;
    // Top of the control's row in the main window's client area, in pixels.
    const std::int32_t y;
    // Set once the control exists (the window layer names controls by id).
    std::atomic<bool> created{false};
    // The key procedure an edit box had before its own replaced it; GUI thread only.
    ui::KeyProcedure oldKeyProcedure;
};

class CheckBoxParameter : public BoolParameter, public Control {
public:
    CheckBoxParameter(std::string name, bool defaultValue, std::uint16_t controlId, std::int32_t y);
    ~CheckBoxParameter() override;

    // Creates the check box at (x, y + 2), 12 by 12, enabled, checked as value.
    void createWindow(int x);
    // A command for this box: flips the mark from the box's own state, takes
    // that as the value and saves it. False (nothing changed) for another id.
    bool onClick(std::uint64_t commandId);
    // Sets the check mark from value; nothing when the box was never created.
    void setCheckMark() const;
};

class IntBoxParameter : public IntParameter, public Control {
public:
    IntBoxParameter(std::string name, std::int32_t defaultValue, std::int32_t min, std::int32_t max,
                    std::uint16_t controlId, std::int32_t y);
    ~IntBoxParameter() override;
};

class FloatBoxParameter : public FloatParameter, public Control {
public:
    FloatBoxParameter(std::string name, float defaultValue, float min, float max, std::uint16_t controlId,
                      std::int32_t y);
    ~FloatBoxParameter() override;
};

class TextBoxParameter : public StringParameter, public Control {
public:
    TextBoxParameter(std::string name, std::string defaultValue, std::uint16_t controlId, std::int32_t y);
    ~TextBoxParameter() override;
};

// A push button; name is its caption. It has no value.
class ButtonControl : public Parameter, public Control {
public:
    ButtonControl(std::string caption, std::uint16_t controlId, std::int32_t y);
    ~ButtonControl() override;

    // Creates the button at (x, y), width by 20, disabled.
    void createWindow(int x, int width);
};
