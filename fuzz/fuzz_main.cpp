// The entry points every fuzz target shares (fuzz_target.h): the working
// folder, the seed writer, and the call of the target's reader per input.

#include "fuzz_target.h"

#include "support/test_env.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Ends in the equals sign, so whatever follows this prefix in the argument is the folder name.
constexpr std::string_view seedsFlag = "-zavik_write_seeds=";

// The tests' own working folder, kept for the whole run.
class FuzzWorkFolder : public ztest::WorkDirTest {
public:
    // No test runner drives this object, so its constructor and destructor make the SetUp and
    // TearDown calls themselves.
    FuzzWorkFolder() { SetUp(); }
    ~FuzzWorkFolder() override { TearDown(); }
    void TestBody() override {}
    // The member gives the returned reference something to refer to after the call; each call
    // assigns it anew.
    const fs::path& workPath() const { return work_ = work(); }
    fs::path homePath() const { return home(); }

private:
    mutable fs::path work_;
};

// Empty until LLVMFuzzerInitialize fills it; workFolder() and homeFolder() dereference it
// unchecked, so static initialisers must not call them.
std::unique_ptr<FuzzWorkFolder> g_folder;

// Returns the process exit code: 0, or 1 at the first file that fails, leaving those already
// written.
int lf_writeSeeds(const fs::path& folder)
{
    std::error_code ec;
    // The error code is not looked at: without a folder, opening the first seed fails and is
    // reported below.
    fs::create_directories(folder, ec);
    int written = 0;
    for (const zfuzz::Seed& seed : zfuzz::seeds()) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write seed %s\n", (folder / seed.name).c_str());
            return 1;
        }
        ++written;
    }
    // libFuzzer's dictionary format: one quoted word a line, with \\, \" and \xNN escapes.
    std::ofstream dict(folder.string() + ".dict", std::ios::trunc);
    for (const std::string& word : zfuzz::dictionary()) {
        dict << '"';
        for (const char ch : word) {
            // A plain char may be negative from 0x80 up; unsigned, 0xEF gives the hex indices 14
            // and 15 and is written as \xEF.
            const auto c = static_cast<unsigned char>(ch);
            if (c == '\\' || c == '"') {
                dict << '\\' << ch;
            } else if (c < 0x20 || c >= 0x7F) {
                static constexpr char hex[] = "0123456789ABCDEF";
                dict << "\\x" << hex[c >> 4] << hex[c & 0x0F];
            } else {
                dict << ch;
            }
        }
        dict << "\"\n";
    }
    if (!dict) {
        std::fprintf(stderr, "cannot write the dictionary %s.dict\n", folder.c_str());
        return 1;
    }
    std::printf("%d seeds written to %s\n", written, folder.c_str());
    return 0;
}

}  // namespace

namespace zfuzz {

const fs::path& workFolder()
{
    return g_folder->workPath();
}

fs::path homeFolder()
{
    return g_folder->homePath();
}

void writeInput(const fs::path& path, std::string_view input)
{
    // A bare file name has an empty parent, which create_directories would reject with an
    // exception.
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
}

}  // namespace zfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must come before the argument loop, because a target's seeds() may already write into the
    // working folder.
    g_folder = std::make_unique<FuzzWorkFolder>();
    // The folder goes with the process, also when libFuzzer ends it by exit().
    std::atexit([] { g_folder.reset(); });
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg.starts_with(seedsFlag)) {
            const int code = lf_writeSeeds(fs::path(arg.substr(seedsFlag.size())));
            // Ends the process before any fuzzing starts; exit() still runs the handler registered
            // above.
            std::exit(code);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view covers libFuzzer's own buffer without a copy, so it holds only during this call and
    // has no terminating zero.
    zfuzz::readInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
