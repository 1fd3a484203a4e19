#pragma once
// The factory presets, written once: `brelvane presets --write` makes each into a .vstpreset at
// build time (the files VST 3 hosts offer), `brelvane presets` lists them with the files it finds,
// and `render --preset NAME` applies one as the settings it stands for.
#include <ostream>
#include <string>
#include <vector>

#include "tools/brelvane/BrelvaneCommand.h"
#include "tools/brelvane/CommandLine.h"

namespace brel::cmd {

struct FactoryPreset {
  std::string name;                       // also its file's name, NAME.vstpreset
  std::vector<ParamAssignment> settings;  // on a freshly loaded plug-in; the rest keep their defaults
};

const std::vector<FactoryPreset>& FactoryPresets();
const FactoryPreset* FindFactoryPreset(const std::string& name);

// `brelvane presets [--write DIR]`.
int RunPresets(const CommandLine& commandLine, const CommandEnv& env, std::ostream& out, std::ostream& err);

}  // namespace brel::cmd
