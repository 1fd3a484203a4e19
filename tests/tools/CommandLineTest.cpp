/*
 * Unit tests for ParseCommandLine. Each case builds an argument vector without the program name,
 * parses it, then checks either the fields of CommandLine or the refusal text. Parsed expects
 * success and returns the result. Failure expects a refusal, checks that the message is a single
 * line, and returns it so a case can look for a phrase or compare a prefix. The cases cover render
 * and params options, inline --opt=value forms, numeric ranges, options that exclude one another,
 * and the batch form with -o OUTDIR.
 */
#include "tools/brelvane/CommandLine.h"
#include "tools/brelvane/HelpText.h"

#include <gtest/gtest.h>

namespace brel::cmd {
namespace {

// A parse failure is recorded but is not fatal, so the test carries on with a default CommandLine
// and the parser's message is printed.
CommandLine Parsed(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(args, cl, error)) << error;
  return cl;
}

// An error containing '\n' fails the check. This keeps every refusal to the single line the
// process tests also require.
std::string Failure(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  EXPECT_FALSE(ParseCommandLine(args, cl, error));
  EXPECT_EQ(error.find('\n'), std::string::npos) << "errors are one line";
  return error;
}

TEST(CommandLine, RenderTakesFilesAndEveryOption) {
  // Every render option at once. For example, "4800:Mode=B" splits into frame 4800, name "Mode"
  // and value "B".
  CommandLine cl = Parsed(
      {"render",       "in.wav",   "out.flac",       "--param", "Pres Comp=3", "--at",        "4800:Mode=B",
       "--load-state", "a.state",  "--save-state",   "b.state", "--block",     "256",         "--format",
       "pcm24",        "--plugin", "/x/Brelvane.so", "--plot",  "p.png",       "--plot-size", "800x400"});
  EXPECT_EQ(cl.command, Command::Render);
  EXPECT_EQ(cl.input, "in.wav");
  EXPECT_EQ(cl.output, "out.flac");
  ASSERT_EQ(cl.params.size(), 1u);
  EXPECT_EQ(cl.params[0].name, "Pres Comp");
  EXPECT_EQ(cl.params[0].value, "3");
  ASSERT_EQ(cl.changes.size(), 1u);
  EXPECT_EQ(cl.changes[0].frame, 4800u);
  EXPECT_EQ(cl.changes[0].assignment.name, "Mode");
  EXPECT_EQ(cl.changes[0].assignment.value, "B");
  EXPECT_EQ(cl.loadState, "a.state");
  EXPECT_EQ(cl.saveState, "b.state");
  EXPECT_EQ(cl.blockSize, 256);
  EXPECT_EQ(cl.format, SampleFormat::Pcm24);
  EXPECT_EQ(cl.plugin, "/x/Brelvane.so");
  EXPECT_EQ(cl.plot, "p.png");
  ASSERT_TRUE(cl.plotSize.has_value());
  EXPECT_EQ(cl.plotSize->width, 800);
  EXPECT_EQ(cl.plotSize->height, 400);
}

TEST(CommandLine, RenderDefaultsToBlocksOf512AndTheInputsFormat) {
  CommandLine cl = Parsed({"render", "a.wav", "b.wav"});
  EXPECT_EQ(cl.blockSize, 512);
  // No format means the output keeps the input file's sample format.
  EXPECT_FALSE(cl.format.has_value());
  EXPECT_TRUE(cl.params.empty());
  EXPECT_TRUE(cl.loadState.empty());
}

TEST(CommandLine, OptionsMayComeAnywhereAndTakeInlineValues) {
  // Options sit between the positional files. "--param=Bass=-3" is split once after the option
  // name and then again at the next '=', so a value starting with '-' is not taken for an option.
  CommandLine cl = Parsed({"render", "--block=64", "a.wav", "--param=Bass=-3", "b.wav", "--format=double"});
  EXPECT_EQ(cl.input, "a.wav");
  EXPECT_EQ(cl.output, "b.wav");
  EXPECT_EQ(cl.blockSize, 64);
  EXPECT_EQ(cl.params[0].name, "Bass");
  EXPECT_EQ(cl.params[0].value, "-3");
  EXPECT_EQ(cl.format, SampleFormat::Double);
}

TEST(CommandLine, RepeatedAssignmentsKeepTheirOrderAndSplitAtTheFirstEquals) {
  // Repeated --param entries are all kept in order, and --at changes are not sorted by frame (10
  // comes before 5). Only the first '=' splits, so "5:Bass=a=b" has the value "a=b".
  CommandLine cl = Parsed({"render", "a.wav", "b.wav", "--param", "0=1", "--param", "0=2", "--at",
                           "10:Bass=1", "--at", "5:Bass=a=b"});
  ASSERT_EQ(cl.params.size(), 2u);
  EXPECT_EQ(cl.params[1].value, "2");
  ASSERT_EQ(cl.changes.size(), 2u);
  EXPECT_EQ(cl.changes[0].frame, 10u);
  EXPECT_EQ(cl.changes[1].frame, 5u);
  EXPECT_EQ(cl.changes[1].assignment.value, "a=b");
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // After "--", arguments that start with dashes are file names.
  CommandLine cl = Parsed({"render", "--", "-in.wav", "--out.wav"});
  EXPECT_EQ(cl.input, "-in.wav");
  EXPECT_EQ(cl.output, "--out.wav");
}

TEST(CommandLine, HelpAndParams) {
  EXPECT_EQ(Parsed({"help"}).command, Command::Help);
  EXPECT_EQ(Parsed({"--help"}).command, Command::Help);
  EXPECT_EQ(Parsed({"-h"}).command, Command::Help);
  CommandLine cl = Parsed({"params", "--plugin", "p.so"});
  EXPECT_EQ(cl.command, Command::Params);
  EXPECT_EQ(cl.plugin, "p.so");
  // The usage text has to contain the render synopsis.
  EXPECT_NE(UsageText().find("brelvane render IN OUT"), std::string::npos);
}

TEST(CommandLine, TheApiNamesTheInterfaceForEitherCommand) {
  EXPECT_FALSE(Parsed({"params"}).api.has_value());
  EXPECT_EQ(Parsed({"params", "--api", "vst3"}).api, PluginApi::Vst3);
  EXPECT_EQ(Parsed({"render", "a.wav", "b.wav", "--api=vst2"}).api, PluginApi::Vst2);
  // Values are case-sensitive: "VST3" is refused with this exact message, which lists the four
  // accepted names.
  EXPECT_EQ(Failure({"params", "--api", "VST3"}), "--api must be vst2, vst3, clap or lv2, got 'VST3'");
  EXPECT_EQ(Parsed({"params", "--api", "clap"}).api, PluginApi::Clap);
  EXPECT_EQ(Parsed({"render", "a.wav", "b.wav", "--api", "lv2"}).api, PluginApi::Lv2);
}

TEST(CommandLine, RejectsMissingOrUnknownCommands) {
  EXPECT_NE(Failure({}).find("no command"), std::string::npos);
  EXPECT_NE(Failure({"mix"}).find("unknown command 'mix'"), std::string::npos);
}

TEST(CommandLine, RejectsUnknownOptionsAndOptionsOfTheOtherCommand) {
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--gain", "3"}).find("unknown option '--gain'"),
            std::string::npos);
  // A single-dash word that is not a known short option is reported by name.
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "-x"}).find("'-x'"), std::string::npos);
  // --block is a real render option, but params refuses it with a message naming the command.
  EXPECT_NE(Failure({"params", "--block", "64"}).find("--block is not an option of 'params'"),
            std::string::npos);
}

TEST(CommandLine, RejectsWrongFileCounts) {
  // render needs exactly an input and an output, and params takes no positional argument.
  EXPECT_NE(Failure({"render", "a.wav"}).find("input and an output"), std::string::npos);
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "c.wav"}).find("unexpected argument 'c.wav'"),
            std::string::npos);
  EXPECT_NE(Failure({"params", "x"}).find("unexpected argument 'x'"), std::string::npos);
}

TEST(CommandLine, RejectsBadOptionValues) {
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--block"}).find("--block needs a value"),
            std::string::npos);
  // --block accepts whole numbers from 1 to 65536. An empty value, a trailing letter, a sign and a
  // value too large for any integer are all refused.
  for (const char* bad : {"0", "65537", "-5", "12x", "", "99999999999999999999"})
    EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--block", bad}).find("--block needs a whole number"),
              std::string::npos)
        << bad;
  EXPECT_EQ(Parsed({"render", "a.wav", "b.wav", "--block", "65536"}).blockSize, 65536);
  EXPECT_EQ(Parsed({"render", "a.wav", "b.wav", "--block", "1"}).blockSize, 1);
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--format", "pcm32"}).find("--format must be"),
            std::string::npos);
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--load-state="}).find("needs a file name"),
            std::string::npos);
  // Width must be from 640 to 7680 and height from 360 to 4320. The separator must be a lowercase
  // 'x', with exactly two fields and no sign.
  for (const char* bad : {"1600", "1600x", "x600", "639x600", "1600x359", "7681x600", "1600x4321", "1600X600",
                          "-1600x600", "1600x600x2", "99999999999999999999x600"})
    EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--plot", "p.png", "--plot-size", bad})
                  .find("--plot-size needs WIDTHxHEIGHT in pixels, from 640x360 to 7680x4320"),
              std::string::npos)
        << bad;
  // Both ends of the plot-size range are inclusive.
  for (const char* edge : {"640x360", "7680x4320"})
    EXPECT_TRUE(Parsed({"render", "a.wav", "b.wav", "--plot", "p.png", "--plot-size", edge}).plotSize)
        << edge;
  // --plot-size is refused unless --plot is also given.
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--plot-size", "800x400"}).find("--plot-size needs --plot"),
            std::string::npos);
}

TEST(CommandLine, WarmUpIsASecondUnlessSetAndAlignIsAFlag) {
  CommandLine cl = Parsed({"render", "a.wav", "b.wav"});
  // Preroll defaults to one second.
  EXPECT_EQ(cl.prerollSeconds, 1.0);
  EXPECT_FALSE(cl.align);
  cl = Parsed({"render", "a.wav", "--align", "b.wav", "--preroll", "0"});
  EXPECT_EQ(cl.prerollSeconds, 0.0);
  EXPECT_TRUE(cl.align);
  // --align is a flag, so the "b.wav" after it still counts as the output.
  EXPECT_EQ(cl.output, "b.wav") << "--align takes no argument";
  EXPECT_EQ(Parsed({"render", "a.wav", "b.wav", "--preroll=2.5"}).prerollSeconds, 2.5);
  // --preroll refuses negatives, non-finite values, units, an empty value and 600.5. The process
  // tests use 600 as a value that is accepted.
  for (const char* bad : {"-1", "600.5", "nan", "inf", "1s", ""})
    EXPECT_NE(
        Failure({"render", "a.wav", "b.wav", "--preroll", bad}).find("--preroll needs a number of seconds"),
        std::string::npos)
        << bad;
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--align=yes"}).find("--align takes no value"),
            std::string::npos);
  EXPECT_NE(Failure({"params", "--align"}).find("not an option of 'params'"), std::string::npos);
}

TEST(CommandLine, RejectsMalformedAssignments) {
  // --param needs a non-empty name and a non-empty value on either side of the first '='.
  for (const char* bad : {"Bass", "=3", "Bass=", ""})
    EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--param", bad}).find("--param needs NAME=VALUE"),
              std::string::npos)
        << bad;
  // --at needs a non-negative whole frame, a colon, then NAME=VALUE. Fractions, negatives, an
  // empty frame and a missing name or value are refused.
  for (const char* bad : {"Bass=3", "x:Bass=3", "-1:Bass=3", ":Bass=3", "10:Bass", "10:=3", "1.5:Bass=3"})
    EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--at", bad}).find("--at needs FRAME:NAME=VALUE"),
              std::string::npos)
        << bad;
}

TEST(CommandLine, RefusesToSaveStateOverTheAudioOutput) {
  // A state file named the same as the audio output is refused before anything is written.
  EXPECT_NE(Failure({"render", "a.wav", "b.wav", "--save-state", "b.wav"}).find("overwrite"),
            std::string::npos);
}

TEST(CommandLine, TakesOneStateToRestore) {
  // The exact message for giving two state sources.
  EXPECT_EQ(Failure({"render", "a.wav", "b.wav", "--preset", "Gentle", "--load-state", "s.state"}),
            "--preset and --load-state both restore a state; give one of them");
}

TEST(CommandLine, ManyInputsGoToAFolderWithTheOptionsOfThatForm) {
  // With -o, every positional argument is an input and they are collected in order into inputs.
  // --ext takes no dot, and --overwrite is a flag.
  CommandLine cl = Parsed({"render", "a.wav", "-o", "out", "b.flac", "--jobs", "3", "--ext=aiff",
                           "--overwrite", "--target-lufs", "-16", "--true-peak-max", "-1"});
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.wav", "b.flac"}));
  EXPECT_EQ(cl.outputDir, "out");
  EXPECT_EQ(cl.jobs, 3);
  EXPECT_EQ(cl.extension, "aiff");
  EXPECT_TRUE(cl.overwrite);
  EXPECT_EQ(cl.targetLufs, -16.0);
  EXPECT_EQ(cl.truePeakMax, -1.0);
  // The long form --output-dir= is the same as -o.
  EXPECT_EQ(Parsed({"render", "--output-dir=o", "a.wav"}).inputs, std::vector<std::string>{"a.wav"});
  // Each entry is an argument vector paired with the prefix its error must start with.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"render", "-o", "out"}, "render -o needs at least one input file"},
      {{"render", "a.wav", "-o", "out", "--save-state", "s"}, "--save-state saves one render's state"},
      {{"render", "a.wav", "-o", "out", "--save-preset", "p.fxp"}, "--save-preset saves one render's state"},
      {{"render", "a.wav", "-o", "out", "--plot", "p.png"}, "--plot draws one render"},
      {{"render", "a.wav", "b.wav", "--jobs", "2"}, "--jobs works with -o OUTDIR"},
      {{"render", "a.wav", "b.wav", "--ext", "wav"}, "--ext works with -o OUTDIR"},
      {{"render", "a.wav", "b.wav", "c.wav"},
       "unexpected argument 'c.wav'; several inputs are rendered into"},
      {{"render", "a.wav", "-o", "o", "--jobs", "0"}, "--jobs needs a whole number from 1 to 256, got '0'"},
      {{"render", "a.wav", "-o", "o", "--jobs", "257"}, "--jobs needs a whole number from 1 to 256"},
      {{"render", "a.wav", "-o", "o", "--ext", ".wav"}, "--ext must be wav, aiff or flac, got '.wav'"},
      {{"render", "a.wav", "-o="}, "unknown option '-o='"},
      {{"render", "a.wav", "b.wav", "--target-lufs", "0.5"}, "--target-lufs needs a level from -70 to 0"},
      {{"render", "a.wav", "b.wav", "--target-lufs", "nan"}, "--target-lufs needs a level from -70 to 0"},
      {{"render", "a.wav", "b.wav", "--true-peak-max", "-1"}, "--true-peak-max works with --target-lufs"},
  };
  // rfind(says, 0) == 0 checks for a prefix. The second Failure call, in the streamed message,
  // runs only when the check fails, and prints the whole text.
  for (const auto& [args, says] : refused) EXPECT_EQ(Failure(args).rfind(says, 0), 0u) << Failure(args);
}

}  // namespace
}  // namespace brel::cmd
