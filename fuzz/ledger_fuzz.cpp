// The ledger reader takes whatever is in "runs.txt": it must never throw or crash, and what it
// writes back must read back to the same text, or a damaged file would keep changing on each save.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/progression/run_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Ombrel::Core::RunLedger ledger = Ombrel::Core::RunLedger::Parse(text);
    const std::string written = ledger.Serialize();
    if (Ombrel::Core::RunLedger::Parse(written).Serialize() != written) __builtin_trap();
    return 0;
}
