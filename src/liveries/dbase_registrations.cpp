#include "liveries/dbase_registrations.h"

#include "foundation/log.h"
#include "liveries/code_scrambling.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

// The read runs in two steps. The first does what neither logs nor fails:
// it picks the "db" elements, unscrambles their registrations, types and
// airline codes of the stored width, and hashes the registrations; with many
// elements it runs on several threads, each on a range of its own. The second
// goes through them in file order and does what may log or fail (the other
// airline codes, the registrations' first-wins rule), so the table, the log
// and a failure are those of one pass in file order.

namespace {

constexpr std::size_t lf_registrationsPerThread = 2500;  // fewer go on one thread
constexpr unsigned lf_maxThreads = 8;
// Elements a slot is warmed ahead of its insertion: enough to hide a cache miss.
constexpr std::size_t lf_prefetchDistance = 8;

// name equals the literal; reads no further into name than the first difference.
template <std::size_t N>
bool lf_nameIs(const char* name, const char (&literal)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name[i] != literal[i]) {
            return false;
        }
    }
    return true;
}

enum DbField { lf_fieldReg, lf_fieldAirline, lf_fieldType, lf_fieldOperator, lf_fieldCargo, lf_dbFieldCount };

int lf_dbField(const char* name)
{
    switch (name[0]) {
    case 'r': return lf_nameIs(name, "reg") ? lf_fieldReg : -1;
    case 'a': return lf_nameIs(name, "airl") ? lf_fieldAirline : -1;
    case 't': return lf_nameIs(name, "type") ? lf_fieldType : -1;
    case 'o': return lf_nameIs(name, "opr") ? lf_fieldOperator : -1;
    case 'c': return lf_nameIs(name, "cargo") ? lf_fieldCargo : -1;
    default: return -1;
    }
}

// The attribute texts of one element, "" for a missing one; the first
// attribute of a name counts, as with xml_node::attribute, but the element's
// attributes are walked once.
std::array<const char*, lf_dbFieldCount> lf_fieldTexts(const pugi::xml_node element)
{
    std::array<const char*, lf_dbFieldCount> texts{"", "", "", "", ""};
    unsigned found = 0;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const int field = lf_dbField(attribute.name());
        if (field >= 0 && (found & (1u << field)) == 0) {
            found |= 1u << field;
            texts[static_cast<std::size_t>(field)] = attribute.value();
        }
    }
    return texts;
}

// xml_attribute::as_bool's rule: true when the text starts with 1, t, T, y or Y.
bool lf_textIsTrue(const char* text)
{
    const char first = text[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

// An unscrambled type or airline code, held in place: a type comes out at
// most 4 characters wide, an airline code 3. Some 100,000 elements wait
// between the two steps, so they are kept small.
class ShortCode {
public:
    static constexpr std::size_t capacity = 4;

    ShortCode() = default;
    explicit ShortCode(std::string_view code) : size(static_cast<std::uint8_t>(std::min(code.size(), capacity)))
    {
        std::copy_n(code.data(), size, text.data());
    }
    std::string str() const { return std::string(text.data(), size); }

private:
    std::array<char, capacity> text{};
    std::uint8_t size = 0;
};

// The data base names a few thousand types some 100,000 times: each stored
// form is unscrambled once.
class TypeMemo {
public:
    ShortCode plain(std::string_view stored)
    {
        if (stored.empty()) {
            return {};
        }
        if (stored.size() > lf_packedWidth) {
            return ShortCode(gf_decryptType(stored));
        }
        std::uint64_t packed = stored.size();
        for (const char c : stored) {
            packed = (packed << 8) | static_cast<unsigned char>(c);
        }
        const auto [it, added] = known.try_emplace(packed);
        if (added) {
            it->second = ShortCode(gf_decryptType(stored));
        }
        return it->second;
    }

private:
    static constexpr std::size_t lf_packedWidth = 7;  // bytes, beside the width in one 64-bit key
    std::unordered_map<std::uint64_t, ShortCode> known;
};

// One "db" element after the first step.
struct Unscrambled {
    pugi::xml_node element;
    std::string reg;
    std::size_t hash = 0;
    ShortCode type;
    ShortCode airline;
    ShortCode operatorCode;
    bool cargo = false;
    // An airline code not of the stored width is left for the second step,
    // where it may log or fail in file order.
    bool airlineLeft = false;
    bool operatorLeft = false;
};

constexpr std::size_t lf_storedAirlineWidth = 6;

// Unscrambles an airline code of the stored width, which neither logs nor
// fails; any other is left.
void lf_airlineIfStored(std::string_view stored, ShortCode& plain, bool& left)
{
    if (stored.size() == lf_storedAirlineWidth) {
        plain = ShortCode(gf_decryptAirline(stored));
    } else {
        left = !stored.empty();
    }
}

// The first step for the "db" elements among children [begin, end), into a
// buffer of the calling thread's own (so the threads also share the work of
// laying out its memory).
std::vector<Unscrambled> lf_unscrambleRange(const std::vector<pugi::xml_node>& children, std::size_t begin,
                                            std::size_t end)
{
    std::vector<Unscrambled> out;
    out.reserve(end - begin);
    std::vector<const char*> storedRegs;
    storedRegs.reserve(end - begin);
    std::vector<const char*> storedTypes;
    storedTypes.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        // As xml_node::children("db") finds them: by name.
        if (!lf_nameIs(children[i].name(), "db")) {
            continue;
        }
        const auto texts = lf_fieldTexts(children[i]);
        Unscrambled& u = out.emplace_back();
        u.element = children[i];
        storedRegs.push_back(texts[lf_fieldReg]);  // unscrambled below
        storedTypes.push_back(texts[lf_fieldType]);
        lf_airlineIfStored(texts[lf_fieldAirline], u.airline, u.airlineLeft);
        lf_airlineIfStored(texts[lf_fieldOperator], u.operatorCode, u.operatorLeft);
        u.cargo = lf_textIsTrue(texts[lf_fieldCargo]);
    }
    // Each registration is a chain of steps that wait for each other; in a loop
    // of nothing else the processor runs the chains of several at once.
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].reg = gf_decryptRegcode(storedRegs[i]);
        out[i].hash = RegcodeTable::hashOf(out[i].reg);
    }
    TypeMemo types;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].type = types.plain(storedTypes[i]);
    }
    return out;
}

}  // namespace

// The first step's ranges, each filled by one thread.
struct DbaseRegistrationsRead::Work {
    pugi::xml_node dbase;
    std::vector<pugi::xml_node> children;  // the threads pick the "db" elements
    std::size_t share = 0;                 // children per range
    std::vector<std::vector<Unscrambled>> ranges;
    // Nothing here throws but a lack of memory.
    std::exception_ptr failure;
    std::vector<std::exception_ptr> rangeFailures;
    std::jthread lead;

    void unscramble(std::size_t range)
    {
        try {
            const std::size_t count = children.size();
            ranges[range] =
                lf_unscrambleRange(children, std::min(count, range * share), std::min(count, (range + 1) * share));
        } catch (...) {
            rangeFailures[range] = std::current_exception();
        }
    }

    // The whole first step: the children, their ranges, each range on a
    // thread of its own where the machine has one.
    void run()
    {
        try {
            for (pugi::xml_node child = dbase.first_child(); child; child = child.next_sibling()) {
                children.push_back(child);
            }
            const std::size_t count = children.size();
            const unsigned rangeCount = std::clamp(
                static_cast<unsigned>(std::min<std::size_t>(count / lf_registrationsPerThread, lf_maxThreads)), 1u,
                std::max(1u, std::thread::hardware_concurrency()));
            share = (count + rangeCount - 1) / rangeCount;
            ranges.resize(rangeCount);
            rangeFailures.resize(rangeCount);
            std::vector<std::jthread> helpers;
            std::vector<bool> started(rangeCount, false);
            for (std::size_t range = 1; range < rangeCount; ++range) {
                try {
                    helpers.emplace_back([this, range] { unscramble(range); });
                    started[range] = true;
                } catch (const std::system_error&) {
                    // No thread to be had: this one does the range below.
                }
            }
            unscramble(0);
            for (std::size_t range = 1; range < rangeCount; ++range) {
                if (!started[range]) {
                    unscramble(range);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

DbaseRegistrationsRead::DbaseRegistrationsRead(const pugi::xml_document& doc) : work(std::make_unique<Work>())
{
    work->dbase = doc.child("dbase");
    try {
        work->lead = std::jthread([w = work.get()] { w->run(); });
    } catch (const std::system_error&) {
        // No thread to be had: into() does the first step.
    }
}

DbaseRegistrationsRead::~DbaseRegistrationsRead() = default;  // waits for the threads

void DbaseRegistrationsRead::into(RegcodeTable& target)
{
    if (work->lead.joinable()) {
        work->lead.join();
    } else {
        work->run();
    }
    if (work->failure) {
        std::rethrow_exception(work->failure);
    }
    for (const auto& failure : work->rangeFailures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    target.clear();
    target.reserve(work->children.size());
    for (auto& range : work->ranges) {
        for (std::size_t i = 0; i < range.size(); ++i) {
            if (i + lf_prefetchDistance < range.size()) {
                target.prefetchSlot(range[i + lf_prefetchDistance].hash);
            }
            Unscrambled& u = range[i];
            std::string airline = u.airline.str();
            std::string operatorCode = u.operatorCode.str();
            if (u.airlineLeft || u.operatorLeft) {
                // A bad airline code throws here: what came before stays in the table.
                const auto texts = lf_fieldTexts(u.element);
                if (u.airlineLeft) {
                    airline = gf_decryptAirline(texts[lf_fieldAirline]);
                }
                if (u.operatorLeft) {
                    operatorCode = gf_decryptAirline(texts[lf_fieldOperator]);
                }
            }
            const auto [it, added] = target.tryEmplaceHashed(u.hash, std::move(u.reg), std::move(airline),
                                                             u.type.str(), std::move(operatorCode), u.cargo);
            if (!added) {
                gf_logWarning(fmt::format("regcode {} already exists", it->first));
            }
        }
    }
}
