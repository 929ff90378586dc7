#pragma once
// The "dbase" section of the aircraft data base: one "db" element per
// registration, its codes scrambled, some 100,000 of them.

#include "liveries/regcode_table.h"

#include <memory>

namespace pugi {
class xml_document;
}

// Reads the registrations of doc's first "dbase" element. Making the reader
// starts the work that neither logs nor fails on threads of its own, so the
// caller can read the other sections meanwhile; into() waits for it and
// finishes the read on the caller's thread. The reader must go before doc; going unfinished, it waits
// for its threads.
class DbaseRegistrationsRead {
public:
    explicit DbaseRegistrationsRead(const pugi::xml_document& doc);
    ~DbaseRegistrationsRead();
    DbaseRegistrationsRead(const DbaseRegistrationsRead&) = delete;
    DbaseRegistrationsRead& operator=(const DbaseRegistrationsRead&) = delete;

    // Replaces target's content with the registrations in file order; the
    // first element of a registration counts, each later one is logged as
    // "regcode {} already exists". An airline code of a width with no stored
    // form ends the read with the std::runtime_error of gf_decryptAirline,
    // target holding the registrations before it. Call once.
    void into(RegcodeTable& target);

private:
    struct Work;
    std::unique_ptr<Work> work;
};
