/*
 * Turns the arguments after the program name into a CommandLine, driven by two tables. Each
 * kOptions entry names an option, says which commands accept it and gives the Take function that
 * checks and stores its value, while kCommands holds each command's name, operands and help text.
 * ParseCommandLine picks the command from the first argument and returns early for help. ParseRest
 * then walks the remaining arguments, applying options in order and collecting everything else as
 * positionals. TakeFiles runs only once every option is in, so checks that join options with
 * operands see all of them whatever their order.
 */
#include "tools/brelvane/CommandLine.h"

#include "tools/brelvane/CommandTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "tools/brelvane/ParamTable.h"

namespace brel::cmd {
namespace {

// Blocks what strtoull would otherwise accept, such as leading blanks, '+' or '-' (so "-1" cannot
// wrap to a huge value), and the empty string.
bool IsAllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ParseUnsigned(const std::string& s, std::uint64_t& out) {
  if (!IsAllDigits(s)) return false;
  // strtoull sets errno only on failure, so a stale ERANGE must be cleared first. A 20-digit
  // "99999999999999999999" is above 2^64-1, so it fails here.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  out = v;
  return true;
}

// Always returns false, so each check can end with `return Refuse(...)`.
bool Refuse(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// The option's name starts the message.
bool Refuse(std::string& error, const Option& option, const std::string& complaint) {
  // The complaint starts with a space: "--block" and " needs ..." read as "--block needs ...".
  return Refuse(error, option.name + complaint);
}

bool TakeParam(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  ParamAssignment a;
  // SplitAssignment refuses "=5", "Gain=" and text with no '='.
  if (!SplitAssignment(value, a)) return Refuse(error, option, " needs NAME=VALUE, got '" + value + "'");
  out.params.push_back(a);
  return true;
}

bool TakeChange(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Splits at the first ':', so "480:Gain=0.5" gives frame 480 and Gain=0.5. Any later ':' belongs
  // to the assignment.
  const std::string::size_type colon = value.find(':');
  TimedAssignment t;
  if (colon == std::string::npos || !ParseUnsigned(value.substr(0, colon), t.frame) ||
      !SplitAssignment(value.substr(colon + 1), t.assignment))
    return Refuse(error, option,
                  " needs FRAME:NAME=VALUE with FRAME a sample frame number, got '" + value + "'");
  out.changes.push_back(t);
  return true;
}

bool TakeBlock(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  std::uint64_t n = 0;
  // The value is parsed as 64 bits and range-checked before the cast to int, so "4294967808" is
  // refused instead of wrapping into range.
  if (!ParseUnsigned(value, n) || n < 1 || n > kMaxBlockSize)
    return Refuse(error, option,
                  " needs a whole number of frames from 1 to " + std::to_string(kMaxBlockSize) + ", got '" +
                      value + "'");
  out.blockSize = static_cast<int>(n);
  return true;
}

bool TakePreroll(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  double seconds = 0.0;
  // Accepts fractions from 0 to 600 seconds inclusive, and 0 is allowed.
  if (!ParseNumber(value, seconds) || seconds < 0.0 || seconds > kMaxPrerollSeconds)
    return Refuse(error, option,
                  " needs a number of seconds from 0 to " + std::to_string(int(kMaxPrerollSeconds)) +
                      ", got '" + value + "'");
  out.prerollSeconds = seconds;
  return true;
}

bool TakeFormat(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  out.format = SampleFormatFromName(value);
  // SampleFormatFromName gives an empty optional for any name it does not know.
  if (!out.format)
    return Refuse(error, option, " must be float, double, pcm16 or pcm24, got '" + value + "'");
  return true;
}

bool TakeApi(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Matching is exact and case-sensitive, so "VST3" is refused.
  if (value == "vst2") {
    out.api = PluginApi::Vst2;
  } else if (value == "vst3") {
    out.api = PluginApi::Vst3;
  } else if (value == "clap") {
    out.api = PluginApi::Clap;
  } else if (value == "lv2") {
    out.api = PluginApi::Lv2;
  } else {
    return Refuse(error, option, " must be vst2, vst3, clap or lv2, got '" + value + "'");
  }
  return true;
}

// One instance per CommandLine string field, for example TakeFileName<&CommandLine::plot>. Giving
// the same option twice keeps the last value.
template <std::string CommandLine::*kFile>
bool TakeFileName(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  if (value.empty()) return Refuse(error, option, " needs a file name");
  out.*kFile = value;
  return true;
}

// The value is ignored: TakeOption has already refused "--align=x" and passes an empty string.
template <bool CommandLine::*kFlag>
bool TakeFlag(const Option&, const std::string&, CommandLine& out, std::string&) {
  out.*kFlag = true;
  return true;
}

bool TakeOutputDir(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Only emptiness is checked; whether the folder exists is left to RunBatch.
  if (value.empty()) return Refuse(error, option, " needs a folder name");
  out.outputDir = value;
  return true;
}

bool TakeExtension(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Case-sensitive and without a dot, so "WAV" and ".wav" are refused.
  if (value != "wav" && value != "aiff" && value != "flac")
    return Refuse(error, option, " must be wav, aiff or flac, got '" + value + "'");
  out.extension = value;
  return true;
}

bool TakeJobs(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  std::uint64_t n = 0;
  // Sets `jobs` only when the option is given, and ManyInputOption relies on that to tell whether
  // --jobs appeared.
  if (!ParseUnsigned(value, n) || n < 1 || n > kMaxJobs)
    return Refuse(error, option,
                  " needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", got '" + value + "'");
  out.jobs = static_cast<int>(n);
  return true;
}

// Shared by --target-lufs and --true-peak-max, so both accept -70 to 0 inclusive.
template <std::optional<double> CommandLine::*kLevel>
bool TakeLevel(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  double level = 0.0;
  if (!ParseNumber(value, level) || level < kMinTargetLevel || level > kMaxTargetLevel)
    return Refuse(error, option,
                  " needs a level from " + std::to_string(int(kMinTargetLevel)) + " to " +
                      std::to_string(int(kMaxTargetLevel)) + ", got '" + value + "'");
  out.*kLevel = level;
  return true;
}

// Each needle's reading runs from 0 to kMaxMeterLevel; values above 1.0 are allowed.
bool ParseLevel(const std::string& text, double& level) {
  return ParseNumber(text, level) && level >= 0.0 && level <= kMaxMeterLevel;
}

bool TakeMeters(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Splits at the first comma, so "0.5,1.2" gives pres 0.5 and final 1.2. A missing comma or an
  // empty side is refused.
  const std::string::size_type comma = value.find(',');
  MeterLevels levels;
  if (comma == std::string::npos || !ParseLevel(value.substr(0, comma), levels.pres) ||
      !ParseLevel(value.substr(comma + 1), levels.final))
    return Refuse(error, option,
                  " needs two linear levels PRES,FINAL from 0 to " + std::to_string(int(kMaxMeterLevel)) +
                      " (1.0 is the clip point), got '" + value + "'");
  // The whole pair is stored only when both halves parse.
  out.meters = levels;
  return true;
}

bool TakeScale(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  double scale = 0.0;
  // The negated range test also refuses any value for which neither comparison holds.
  if (!ParseNumber(value, scale) || !(scale >= kMinEditorScale && scale <= kMaxEditorScale))
    return Refuse(error, option, " needs a factor from 1 to 3, got '" + value + "'");
  out.scale = scale;
  return true;
}

bool TakePlotSize(const Option& option, const std::string& value, CommandLine& out, std::string& error) {
  // Only a lowercase 'x' separates the two sizes, so "1920X1080" is refused. "1920x1080" passes
  // because each side lies within 640x360 to 7680x4320.
  const std::string::size_type x = value.find('x');
  std::uint64_t width = 0, height = 0;
  if (x == std::string::npos || !ParseUnsigned(value.substr(0, x), width) ||
      !ParseUnsigned(value.substr(x + 1), height) || width < kMinPlotSize.width ||
      width > kMaxPlotSize.width || height < kMinPlotSize.height || height > kMaxPlotSize.height)
    return Refuse(error, option,
                  " needs WIDTHxHEIGHT in pixels, from " + std::to_string(kMinPlotSize.width) + "x" +
                      std::to_string(kMinPlotSize.height) + " to " + std::to_string(kMaxPlotSize.width) +
                      "x" + std::to_string(kMaxPlotSize.height) + ", got '" + value + "'");
  out.plotSize = PlotSize{static_cast<int>(width), static_cast<int>(height)};
  return true;
}

// Command sets combine with '|'; an option's set says which commands accept it.
constexpr CommandSet kRender = Of(Command::Render), kParams = Of(Command::Params),
                     kSnapshot = Of(Command::Snapshot), kPresets = Of(Command::Presets);

// Each entry holds the long name, the value placeholder (nullptr means the option takes no value),
// help text with '\n' line breaks, the commands that accept it, its Take function and an optional
// short name. Only --output-dir has a short name here, "-o".
constexpr Option kOptions[] = {
    {"--param", "NAME=VALUE",
     "set a parameter first (NAME or index; VALUE a\nnumber in range or a display text)", kRender | kSnapshot,
     TakeParam},
    {"--at", "FRAME:NAME=VALUE", "change a parameter before sample frame FRAME", kRender, TakeChange},
    {"--load-state", "FILE", "restore a saved program state before rendering", kRender,
     TakeFileName<&CommandLine::loadState>},
    {"--save-state", "FILE", "save the program state after rendering", kRender,
     TakeFileName<&CommandLine::saveState>},
    {"--preset", "FILE|NAME",
     "restore a preset before rendering: a .vstpreset\n(--api vst3), a .fxp (vst2, clap, lv2), a state\n"
     "file, or a factory preset's name (any --api)",
     kRender, TakeFileName<&CommandLine::preset>},
    {"--save-preset", "FILE",
     "save the state after rendering as a .vstpreset\n(--api vst3), a .fxp (vst2, clap, lv2) or,\nunder any "
     "other name, a state file",
     kRender, TakeFileName<&CommandLine::savePreset>},
    {"--block", "N", "frames per processing call (default 512)", kRender, TakeBlock},
    {"--preroll", "SECONDS",
     "run the plug-in on this much silence first and\ndiscard it, as a host that was already playing\n"
     "(default 1; 0 starts the plug-in cold)",
     kRender, TakePreroll},
    {"--align", nullptr,
     "shift the output earlier by the processed\nsignal's delay, so it lines up with the input", kRender,
     TakeFlag<&CommandLine::align>},
    {"--format", "float|double|pcm16|pcm24", "output sample format (default: the input's)", kRender,
     TakeFormat},
    {"--output-dir", "OUTDIR",
     "render every IN into the folder OUTDIR, each\nunder its own base name (IN... -o OUTDIR)", kRender,
     TakeOutputDir, "-o"},
    {"--ext", "wav|aiff|flac", "with -o: the outputs' container (default: each\ninput's own)", kRender,
     TakeExtension},
    {"--overwrite", nullptr, "with -o: replace outputs that exist already", kRender,
     TakeFlag<&CommandLine::overwrite>},
    {"--jobs", "N",
     "with -o: render N files at once, each through a\nplug-in instance of its own (default: one per\ncore)",
     kRender, TakeJobs},
    {"--target-lufs", "L",
     "render again with \"Db Output\" moved until the\noutput's integrated loudness (EBU R 128) is L\nLUFS",
     kRender, TakeLevel<&CommandLine::targetLufs>},
    {"--true-peak-max", "DBTP",
     "with --target-lufs: keep the output's true peak\nat or below DBTP, below the target if need be",
     kRender, TakeLevel<&CommandLine::truePeakMax>},
    {"--plot", "FILE.png",
     "also draw the render into a PNG picture: both\nwaveforms, their short-term loudness and the\n"
     "output's true peak over time",
     kRender, TakeFileName<&CommandLine::plot>},
    {"--plot-size", "WxH", "the plot's size in pixels (default 1600x600)", kRender, TakePlotSize},
    {"--plugin", "PATH",
     "the plug-in to use: a VST2 module, a VST3 bundle\n(a folder NAME.vst3), a CLAP module (NAME.clap)\nor "
     "an LV2 bundle (a folder NAME.lv2)",
     kRender | kParams | kPresets, TakeFileName<&CommandLine::plugin>},
    {"--api", "vst2|vst3|clap|lv2",
     "the plug-in interface; without --plugin, the\ninstalled or built module of that kind\n(default vst2)",
     kRender | kParams, TakeApi},
    {"--meters", "PRES,FINAL",
     "show the two meters at these linear levels\n(1.0 lights the clip LED, 1.99526 is the end stop)",
     kSnapshot, TakeMeters},
    {"--scale", "F",
     "draw the editor at this factor of its size, as a\nscreen at F x 100% shows it (1 to 3, default 1)",
     kSnapshot, TakeScale},
    {"--write", "DIR", "write each factory preset into DIR as\nNAME.vstpreset, through the VST3 module",
     kPresets, TakeFileName<&CommandLine::presetsFolder>},
};

// Matched by name against the first argument. "--version" is listed as a name, so `brelvane
// --version` parses as the Version command.
constexpr CommandInfo kCommands[] = {
    {Command::Render, "render", "IN OUT | IN... -o OUTDIR", "process audio files through the plug-in",
     "Renders the audio file IN through the plug-in into OUT, after running the plug-in on a second of "
     "silence as a host that was already playing would, and prints what it did: duration, sample rate, "
     "peak and integrated loudness of input and output, the processed signal's delay and the speed. "
     "With -o it renders every IN into the folder OUTDIR under its own base name, --jobs at a time, "
     "and prints a line for each file; a file that fails is reported and the others go on. An output "
     "is never written over an input, and an output that exists already is replaced only with "
     "--overwrite."},
    {Command::Params, "params", "", "list the plug-in's parameters",
     "Lists the plug-in's parameters as a host sees them: index, name, range, default, unit and display "
     "texts."},
    {Command::Snapshot, "snapshot", "OUT.png", "draw the plug-in's editor into a PNG picture",
     "Builds the plug-in and its editor in-process, applies the values, lets the status lamps settle "
     "and writes the editor's picture (904 by 416 pixels, or that times --scale) as a PNG file."},
    {Command::Presets, "presets", "", "list the factory presets and their files",
     "Lists the factory presets, each with the .vstpreset file VST 3 hosts find it in: the build tree's, "
     "the one installed under share/vst3/presets beside the command's folder, or the user's under "
     "~/.vst3/presets. 'brelvane render --preset NAME' applies one by its name with any --api; --write "
     "makes the files."},
    {Command::Help, "help", "[COMMAND]", "show this text, or a command's own",
     "Shows every command and its options; with a COMMAND, that command's own help, which "
     "'brelvane COMMAND --help' shows too."},
    {Command::Version, "--version", "", "show the version and what it was built with",
     "Shows the release, its maker and the plug-in interfaces the command hosts."},
};

const Option* FindOption(const std::string& name) {
  // A linear scan: the first entry whose long or short name matches wins.
  for (const Option& option : kOptions)
    if (name == option.name || (option.shortName && name == option.shortName)) return &option;
  return nullptr;
}

// "--NAME=VALUE" carries its value; any other option argument is a name alone.
struct OptionArgument {
  std::string name;
  std::string value;
  bool inlineValue = false;
};

// Only "--" arguments are split, and at their first '='. "--param=Gain=0.5" gives "--param" and
// "Gain=0.5", while "-o=out" stays whole and is reported as an unknown option.
OptionArgument SplitOptionArgument(const std::string& arg) {
  const std::string::size_type eq = arg.find('=');
  if (arg.compare(0, 2, "--") != 0 || eq == std::string::npos) return {arg, "", false};
  return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

// The option at args[i], with its value from the next argument unless it carries one; i moves
// past what was taken.
bool TakeOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& out, std::string& error) {
  const OptionArgument arg = SplitOptionArgument(args[i]);
  const Option* option = FindOption(arg.name);
  // Unknown options are refused at once, so later arguments are never looked at.
  if (!option) return Refuse(error, "unknown option '" + arg.name + "'");
  // args[0] is the command name, so the message reads like "--scale is not an option of 'render'".
  if (!(option->commands & Of(out.command)))
    return Refuse(error, arg.name + " is not an option of '" + args[0] + "'");
  if (!option->argument) {
    if (arg.inlineValue) return Refuse(error, arg.name + " takes no value");
    return option->take(*option, "", out, error);
  }
  if (arg.inlineValue) return option->take(*option, arg.value, out, error);
  if (i + 1 >= args.size()) return Refuse(error, arg.name + " needs a value");
  // The next argument is taken even if it starts with '-', so "--plugin --api" uses "--api" as the
  // path.
  return option->take(*option, args[++i], out, error);
}

// Every output of the many-input form would end in the same state, so none is saved.
bool TakeRenderInputs(const std::vector<std::string>& positional, CommandLine& out, std::string& error) {
  // Every positional is an input here, since OUTDIR came with -o.
  if (positional.empty()) return Refuse(error, "render -o needs at least one input file");
  if (!out.saveState.empty())
    return Refuse(error, "--save-state saves one render's state; render one file without -o to save it");
  if (!out.savePreset.empty())
    return Refuse(error, "--save-preset saves one render's state; render one file without -o to save it");
  if (!out.plot.empty())
    return Refuse(error, "--plot draws one render; render one file without -o to plot it");
  out.inputs = positional;
  return true;
}

// The one-file form names its output, so the options that name and guard many have no say there.
const char* ManyInputOption(const CommandLine& cl) {
  // Only the first of these options that is set gets reported.
  if (!cl.extension.empty()) return "--ext";
  if (cl.overwrite) return "--overwrite";
  if (cl.jobs) return "--jobs";
  return nullptr;
}

bool TakeRenderFiles(const std::vector<std::string>& positional, CommandLine& out, std::string& error) {
  // Checked before the two render forms split, so it holds for both.
  if (out.truePeakMax && !out.targetLufs) return Refuse(error, "--true-peak-max works with --target-lufs");
  // A folder given with -o selects the many-input form; its own checks end here.
  if (!out.outputDir.empty()) return TakeRenderInputs(positional, out, error);
  if (const char* option = ManyInputOption(out))
    return Refuse(error, std::string(option) + " works with -o OUTDIR (render IN... -o OUTDIR)");
  if (positional.size() < 2)
    return Refuse(error, "render needs an input and an output file: " + Synopsis(InfoOf(Command::Render)));
  if (positional.size() > 2)
    return Refuse(error, "unexpected argument '" + positional[2] +
                             "'; several inputs are rendered into a folder: render IN... -o OUTDIR");
  out.input = positional[0];
  out.output = positional[1];
  // An exact string comparison of the two paths.
  if (!out.saveState.empty() && out.saveState == out.output)
    return Refuse(error, "--save-state would overwrite the audio output '" + out.output + "'");
  // Checked only in the one-file form: the -o form returns earlier and never sees this check.
  if (!out.preset.empty() && !out.loadState.empty())
    return Refuse(error, "--preset and --load-state both restore a state; give one of them");
  // A plot size with no plot is refused instead of ignored.
  if (out.plotSize && out.plot.empty()) return Refuse(error, "--plot-size needs --plot FILE.png to size");
  return true;
}

bool TakeSnapshotFile(const std::vector<std::string>& positional, CommandLine& out, std::string& error) {
  if (positional.empty())
    return Refuse(error, "snapshot needs an output file: " + Synopsis(InfoOf(Command::Snapshot)));
  if (positional.size() > 1)
    return Refuse(error, "snapshot takes one output file, got a second one: '" + positional[1] + "'");
  out.output = positional[0];
  return true;
}

// Commands other than render and snapshot take no operands at all.
bool TakeFiles(const std::vector<std::string>& positional, CommandLine& out, std::string& error) {
  switch (out.command) {
    case Command::Render: return TakeRenderFiles(positional, out, error);
    case Command::Snapshot: return TakeSnapshotFile(positional, out, error);
    default:
      if (!positional.empty()) return Refuse(error, "unexpected argument '" + positional[0] + "'");
      return true;
  }
}

bool IsHelpRequest(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// A command's own help, asked as `COMMAND --help` anywhere before "--": the rest is not looked at.
bool AsksForHelp(const std::vector<std::string>& args) {
  // Stops at "--", so in "render -- --help out.wav", "--help" is an input file name, not a help
  // request.
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i)
    if (IsHelpRequest(args[i])) return true;
  return false;
}

bool ParseRest(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and any argument after "--" are positional. The first "--" ends options and is
    // not kept.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-')
      positional.push_back(arg);
    else if (arg == "--")
      optionsEnded = true;
    else if (!TakeOption(args, i, out, error))
      return false;
  }
  // Runs after every option is stored, so "--save-state OUT" is compared with the output whether
  // it comes before or after the operands.
  return TakeFiles(positional, out, error);
}

// `help`, `help COMMAND`, `--help`.
bool ParseHelp(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // args[0] is "help", "--help" or "-h". With nothing after it, helpTopic stays empty and the
  // general usage text is shown.
  out.command = Command::Help;
  if (args.size() < 2) return true;
  // "help --help" and "help render -h" both ask for help on help itself.
  if (AsksForHelp(args)) {
    out.helpTopic = Command::Help;
    return true;
  }
  const CommandInfo* topic = FindCommand(args[1]);
  // Tells a mistyped option (`help --foo`) apart from a mistyped command (`help rendr`).
  if (!topic && args[1].rfind("-", 0) == 0) return Refuse(error, "unknown option '" + args[1] + "'");
  if (!topic) return Refuse(error, "no command '" + args[1] + "' to help with; try 'brelvane help'");
  if (args.size() > 2) return Refuse(error, "unexpected argument '" + args[2] + "'");
  out.helpTopic = topic->command;
  return true;
}

}  // namespace

// Expose the tables as pointer ranges for code outside this file.
const Option* OptionsBegin() { return std::begin(kOptions); }
const Option* OptionsEnd() { return std::end(kOptions); }
const CommandInfo* CommandsBegin() { return std::begin(kCommands); }
const CommandInfo* CommandsEnd() { return std::end(kCommands); }

const CommandInfo* FindCommand(const std::string& name) {
  for (const CommandInfo& info : kCommands)
    if (name == info.name) return &info;
  return nullptr;
}

const CommandInfo& InfoOf(Command command) {
  for (const CommandInfo& info : kCommands)
    if (info.command == command) return info;
  // Every Command value has an entry, so the fallback to the first entry is never taken with the
  // shown table.
  return kCommands[0];
}

std::string Synopsis(const CommandInfo& info) {
  std::string text = std::string("brelvane ") + info.name;
  // An empty operands string means no operands, and then nothing is added. For example, Help gives
  // "brelvane help [COMMAND]" and Version gives "brelvane --version", neither with "[options]".
  if (info.operands[0]) text += std::string(" ") + info.operands;
  return TakesOptions(info.command) ? text + " [options]" : text;
}

bool TakesOptions(Command command) {
  // True when any option lists the command; only Help and Version have none.
  for (const Option& option : kOptions)
    if (option.commands & Of(command)) return true;
  return false;
}

bool SplitAssignment(const std::string& text, ParamAssignment& out) {
  std::string::size_type eq = text.find('=');
  // "Gain=a=b" gives name "Gain" and value "a=b". "=5" (eq 0) and "Gain=" (eq + 1 equals the size)
  // are refused.
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
  out.name = text.substr(0, eq);
  out.value = text.substr(eq + 1);
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Reset first so no field from an earlier call or a default the caller set survives.
  out = CommandLine{};
  if (args.empty()) return Refuse(error, "no command given; try 'brelvane help'");
  const std::string& name = args[0];
  // "--help" or "-h" in first place counts the same as `help`.
  if (name == "help" || IsHelpRequest(name)) return ParseHelp(args, out, error);
  const CommandInfo* command = FindCommand(name);
  if (!command) return Refuse(error, "unknown command '" + name + "'; try 'brelvane help'");
  // Help on a command wins over everything else: in "render in out --bad --help", no error is
  // reported and the render help is shown.
  if (AsksForHelp(args)) {
    out.command = Command::Help;
    out.helpTopic = command->command;
    return true;
  }
  out.command = command->command;
  return ParseRest(args, out, error);
}

}  // namespace brel::cmd
