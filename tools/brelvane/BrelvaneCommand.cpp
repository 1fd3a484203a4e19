/*
 * Runs one parsed brelvane command: RunBrelvane parses the arguments, then hands the CommandLine
 * to the handler for its command. A render with no output folder goes to RenderJob, and one with a
 * folder goes to RunBatch. RunParams locates and loads the plug-in through the environment's
 * loader, then prints its parameter table. Every failure goes through ReportError, which uses
 * OneLine to flatten whatever text a library returned, so each error prints as exactly one line.
 */
#include "tools/brelvane/BrelvaneCommand.h"

#include "tools/brelvane/BatchRender.h"
#include "tools/brelvane/CommandLine.h"
#include "tools/brelvane/FactoryPresets.h"
#include "tools/brelvane/HelpText.h"
#include "tools/brelvane/ParamProbe.h"
#include "tools/brelvane/ParamTablePrinter.h"
#include "tools/brelvane/PluginLocator.h"
#include "tools/brelvane/RenderJob.h"

namespace brel::cmd {
namespace {

// The lines of a message as one: the VST3 SDK's loader, for one, reports "dlopen failed." and
// the system's reason on a line of its own.
std::string OneLine(const std::string& message) {
  // `piece` gathers the current input line with its leading blanks dropped, and `line` is the
  // joined result.
  std::string line, piece;
  // Ends the current piece: trims its trailing blanks, skips it if it is blank, and otherwise
  // appends it after "; ". One final '.' is dropped from what came before, so "dlopen failed.\n
  // libx.so: no such file" becomes "dlopen failed; libx.so: no such file".
  auto flush = [&] {
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.pop_back();
    if (piece.empty()) return;
    if (!line.empty()) {
      if (line.back() == '.') line.pop_back();
      line += "; ";
    }
    line += piece;
    piece.clear();
  };
  for (char c : message) {
    // Both '\n' and '\r' end a piece, so "\r\n" leaves an empty piece that flush skips.
    if (c == '\n' || c == '\r')
      flush();
    else if (!piece.empty() || (c != ' ' && c != '\t'))
      piece += c;
  }
  // The last line may have no newline after it. An empty or all-blank message yields an empty
  // string.
  flush();
  return line;
}

// The defaults are the values read right after creation, before anything else reaches the
// plug-in; the rest of the table is probed once it is open.
int RunParams(const CommandLine& cl, const CommandEnv& env, std::ostream& out, std::ostream& err) {
  std::string path, error;
  if (!LocatePlugin(cl.plugin, env.executableDir, env.homeDir, path, error, cl.api))
    return ReportError(err, error);
  // An environment with no loader is treated as a failed load.
  std::unique_ptr<PluginPort> port = env.loadPlugin ? env.loadPlugin(path, error) : nullptr;
  if (!port) return ReportError(err, "cannot load the plug-in '" + path + "': " + error);
  // Must come before Open, so ProbeParams receives the values exactly as they were at creation.
  std::vector<float> defaults = ReadNormalizedValues(*port);
  port->Open();
  ParamTable table = ProbeParams(*port, &defaults);
  std::string heading = port->EffectName();
  std::string vendor = port->VendorName();
  // With no vendor name the heading is the effect name alone.
  if (!vendor.empty()) heading += " by " + vendor;
  out << heading << ", " << table.Size() << " parameters\n\n";
  PrintParamTable(table, out);
  // Close is reached only on success; the early returns above happen before Open.
  port->Close();
  return kExitOk;
}

}  // namespace

int ReportError(std::ostream& err, const std::string& message) {
  // Every line starts with the "brelvane: " prefix, and the return value lets callers write
  // `return ReportError(...)`.
  err << "brelvane: " << OneLine(message) << '\n';
  return kExitError;
}

int RunBrelvane(const std::vector<std::string>& args, const CommandEnv& env, std::ostream& out,
                std::ostream& err) {
  CommandLine cl;
  std::string error;
  // ParseCommandLine leaves a one-line message in `error`, but it is still passed through OneLine.
  if (!ParseCommandLine(args, cl, error)) return ReportError(err, error);
  switch (cl.command) {
    case Command::Help: out << (cl.helpTopic ? CommandHelp(*cl.helpTopic) : UsageText()); return kExitOk;
    case Command::Version: out << VersionText(); return kExitOk;
    case Command::Params: return RunParams(cl, env, out, err);
    case Command::Render:
      // An empty outputDir marks the one-file form `render IN OUT`. ParseCommandLine has already
      // checked that each form got the operands it needs.
      return cl.outputDir.empty() ? RenderJob(cl, env).Run(out, err) : RunBatch(cl, env, out, err);
    case Command::Presets: return RunPresets(cl, env, out, err);
    case Command::Snapshot:
      // Tests and builds without an editor leave runSnapshot empty.
      if (!env.runSnapshot) return ReportError(err, "this build of the command draws no editor");
      return env.runSnapshot(cl, out, err);
  }
  // The switch names all six Command values, so this line only guards against a value outside the
  // enum.
  return kExitError;
}

}  // namespace brel::cmd
