// libFuzzer over every saved form's reader and over the loading of what they take into a
// run (see fuzz/fuzz_inputs.hpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto outcome = tierfall::fuzz::try_saved_form(std::string_view(reinterpret_cast<const char*>(data), size));
    if (outcome.fault) {
        std::fprintf(stderr, "%s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
