// Feeds random bytes to the setup reader. A setup it takes must write back to a text that reads
// as the same setup and writes as the same bytes; a refusal must be one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SetupReading reading = ReadSetup(bytes);
    if (!reading.setup) {
        if (reading.problem.empty() || reading.problem.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    const std::string text = WriteSetup(*reading.setup);
    const SetupReading again = ReadSetup(text);
    if (!again.setup || !(*again.setup == *reading.setup) || !again.notes.empty()) std::abort();
    if (WriteSetup(*again.setup) != text) std::abort();
    return 0;
}
