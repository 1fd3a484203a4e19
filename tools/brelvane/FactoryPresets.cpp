#include "tools/brelvane/FactoryPresets.h"

#include <algorithm>
#include <filesystem>

#include "tools/brelvane/ParamProbe.h"
#include "tools/brelvane/PendingFile.h"
#include "tools/brelvane/PluginLocator.h"
#include "tools/brelvane/PresetFile.h"
#include "tools/brelvane/ValueResolver.h"

namespace brel::cmd {
namespace {

constexpr char kExtension[] = ".vstpreset";

// The first folder that holds the preset's file, in the order the modules are looked for; empty
// when none does.
std::string FindPresetFile(const std::string& name, const CommandEnv& env) {
  for (const std::string& folder : PresetFolderCandidates(env.executableDir, env.homeDir)) {
    const std::filesystem::path file =
        std::filesystem::path(folder + "/" + name + kExtension).lexically_normal();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) return file.string();
  }
  return {};
}

int ListPresets(const CommandEnv& env, std::ostream& out) {
  std::size_t width = 0;
  for (const FactoryPreset& p : FactoryPresets()) width = std::max(width, p.name.size());
  for (const FactoryPreset& p : FactoryPresets()) {
    const std::string file = FindPresetFile(p.name, env);
    out << p.name << std::string(width + 2 - p.name.size(), ' ') << (file.empty() ? "(no file found)" : file)
        << '\n';
  }
  return kExitOk;
}

bool Refuse(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// The preset as a VST 3 host saves it: a fresh instance given the settings, its component's state.
bool WritePreset(const FactoryPreset& preset, const std::string& plugin, const std::string& folder,
                 const CommandEnv& env, std::string& error) {
  std::unique_ptr<PluginPort> port = env.loadPlugin ? env.loadPlugin(plugin, error) : nullptr;
  if (!port) return Refuse(error, "cannot load the plug-in '" + plugin + "': " + error);
  port->Open();
  const ParamTable table = ProbeParams(*port);
  bool applied = true;
  for (const ParamAssignment& a : preset.settings) {
    ParamSetting s;
    applied = ResolveAssignment(table, a, s, error) && ApplySetting(*port, s, error);
    if (!applied) break;
  }
  const std::vector<std::uint8_t> state = applied ? port->ProgramChunk() : std::vector<std::uint8_t>();
  const int paramCount = port->ParamCount();
  port->Close();
  if (!applied) return Refuse(error, "the factory preset '" + preset.name + "': " + error);
  if (state.empty())
    return Refuse(error, "the plug-in returned no state for the factory preset '" + preset.name + "'");
  const std::vector<std::uint8_t> bytes =
      PresetBytes(PresetFormat::Vst3Preset, state, preset.name, paramCount);
  PendingFile file(folder + "/" + preset.name + kExtension);
  return file.Create(error) && file.WriteAll(bytes.data(), bytes.size(), error) && file.Commit(error);
}

int WritePresets(const CommandLine& cl, const CommandEnv& env, std::ostream& out, std::ostream& err) {
  if (!cl.plugin.empty() && ApiOfPath(cl.plugin) != PluginApi::Vst3)
    return ReportError(err,
                       "the factory presets are VST 3 presets, written through the VST3 module: --plugin "
                       "must name a VST3 bundle (a folder NAME.vst3), not '" +
                           cl.plugin + "'");
  std::string plugin, error;
  if (!LocatePlugin(cl.plugin, env.executableDir, env.homeDir, plugin, error, PluginApi::Vst3))
    return ReportError(err, error);
  for (const FactoryPreset& p : FactoryPresets()) {
    if (!WritePreset(p, plugin, cl.presetsFolder, env, error)) return ReportError(err, error);
    out << cl.presetsFolder << "/" << p.name << kExtension << '\n';
  }
  return kExitOk;
}

}  // namespace

// Values within the ranges the plug-in declares (engine/BrelvaneParams.h); a value it refuses
// stops the build, which writes the files through it. "Mode" A looks furthest ahead, D not at
// all; a limiter switch on gives that limiter an instant attack (off: 1 ms).
const std::vector<FactoryPreset>& FactoryPresets() {
  static const std::vector<FactoryPreset> kPresets = {
      {"Default", {}},
      // Voice-over and podcasts: even and clean, rumble and plosives cut higher, little air.
      {"Spoken Word",
       {{"Pres Comp", "10"},
        {"LowCut", "120"},
        {"Tighten", "60"},
        {"Bass", "-1"},
        {"Crispy", "1.5"},
        {"Final Comp", "3"},
        {"Db Output", "-1"},
        {"Mode", "A"}}},
      // A sung pop lead: present, with plenty of the saturated air band on top.
      {"Airy Pop",
       {{"Pres Comp", "14"},
        {"LowCut", "110"},
        {"Tighten", "50"},
        {"Crispy", "4.5"},
        {"Final Comp", "4"},
        {"Db Output", "-1.5"},
        {"Mode", "B"}}},
      // Fast, dense delivery: driven hard into both stages with the fastest timing, output trimmed.
      {"Dense Rap",
       {{"Pres Comp", "20"},
        {"LowCut", "90"},
        {"Tighten", "75"},
        {"Bass", "2"},
        {"Crispy", "2.5"},
        {"Final Comp", "8"},
        {"Db Output", "-3"},
        {"Mode", "D"},
        {"F Limit", "on"}}},
      // A light touch for exposed, dynamic takes: little compression, softer limiter attacks.
      {"Gentle",
       {{"Pres Comp", "5"},
        {"LowCut", "80"},
        {"Tighten", "35"},
        {"Crispy", "1"},
        {"Final Comp", "-4"},
        {"Mode", "A"},
        {"P Limit", "off"}}},
  };
  return kPresets;
}

const FactoryPreset* FindFactoryPreset(const std::string& name) {
  for (const FactoryPreset& p : FactoryPresets())
    if (p.name == name) return &p;
  return nullptr;
}

int RunPresets(const CommandLine& commandLine, const CommandEnv& env, std::ostream& out, std::ostream& err) {
  if (!commandLine.presetsFolder.empty()) return WritePresets(commandLine, env, out, err);
  return ListPresets(env, out);
}

}  // namespace brel::cmd
