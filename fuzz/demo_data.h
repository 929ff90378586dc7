#pragma once
// The demo data's readable source (tests/data/demo/zavik_data.txt), from which
// the data generator makes the data files some seeds are.

#include "data_source.h"
#include "support/test_env.h"

#include <fstream>
#include <stdexcept>

namespace zfuzz {

inline const datagen::DataSource& demoData()
{
    static const datagen::DataSource source = [] {
        std::ifstream in(ztest::testDataDir() / "demo" / "zavik_data.txt");
        if (!in) {
            throw std::runtime_error("the demo data's source cannot be read");
        }
        return datagen::gf_parseDataSource(in);
    }();
    return source;
}

}  // namespace zfuzz
