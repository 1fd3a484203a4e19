// Feeds arbitrary bytes to the command's preset readers, as a VST 3 preset and as a VST2 program
// file. A crash or an out-of-bounds read is a finding; so is a refusal without a message, a file
// taken with an empty state, and a state that does not come back from the file written for it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/brelvane/PresetFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using brel::cmd::PresetFormat;

void ReadAndCheck(PresetFormat format, const Bytes& file) {
  Bytes state;
  std::string error;
  if (!brel::cmd::StateFromPreset(format, file, "fuzz", state, error)) {
    if (error.empty()) std::abort();
    return;
  }
  if (state.empty() || state.size() > file.size()) std::abort();
  Bytes again;
  const Bytes written = brel::cmd::PresetBytes(format, state, "fuzz", 11);
  if (!brel::cmd::StateFromPreset(format, written, "fuzz", again, error) || again != state) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const Bytes file(data, data + size);
  ReadAndCheck(PresetFormat::Vst3Preset, file);
  ReadAndCheck(PresetFormat::Vst2Program, file);
  return 0;
}
