#pragma once
// A fuzz target for one reader of outside input. A target is one file,
// fuzz/<reader>_fuzz.cpp, that defines the two functions below; the build makes
// the program <reader>_fuzz of it (fuzz/CMakeLists.txt), linked with the
// shared entry points of fuzz_main.cpp.
//
// Every target runs in a working folder of its own (with "docs") and a home
// whose known folders lie inside it, as a test does. The log stays closed:
// its lines are formatted and dropped, so a long run fills no disk.
//
//   <reader>_fuzz -zavik_write_seeds=DIR   writes seeds() into DIR, and
//                                          dictionary() to DIR.dict, and ends
//   <reader>_fuzz [libFuzzer flags] CORPUS  fuzzes (tools/fuzz.sh runs them all)

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zfuzz {

struct Seed {
    std::string name;   // file name in the corpus
    std::string bytes;  // the input
};

// The inputs the fuzzer starts from, made by the tests' own fixture builders.
std::vector<Seed> seeds();

// Words the reader looks for (names of members, elements, keys) and values at
// the edges of what it converts, which random changes seldom hit.
std::vector<std::string> dictionary();

// Reads one input the way the program reads it from outside (a reply, a file).
// It returns on every outcome the reader is meant to have, a failure it reports
// to the user included: it catches what the reader's interface says it raises
// (the program's own errors are std::runtime_error). Anything else (a crash, a
// sanitizer report, another exception, a hang) is a finding.
void readInput(std::string_view input);

// Numbers at the edges of 32 and 64 bits and of doubles, for dictionaries.
inline std::vector<std::string> numberEdges()
{
    return {"2147483647", "-2147483648", "4294967295", "9223372036854775807", "-9223372036854775808",
            "18446744073709551615", "1e308", "-1e308", "1e-320", "0x7fffffff", "-0"};
}

// The words plus the number edges.
inline std::vector<std::string> withNumberEdges(std::vector<std::string> words)
{
    for (std::string& n : numberEdges()) {
        words.push_back(std::move(n));
    }
    return words;
}

// The working folder of the run (also the current folder).
const std::filesystem::path& workFolder();
// The home folder of the run; its known folders lie below it.
std::filesystem::path homeFolder();

// Writes the input as the whole file (folders made as needed).
void writeInput(const std::filesystem::path& path, std::string_view input);

}  // namespace zfuzz
