/*
 * Builds the command's texts from the shared command and option tables: the usage listing, each
 * command's own help, the version line and a roff manual page. Terminal help is laid out by
 * AddEntry, which starts every help line at a fixed column under or beside a synopsis, and by
 * Wrapped, which fills words into lines of kWidth. The manual page passes every piece of table
 * text through Roff so hyphens and backslashes print as typed, and Joined folds an option's
 * multi-line help into one paragraph. Each listing walks the tables in their own order, so the
 * help and the manual show the same entries in the same sequence.
 */
#include "tools/brelvane/HelpText.h"

#include <string>
#include <vector>

#include <clap/version.h>

#include "BrelvaneRelease.h"
#include "adapters/vst2/VstInterface.h"
#include "tools/brelvane/CommandTable.h"

namespace brel::cmd {
namespace {

// The column where a command's summary starts, the column where an option's help starts, and the
// widest line Wrapped fills.
constexpr std::size_t kCommandColumn = 37, kOptionColumn = 29, kWidth = 78;

// Integer division drops the remainder: 44100 would print as "44 kHz".
std::string Kilohertz(int hertz) { return std::to_string(hertz / 1000) + " kHz"; }

std::string AudioFilesNote() {
  return "Audio files: WAV, AIFF or FLAC, mono or stereo, " + Kilohertz(kMinSampleRate) + " to " +
         Kilohertz(kMaxSampleRate) +
         "; the output container follows OUT's extension (.wav, .aif/.aiff, "
         ".flac), or with -o the input's own unless --ext names one.";
}

std::string OptionName(const Option& option) {
  return option.shortName ? std::string(option.shortName) + ", " + option.name : option.name;
}

std::string OptionSynopsis(const Option& option) {
  return option.argument ? OptionName(option) + " " + option.argument : OptionName(option);
}

// Every newline splits, and empty pieces are kept: "a\n" gives "a" and "", and an empty text gives
// one empty line. On the last piece `end` is npos, so `end - start` wraps around, but substr
// clamps the count to the rest of the string.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string::size_type start = 0;;) {
    const std::string::size_type end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The words of `text` in lines of at most `width` characters, each starting with `indent`.
std::string Wrapped(const std::string& text, const std::string& indent, std::size_t width = kWidth) {
  std::string out, line;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 counts the space that joins the word on. A line is flushed only when it already holds
    // a word, so a single word longer than `width` is left alone on an overlong line. Example:
    // indent "", a 75-character line and a 5-character word give 0 + 75 + 1 + 5 = 81 > 78, so the
    // word starts a new line.
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
      out += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // Skips the space just found; after the last word `start` passes the end and the loop stops.
    start = end + 1;
  }
  // An empty text gives an empty string, not a blank line.
  return line.empty() ? out : out + indent + line + "\n";
}

// "  SYNOPSIS   first line of help" and the help's further lines, each starting at `column`; a
// synopsis too wide to leave a space before it has a line of its own.
void AddEntry(std::string& text, const std::string& synopsis, const std::string& help, std::size_t column) {
  std::string lead = "  " + synopsis;
  // Example with column 29: a 27-character synopsis gives a 29-character lead, 30 > 29, so it gets
  // a line of its own and the help starts on the next line at the column. A 26-character synopsis
  // gives 28, which is padded to 29, leaving one space before the help.
  if (lead.size() + 1 > column) {
    text += lead + "\n";
    lead.clear();
  }
  lead.resize(column, ' ');
  for (const std::string& line : LinesOf(help)) {
    text += lead + line + "\n";
    // Lines after the first get only the indent.
    lead.assign(column, ' ');
  }
}

void AddOptions(std::string& text, Command command) {
  // An option whose set holds several commands is listed under each of them.
  for (const Option* option = OptionsBegin(); option != OptionsEnd(); ++option)
    if (option->commands & Of(command)) AddEntry(text, OptionSynopsis(*option), option->help, kOptionColumn);
}

// ---- The manual page, in the man macros.

// Text as roff prints it: backslashes and hyphens escaped, no line taken for a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // A line starting with '.' or an apostrophe would be read by roff as a request, so the
  // zero-width \& goes in front. Only the start of the whole text is checked.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string Joined(const std::string& help) {
  std::string out;
  // The lines are joined with single spaces, so each option's help is one .TP paragraph in the
  // manual.
  for (const std::string& line : LinesOf(help)) out += (out.empty() ? "" : " ") + line;
  return out;
}

void AddManSynopsis(std::string& page) {
  page += ".SH SYNOPSIS\n";
  for (const CommandInfo* info = CommandsBegin(); info != CommandsEnd(); ++info) {
    page += ".B brelvane " + Roff(info->name) + "\n";
    // `operands` is an empty string for a command with no operands, and only non-empty operands
    // are printed.
    if (info->operands[0]) page += ".I " + Roff(info->operands) + "\n";
    if (TakesOptions(info->command)) page += ".RI [ options ]\n";
    page += ".br\n";
  }
}

void AddManCommands(std::string& page) {
  page += ".SH COMMANDS\n";
  for (const CommandInfo* info = CommandsBegin(); info != CommandsEnd(); ++info) {
    page += ".TP\n.B " + Roff(info->name) +
            (info->operands[0] ? " \\fI" + Roff(info->operands) + "\\fR" : "") + "\n" +
            Roff(info->about ? info->about : info->summary) + "\n";
    // Only render takes audio files, so only its entry carries the note about formats and rates.
    if (info->command == Command::Render) page += ".IP\n" + Roff(AudioFilesNote()) + "\n";
  }
}

void AddManOptions(std::string& page) {
  page += ".SH OPTIONS\n";
  for (const CommandInfo* info = CommandsBegin(); info != CommandsEnd(); ++info) {
    // Only commands that take options get an OPTIONS subsection, and within it only the options
    // whose set includes that command.
    if (!TakesOptions(info->command)) continue;
    page += ".SS " + Roff(info->name) + "\n";
    for (const Option* option = OptionsBegin(); option != OptionsEnd(); ++option) {
      if (!(option->commands & Of(info->command))) continue;
      page += ".TP\n.B " + Roff(OptionName(*option)) +
              (option->argument ? " \\fI" + Roff(option->argument) + "\\fR" : "") + "\n" +
              Roff(Joined(option->help)) + "\n";
    }
  }
}

}  // namespace

std::string UsageText() {
  std::string text = "usage:\n";
  for (const CommandInfo* info = CommandsBegin(); info != CommandsEnd(); ++info)
    AddEntry(text, Synopsis(*info), info->summary, kCommandColumn);
  // The synopsis list comes first, then one block of options for each command that takes any, and
  // the wrapped audio note last.
  for (const CommandInfo* info = CommandsBegin(); info != CommandsEnd(); ++info) {
    if (!TakesOptions(info->command)) continue;
    text += std::string("\n") + info->name + " options:\n";
    AddOptions(text, info->command);
  }
  return text + "\n" + Wrapped(AudioFilesNote(), "");
}

std::string CommandHelp(Command command) {
  const CommandInfo& info = InfoOf(command);
  std::string text = "usage: " + Synopsis(info) + "\n\n";
  text += Wrapped(info.about ? info.about : info.summary, "");
  if (TakesOptions(command)) {
    text += "\noptions:\n";
    AddOptions(text, command);
  }
  if (command == Command::Render) text += "\n" + Wrapped(AudioFilesNote(), "");
  // Help's own help ends with the full usage listing.
  if (command == Command::Help) text += "\n" + UsageText();
  return text;
}

// The LV2 bundle is hosted where the command was built with the LV2 host library (Linux).
std::string Lv2Hosting() {
#ifdef BREL_CMD_LILV_VERSION
  return std::string(" and as an LV2 bundle (LV2 ") + BREL_CMD_LV2_VERSION + ", lilv " +
         BREL_CMD_LILV_VERSION + ")";
#else
  // The empty string tells VersionText that there is no LV2 part, so it joins CLAP with "and"
  // instead of a comma.
  return "";
#endif
}

std::string VersionText() {
  const std::string clap = std::string("a CLAP module (CLAP ") + std::to_string(CLAP_VERSION_MAJOR) + "." +
                           std::to_string(CLAP_VERSION_MINOR) + "." + std::to_string(CLAP_VERSION_REVISION) +
                           ")";
  const std::string lv2 = Lv2Hosting();
  // kVstVersion / 1000 gives the major digit and / 100 % 10 the minor one: a value of 2400 would
  // read "2.4".
  return std::string("brelvane ") + release::kVersion + " (" + release::kProduct + " by " + release::kVendor +
         ", " + release::kUrl + ")\nhosts the plug-in as a VST " + std::to_string(kVstVersion / 1000) + "." +
         std::to_string(kVstVersion / 100 % 10) + " module, as a VST 3 bundle (VST 3 SDK " +
         release::kVst3SdkVersion + ")" + (lv2.empty() ? " and" : ",") + " as " + clap + lv2 + "\n";
}

std::string ManPage() {
  std::string page = std::string(".TH BRELVANE 1 \"\" \"") + release::kProduct + " " + release::kVersion +
                     "\" \"User Commands\"\n";
  // The hyphen in the NAME line is written already escaped and is not passed through Roff.
  page += ".SH NAME\nbrelvane \\- render audio files through the " + Roff(release::kProduct) +
          " vocal processor\n";
  AddManSynopsis(page);
  page += ".SH DESCRIPTION\n.B brelvane\n" +
          Roff("is a host of the " + std::string(release::kProduct) +
               " plug-in for batch work: it loads the plug-in's VST2 module, its VST3 bundle, its "
               "CLAP module or (on Linux) its LV2 bundle as a "
               "digital audio workstation does, renders audio files through it, lists its parameters "
               "and draws its editor.") +
          "\n";
  AddManCommands(page);
  AddManOptions(page);
  page += ".SH FILES\n" +
          Roff(
              "Without --plugin the command loads Brelvane.so (with --api vst3, the bundle "
              "Brelvane.vst3; with --api clap, Brelvane.clap; with --api lv2, the bundle "
              "Brelvane.lv2) found next to itself, in lib/vst (lib/vst3, lib/clap, lib/lv2) beside "
              "the folder it is installed in, in ~/.vst (~/.vst3, ~/.clap, ~/.lv2), or in the build "
              "tree it was built in.") +
          "\n.PP\n" +
          Roff(std::string("The factory presets are NAME.vstpreset files in share/vst3/presets/") +
               release::kVendor + "/" + release::kProduct +
               " beside the folder the command is installed in (where VST 3 hosts find "
               "them), in ~/.vst3/presets/" +
               release::kVendor + "/" + release::kProduct + ", or in the build tree's presets folder.") +
          "\n";
  // The exit codes are stated here as text only; nothing in this function checks them against the
  // code.
  page += ".SH EXIT STATUS\n" +
          Roff(
              "0 when the command did what it was asked, 1 when files of a render -o failed (one line on "
              "standard error for each; the others are rendered), 2 on any other error "
              "(one line on standard error, and no output file is left half written), 130 when it "
              "was interrupted.") +
          "\n";
  return page;
}

}  // namespace brel::cmd
