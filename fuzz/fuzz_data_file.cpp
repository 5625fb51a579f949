// Any bytes as a data file: the reader never crashes, and a file it accepts is
// written back so that reading it again gives the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "engine/data_file.h"
#include "engine/parameter_set.h"

using namespace tolv::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto parsed = parseDataFile(bytes);
    if (parsed) {
        const DataFileContent* content = &*parsed;
        State state;
        SetDefaultValues(state);
        applyDataFile(state, *content);
        const std::string written = dataFileBytes(state);
        auto again = parseDataFile(written);
        const DataFileContent* second = again ? &*again : nullptr;
        if (!second || second->values != content->values ||
            second->TypeCirCuit != content->TypeCirCuit ||
            second->TypeBasicVoltage != content->TypeBasicVoltage)
            std::abort();
    } else {
        const DataFileFault& fault = parsed.error();
        if (describeFaultRu(fault).empty() || describeFaultEn(fault).empty()) std::abort();
    }
    return 0;
}
