#pragma once
// The preset files hosts exchange, as bytes: a VST 3 preset (.vstpreset) around the VST3
// component's state, a VST2 program file (.fxp) around the program chunk, and our own state file,
// which is the state alone. Readers check the file is Brelvane's and lies within its bytes; what
// the state inside says is the plug-in's to judge.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/brelvane/CommandLine.h"

namespace brel::cmd {

enum class PresetFormat { Vst3Preset, Vst2Program, StateFile };

// The state each interface's hosts store: the VST3 component's stream, or the program chunk that
// the VST2, CLAP and LV2 modules share. A state file may hold either.
enum class StateKind { Vst3Component, ProgramChunk, Either };

// By the extension, in any case: ".vstpreset", ".fxp", anything else a state file.
PresetFormat PresetFormatOf(const std::string& path);
StateKind StateKindOf(PresetFormat format);
StateKind StateKindOf(PluginApi api);
// For messages: what the kind is, and the --api values whose modules hold it.
const char* Describe(StateKind kind);
const char* ApisTaking(StateKind kind);

// The state inside a file of `format`; false with a one-line error naming `path` when the file is
// cut short, damaged, or another plug-in's.
bool StateFromPreset(PresetFormat format, const std::vector<std::uint8_t>& file, const std::string& path,
                     std::vector<std::uint8_t>& state, std::string& error);

// What a host of the format writes for `state`. A program file also names the program (its first
// 27 characters) and the plug-in's parameter count.
std::vector<std::uint8_t> PresetBytes(PresetFormat format, const std::vector<std::uint8_t>& state,
                                      const std::string& programName, int paramCount);

// Reads a preset file of any of the three formats: a regular file of a state's size at most.
bool ReadPresetFile(const std::string& path, std::vector<std::uint8_t>& state, std::string& error);

}  // namespace brel::cmd
