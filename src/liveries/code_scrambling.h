#pragma once
// The scrambled form in which the downloaded data files (the aircraft data base
// and the registration-code file) store type, airline, operator and registration
// codes. The readers unscramble every code before a table stores it; the data
// generators under tools/ scramble with the same functions, so this file is the
// one place that defines the form.
//
// The scheme works on the 36 symbols A..Z, 0..9 (symbol index 0..35). A byte that
// is not one of them (a "-" of a registration, a lower-case letter, a blank) is
// stored as it is, so every stored text is as safe in an XML list as its plain
// form.
//
// - Type codes (2, 3 or 4 characters) and registrations (any length), n
//   characters wide, each with a key table of its own (key[0..7]), in two
//   passes over the symbols:
//     forward:  s[i] = p[i] + key[i % 8] + 5n + 3i + F(i), where F(i) is the sum
//               of (7 p[j] + 1) over the symbols j < i of the plain code;
//     backward: t[i] = s[i] + B(i), where B(i) is the sum of (5 s[j] + 3) over
//               the symbols j > i of the forward result;
//   all mod 36, so the stored forms of similar codes look unrelated. The width
//   stays the same. Unscrambling runs the passes in reverse.
// - Airline codes (3 characters) are stored as 6: for every letter a salt
//   symbol, then the letter rotated forward by (salt + airlineKey[i]) mod 36. The
//   salt is taken from the plain code so that the generators' output is stable;
//   the unscrambler only reads it.
//
// The unscramblers accept any input: bytes that are no symbol come out as they
// went in, and the widths that have no stored form are handled as below.

#include <string>
#include <string_view>

// 2, 3 or 4 characters give a type code of the same width, an empty input an
// empty code; any other input is read as a two-character code from its first
// two characters (a single character gives a single character).
std::string gf_decryptType(std::string_view stored);
// 6 characters give a 3-letter code, an empty input an empty code; 3 characters
// are taken as plain with the warning "Unencrypted airline {} in decrypt airl?".
// Any other width throws std::runtime_error "decrypt airl \"{}\" error".
std::string gf_decryptAirline(std::string_view stored);
// Any width: a registration of the same width.
std::string gf_decryptRegcode(std::string_view stored);

// The inverse operations, for the data generators and test fixtures. They throw
// std::invalid_argument for a width that has no stored form (type: not 2 to 4,
// airline: not 3); an empty registration stays empty.
std::string gf_encryptType(std::string_view plain);
std::string gf_encryptAirline(std::string_view plain);
std::string gf_encryptRegcode(std::string_view plain);
