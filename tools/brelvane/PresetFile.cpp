#include "tools/brelvane/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "BrelvaneRelease.h"
#include "adapters/vst3/Vst3ClassInfo.h"
#include "core/FourCC.h"
#include "tools/brelvane/FileChecks.h"

namespace brel::cmd {
namespace {

using Bytes = std::vector<std::uint8_t>;

// VST 3 preset: 'VST3', the format's version, the class id in 32 hex digits and the chunk list's
// offset; the chunks' data; the list: 'List', its entry count, then per chunk its id, offset and
// size. Numbers little-endian.
constexpr std::size_t kClassIdDigits = 32;
constexpr std::size_t kClassIdAt = 8, kListOffsetAt = kClassIdAt + kClassIdDigits;
constexpr std::size_t kVst3HeaderBytes = kListOffsetAt + 8;
constexpr std::size_t kListHeadBytes = 8, kListEntryBytes = 4 + 8 + 8;
constexpr std::uint32_t kVst3PresetVersion = 1;

// VST2 program file: 'CcnK', the size of the rest, the form ('FPCh': the plug-in's own chunk), the
// format's version, the plug-in's unique id and version word, its parameter count, the program's
// name in 28 bytes, then the chunk's size and the chunk. Numbers big-endian.
constexpr std::size_t kFormAt = 8, kPluginIdAt = 16, kNameAt = 28, kNameBytes = 28;
constexpr std::size_t kChunkSizeAt = kNameAt + kNameBytes, kFxpHeaderBytes = kChunkSizeAt + 4;
constexpr std::uint32_t kFxpVersion = 1;

bool Refuse(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

bool Fits(const Bytes& b, std::uint64_t at, std::uint64_t count) {
  return at <= b.size() && count <= b.size() - at;
}

bool TagAt(const Bytes& b, std::uint64_t at, const char* tag) {
  return Fits(b, at, 4) && std::memcmp(b.data() + at, tag, 4) == 0;
}

// `count` bytes at `at`, which the caller made sure the file holds.
std::uint64_t LittleAt(const Bytes& b, std::uint64_t at, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

std::uint32_t BigAt(const Bytes& b, std::uint64_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void PutLittle(Bytes& b, std::uint64_t v, int count) {
  for (int i = 0; i < count; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBig(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// What the file holds where a name or code should be, safe to print on one line.
std::string Printable(const Bytes& b, std::size_t at, std::size_t count) {
  std::string text;
  for (std::size_t i = at; i < at + count && i < b.size(); ++i)
    text += std::isprint(b[i]) ? static_cast<char>(b[i]) : '?';
  return text;
}

std::string Hex(const unsigned char* bytes, int count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < count; ++i) text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
  return text;
}

// Hosts spell the class id as the SDK's FUID prints it: byte by byte on Linux, as a COM GUID (its
// first three fields as numbers) on Windows. Our bytes are the COM layout on every platform, so
// the spellings differ; the command writes the Linux one and takes a preset from either platform.
std::string LinuxSpelling() { return Hex(vst3module::kClassId, 16); }

std::string WindowsSpelling() {
  const unsigned char* id = vst3module::kClassId;
  const unsigned char fields[8] = {id[3], id[2], id[1], id[0], id[5], id[4], id[7], id[6]};
  return Hex(fields, 8) + Hex(id + 8, 8);
}

bool IsOurClassId(std::string spelled) {
  for (char& c : spelled) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return spelled == LinuxSpelling() || spelled == WindowsSpelling();
}

// The chunk list's entry for `id`, with its data inside the file; every entry is checked, so a
// damaged list is refused whichever chunk it spoils.
bool FindVst3Chunk(const Bytes& file, std::uint64_t list, const char* id, const std::string& what,
                   Bytes& data, std::string& error) {
  const std::uint64_t count = LittleAt(file, list + 4, 4);
  if (count > (file.size() - list - kListHeadBytes) / kListEntryBytes)
    return Refuse(error, what + " is damaged: its chunk list is cut short");
  bool found = false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = list + kListHeadBytes + i * kListEntryBytes;
    const std::uint64_t offset = LittleAt(file, entry + 4, 8), size = LittleAt(file, entry + 12, 8);
    if (!Fits(file, offset, size))
      return Refuse(
          error, what + " is damaged: its '" + Printable(file, entry, 4) + "' chunk lies outside the file");
    if (!found && TagAt(file, entry, id)) {
      data.assign(file.begin() + offset, file.begin() + offset + size);
      found = true;
    }
  }
  if (!found) return Refuse(error, what + " holds no component state (no '" + id + "' chunk)");
  return true;
}

bool StateFromVst3Preset(const Bytes& file, const std::string& what, Bytes& state, std::string& error) {
  if (!TagAt(file, 0, "VST3"))
    return Refuse(error, what + " is not a VST 3 preset (it does not start with 'VST3')");
  if (file.size() < kVst3HeaderBytes)
    return Refuse(error,
                  what + " is cut short: " + std::to_string(file.size()) + " bytes, less than its header");
  const std::string classId(file.begin() + kClassIdAt, file.begin() + kListOffsetAt);
  if (!IsOurClassId(classId))
    return Refuse(error, what + " is a preset of another plug-in: its class id is " +
                             Printable(file, kClassIdAt, kClassIdDigits) + ", " + release::kProduct +
                             "'s is " + LinuxSpelling());
  // The SDK's own files hold the list after the data, but any place inside the file will do.
  const std::uint64_t list = LittleAt(file, kListOffsetAt, 8);
  if (!TagAt(file, list, "List") || !Fits(file, list, kListHeadBytes))
    return Refuse(error, what + " is damaged or cut short: no chunk list at offset " + std::to_string(list));
  return FindVst3Chunk(file, list, "Comp", what, state, error);
}

std::string CodeText(const Bytes& b, std::size_t at) {
  const std::string text = Printable(b, at, 4);
  if (text.find('?') == std::string::npos) return "'" + text + "'";
  return "0x" + Hex(b.data() + at, 4);
}

bool ChunkFromProgramFile(const Bytes& file, const std::string& what, Bytes& chunk, std::string& error) {
  if (!TagAt(file, 0, "CcnK"))
    return Refuse(error, what + " is not a VST2 program file (it does not start with 'CcnK')");
  if (file.size() < kFxpHeaderBytes)
    return Refuse(error,
                  what + " is cut short: " + std::to_string(file.size()) + " bytes, less than its header");
  if (TagAt(file, kFormAt, "FxBk") || TagAt(file, kFormAt, "FBCh"))
    return Refuse(error, what + " is a bank of programs, not one program");
  if (TagAt(file, kFormAt, "FxCk"))
    return Refuse(error, what +
                             " holds parameter values ('FxCk'), not the plug-in's own chunk ('FPCh') that " +
                             release::kProduct + "'s programs are stored as");
  if (!TagAt(file, kFormAt, "FPCh"))
    return Refuse(error, what + " is not a VST2 program: its form is " + CodeText(file, kFormAt));
  if (BigAt(file, kPluginIdAt) != static_cast<std::uint32_t>(FourCC(release::kPluginCode)))
    return Refuse(error, what + " is a program of another plug-in: its plug-in id is " +
                             CodeText(file, kPluginIdAt) + ", " + release::kProduct + "'s is '" +
                             release::kPluginCode + "'");
  const std::uint64_t rest = BigAt(file, 4), size = BigAt(file, kChunkSizeAt);
  if (rest > file.size() - 8 || size > file.size() - kFxpHeaderBytes)
    return Refuse(error, what + " is cut short: " + std::to_string(file.size()) +
                             " bytes, where its header says " +
                             std::to_string(std::max(rest + 8, size + kFxpHeaderBytes)));
  chunk.assign(file.begin() + kFxpHeaderBytes, file.begin() + kFxpHeaderBytes + size);
  return true;
}

Bytes Vst3PresetBytes(const Bytes& state) {
  Bytes b;
  PutTag(b, "VST3");
  PutLittle(b, kVst3PresetVersion, 4);
  const std::string classId = LinuxSpelling();
  b.insert(b.end(), classId.begin(), classId.end());
  PutLittle(b, kVst3HeaderBytes + state.size(), 8);
  b.insert(b.end(), state.begin(), state.end());
  PutTag(b, "List");
  PutLittle(b, 1, 4);
  PutTag(b, "Comp");
  PutLittle(b, kVst3HeaderBytes, 8);
  PutLittle(b, state.size(), 8);
  return b;
}

Bytes ProgramFileBytes(const Bytes& chunk, const std::string& programName, int paramCount) {
  Bytes b;
  PutTag(b, "CcnK");
  PutBig(b, static_cast<std::uint32_t>(kFxpHeaderBytes - 8 + chunk.size()));
  PutTag(b, "FPCh");
  PutBig(b, kFxpVersion);
  PutBig(b, static_cast<std::uint32_t>(FourCC(release::kPluginCode)));
  PutBig(b, static_cast<std::uint32_t>(release::kVersionWord));
  PutBig(b, static_cast<std::uint32_t>(paramCount));
  // Hosts read the name as a C string: it always ends within its bytes.
  char name[kNameBytes] = {};
  std::strncpy(name, programName.c_str(), kNameBytes - 1);
  b.insert(b.end(), name, name + kNameBytes);
  PutBig(b, static_cast<std::uint32_t>(chunk.size()));
  b.insert(b.end(), chunk.begin(), chunk.end());
  return b;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
      return false;
  return true;
}

struct StateKindText {
  const char* what;  // what the kind is
  const char* apis;  // the --api values whose modules hold it
};

StateKindText TextOf(StateKind kind) {
  switch (kind) {
    case StateKind::Vst3Component: return {"the VST3 component's state", "--api vst3"};
    case StateKind::ProgramChunk:
      return {"the program chunk of the VST2, CLAP and LV2 modules", "--api vst2, clap or lv2"};
    case StateKind::Either: break;
  }
  return {"a state", "any --api"};
}

}  // namespace

PresetFormat PresetFormatOf(const std::string& path) {
  if (EndsWithNoCase(path, ".vstpreset")) return PresetFormat::Vst3Preset;
  if (EndsWithNoCase(path, ".fxp")) return PresetFormat::Vst2Program;
  return PresetFormat::StateFile;
}

StateKind StateKindOf(PresetFormat format) {
  switch (format) {
    case PresetFormat::Vst3Preset: return StateKind::Vst3Component;
    case PresetFormat::Vst2Program: return StateKind::ProgramChunk;
    case PresetFormat::StateFile: break;
  }
  return StateKind::Either;
}

StateKind StateKindOf(PluginApi api) {
  return api == PluginApi::Vst3 ? StateKind::Vst3Component : StateKind::ProgramChunk;
}

const char* Describe(StateKind kind) { return TextOf(kind).what; }

const char* ApisTaking(StateKind kind) { return TextOf(kind).apis; }

bool StateFromPreset(PresetFormat format, const Bytes& file, const std::string& path, Bytes& state,
                     std::string& error) {
  const std::string what = "'" + path + "'";
  bool ok = true;
  switch (format) {
    case PresetFormat::Vst3Preset: ok = StateFromVst3Preset(file, what, state, error); break;
    case PresetFormat::Vst2Program: ok = ChunkFromProgramFile(file, what, state, error); break;
    case PresetFormat::StateFile: state = file; break;
  }
  // An empty state would leave the plug-in as it is, which is not what the file asked for.
  if (ok && state.empty()) return Refuse(error, what + " holds an empty state");
  return ok;
}

Bytes PresetBytes(PresetFormat format, const Bytes& state, const std::string& programName, int paramCount) {
  switch (format) {
    case PresetFormat::Vst3Preset: return Vst3PresetBytes(state);
    case PresetFormat::Vst2Program: return ProgramFileBytes(state, programName, paramCount);
    case PresetFormat::StateFile: break;
  }
  return state;
}

bool ReadPresetFile(const std::string& path, Bytes& state, std::string& error) {
  Bytes file;
  const PresetFormat format = PresetFormatOf(path);
  const char* noun = format == PresetFormat::StateFile ? "the state file" : "the preset file";
  return ReadStateFile(path, file, error, noun) && StateFromPreset(format, file, path, state, error);
}

}  // namespace brel::cmd
