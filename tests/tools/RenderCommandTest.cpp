/*
 * Runs the brelvane command end to end against a fake plug-in and checks what a user would see:
 * the exit status, the text on standard output and error, the files left in the folder, and the
 * fake's own log of calls and parameter values. A fixture builds the CommandEnv with hooks for
 * loading the plug-in, the clock, interruption and the terminal flag, all backed by fields that
 * tests set before calling Run. Each render test writes input audio into a temporary folder, runs
 * the command through the Render helper, and reads the results back with the test helpers. Error
 * cases are listed once and replayed as parameterised tests, and the plot tests decode the written
 * PNG and classify pixels by colour.
 */
#include "BrelvaneRelease.h"
#include "tools/brelvane/BatchRender.h"
#include "tools/brelvane/BrelvaneCommand.h"
#include "tools/brelvane/HelpText.h"
#include "tools/brelvane/RenderPlot.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "raster/PngDecode.h"
#include "tests/tools/FakePlugin.h"
#include "tests/tools/TestFiles.h"
#include "tools/brelvane/PresetFile.h"

namespace brel::cmd {
namespace {

using test::AudioData;

// std::getline drops each newline, so a trailing newline adds no empty last line and empty text
// gives no lines; for example, "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Its fields are public so that tests and the ErrorCase setup functions can change the fake and
// the hooks' answers before a run.
class BrelvaneCommand : public ::testing::Test {
public:
  // Also serves as the executable folder, which is why the params command without --plugin looks
  // for Brelvane.so here.
  test::TempDir dir;
  // Outlives every run in a test, so each render's calls build up in its log and its parameter
  // values can be read after the command returns.
  test::FakePlugin fake;
  // The load hook reads this only when the command tries to load, so setting it any time before
  // Run takes effect.
  bool loadFails = false;
  bool interrupt = false;
  // Copied into the environment when Env builds it, so it must be set before Run.
  bool terminal = false;
  // Never reset between runs in one test, so the clock keeps counting from where the last run left
  // it.
  double clockValue = 0.0;
  // Holds the last path the command asked to load; tests clear it to tell whether a load was tried
  // at all.
  std::string loadedPath;
  std::ostringstream out, err;

  CommandEnv Env() {
    CommandEnv e;
    // On failure the hook returns null and fills the error, and the command is expected to quote
    // that error after the plug-in's path.
    e.loadPlugin = [this](const std::string& path, std::string& error) -> std::unique_ptr<PluginPort> {
      loadedPath = path;
      if (loadFails) {
        error = "no entry point";
        return nullptr;
      }
      // Every load hands out a BorrowedPlugin built over the fixture's fake rather than a fresh
      // plug-in.
      return std::make_unique<test::BorrowedPlugin>(fake);
    };
    e.executableDir = dir.Path();
    e.terminal = terminal;
    // Each reading adds half a second, so the first call returns 0.5, the second 1.0, and so on.
    e.clock = [this] { return clockValue += 0.5; };
    e.interrupted = [this] { return interrupt; };
    return e;
  }

  // Clearing both streams makes each run's text stand alone, and building a new environment each
  // time picks up any change to terminal.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunBrelvane(args, Env(), out, err);
  }

  // `brelvane render IN OUT --plugin fake.so EXTRA...`
  int Render(const std::string& in, const std::string& outFile, std::vector<std::string> extra = {}) {
    // Always names fake.so, which the load hook records, and turns bare file names into paths
    // inside the temporary folder.
    std::vector<std::string> args = {"render", dir.File(in), dir.File(outFile), "--plugin", "fake.so"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  void Input(const std::string& name, const AudioData& audio) { test::WriteAudio(dir.File(name), audio); }

  // Frames of the constant `level` in `channels` channels.
  static AudioData Constant(int format, int channels, int frames, double level) {
    // The samples are interleaved frame by frame, so Constant(format, 2, 1000, 0.5) holds 2000
    // samples of 0.5; zero frames give an empty file.
    AudioData a;
    a.format = format;
    a.channels = channels;
    a.sampleRate = 48000;
    a.samples.assign(static_cast<std::size_t>(frames) * channels, level);
    return a;
  }

  // The prefix test matches both "process N" and "process64 N", so later tests tell the two apart
  // by the space after the word.
  std::vector<std::string> ProcessCalls() const {
    std::vector<std::string> calls;
    for (const std::string& line : fake.log)
      if (line.rfind("process", 0) == 0) calls.push_back(line);
    return calls;
  }
};

// A gain of -6 dB scales by 10^(-6/20), about 0.501, and the tolerance of 1/8388608 is one step of
// 24-bit PCM.
TEST_F(BrelvaneCommand, RendersAStereoFileThroughThePlugin) {
  Input("in.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 4800, 0.25, 440.0));
  ASSERT_EQ(Render("in.wav", "out.wav", {"--param", "Gain=-6"}), kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  AudioData in = test::ReadAudio(dir.File("in.wav")), result = test::ReadAudio(dir.File("out.wav"));
  EXPECT_EQ(result.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24) << "the input's format by default";
  EXPECT_EQ(result.channels, 2);
  EXPECT_EQ(result.sampleRate, 48000);
  ASSERT_EQ(result.samples.size(), in.samples.size());
  double g = std::pow(10.0, -6.0 / 20.0);
  for (std::size_t i = 0; i < in.samples.size(); ++i)
    ASSERT_NEAR(result.samples[i], in.samples[i] * g, 1.0 / 8388608.0) << i;
  EXPECT_EQ(loadedPath, "fake.so");
}

// A sine of amplitude 0.25 peaks at 20·log10(0.25), or -12.04 dBFS, and the -6 dB gain brings the
// output to -18.04.
TEST_F(BrelvaneCommand, PrintsDurationRateLevelsAndSpeed) {
  Input("in.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 48000, 0.25, 1000.0));
  ASSERT_EQ(Render("in.wav", "out.wav", {"--param", "Gain=-6"}), kExitOk) << err.str();
  std::vector<std::string> lines = LinesOf(out.str());
  ASSERT_EQ(lines.size(), 6u) << out.str();
  EXPECT_EQ(lines[0], "duration      1.000 s (48000 frames, stereo)");
  EXPECT_EQ(lines[1], "sample rate   48000 Hz");
  // Only the first 27 characters are compared exactly; the loudness and format are searched for
  // later in the same line.
  EXPECT_EQ(lines[2].substr(0, 27), "input         peak  -12.04 ");
  EXPECT_NE(lines[2].find("loudness  -12.03 LUFS   (WAV float)"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3].substr(0, 27), "output        peak  -18.04 ");
  EXPECT_NE(lines[3].find("loudness  -18.03 LUFS"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4].rfind("delay         ", 0), 0u);
  EXPECT_EQ(lines[5].rfind("realtime      ", 0), 0u);
}

// The delay is the plug-in's own answer: --align cuts exactly that much off the front, and a
// plug-in that tells none is rendered as it is, saying so in the summary and, for --align, once.
TEST_F(BrelvaneCommand, TheDelayIsWhatThePluginTells) {
  // told is the delay the fake reports, with -1 meaning it reports none, and shift is how many
  // frames earlier the output must start.
  struct Case {
    int told;
    std::vector<std::string> options;
    int shift;
    std::string summary, warning;
  };
  const std::string unknown = "unknown (the plug-in does not tell it), not compensated";
  // Seven samples at 48000 Hz last about 0.146 ms, which the summary rounds to 0.15.
  const Case cases[] = {
      {7, {}, 0, "7 samples (0.15 ms), not compensated (--align would)", ""},
      {7, {"--align"}, 7, "7 samples (0.15 ms), compensated (--align)", ""},
      {-1, {}, 0, unknown, ""},
      {-1,
       {"--align"},
       0,
       unknown,
       "brelvane: warning: the plug-in does not tell its delay, so --align could not compensate it\n"}};
  Input("in.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, 1000, 0.5, 440.0));
  const AudioData in = test::ReadAudio(dir.File("in.wav"));
  for (const Case& c : cases) {
    // The one fake is reused across the cases, so its reported delay is set again before each
    // render.
    fake.processedDelay = c.told;
    ASSERT_EQ(Render("in.wav", "out.wav", c.options), kExitOk) << err.str();
    EXPECT_EQ(LinesOf(out.str()).at(4), "delay         " + c.summary);
    EXPECT_EQ(err.str(), c.warning);
    const AudioData got = test::ReadAudio(dir.File("out.wav"));
    // Aligning never shortens the file: 1000 frames go in and 1000 come out.
    ASSERT_EQ(got.Frames(), 1000);
    // With shift 7, output frame f must equal input frame f+7, and the last 7 frames must be zero;
    // with shift 0 the output must equal the input exactly.
    for (int f = 0; f < 1000; ++f)
      ASSERT_EQ(got.samples[f], f + c.shift < 1000 ? in.samples[f + c.shift] : 0.0) << c.summary << " " << f;
  }
}

TEST_F(BrelvaneCommand, DrivesThePluginThroughTheHostSequence) {
  // A separate fake that only serves to produce a state chunk with Gain set to -12, written as the
  // state file to load.
  test::FakePlugin saved;
  saved.SetParameterText(0, "-12");
  test::WriteBytes(dir.File("in.state"), saved.ProgramChunk());
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 1000, 0.5));
  // A 0.01 s preroll at 48000 Hz is 480 frames of silence, run as 256 + 224; the 1000 frames of
  // input then go as 256, 256, 256 and 232. The state is set before Mode=B, and the final chunk is
  // read after suspend for --save-state.
  ASSERT_EQ(Render("in.wav", "out.wav",
                   {"--block", "256", "--load-state", dir.File("in.state"), "--param", "Mode=B",
                    "--save-state", dir.File("out.state"), "--preroll", "0.01"}),
            kExitOk)
      << err.str();
  // The plug-in's own chunk tells the state's shape; 480 frames of silence warm it up.
  EXPECT_EQ(fake.log, (std::vector<std::string>{"open", "rate 48000", "block 256", "channels 1", "get chunk",
                                                "set chunk 44", "set Mode=2", "resume", "process 256",
                                                "process 224", "process 256", "process 256", "process 256",
                                                "process 232", "suspend", "get chunk", "close"}));
}

// A constant 0.5 must come out as 0.5, so the fake at its default settings passes mono input
// through unchanged.
TEST_F(BrelvaneCommand, MonoRendersFeedSilenceToTheUnusedInput) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 300, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav"), kExitOk) << err.str();
  EXPECT_TRUE(fake.monoInputClean);
  AudioData result = test::ReadAudio(dir.File("out.wav"));
  EXPECT_EQ(result.channels, 1);
  EXPECT_EQ(result.samples, std::vector<double>(300, 0.5));
}

TEST_F(BrelvaneCommand, StereoRendersKeepTheTwoInTwoOutLayout) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 100, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav"), kExitOk) << err.str();
  // In the mono test the log holds "channels 1"; a stereo render must not ask for any channel
  // layout at all.
  for (const std::string& line : fake.log) EXPECT_EQ(line.rfind("channels", 0), std::string::npos) << line;
}

TEST_F(BrelvaneCommand, ChangesTakeEffectAtExactlyTheirFrame) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 1000, 0.5));
  // The changes are given out of order. Blocks are cut at frames 100 and 700, so a block of 100,
  // then 412 (completing 512), 188 (reaching 700) and 300 (reaching 1000).
  ASSERT_EQ(Render("in.wav", "out.wav", {"--at", "700:Power=off", "--at", "100:Gain=-6", "--preroll", "0"}),
            kExitOk)
      << err.str();
  EXPECT_EQ(ProcessCalls(),
            (std::vector<std::string>{"process 100", "process 412", "process 188", "process 300"}));
  std::vector<float> result = test::ReadAudioFloats(dir.File("out.wav"));
  // Worked out as a float so the comparison with the float file can be exact; after frame 700,
  // with Power off, the level is 0.5 again.
  const float reduced = static_cast<float>(0.5 * std::pow(10.0, -6.0 / 20.0));
  for (int f = 0; f < 1000; ++f) {
    float expected = f < 100 || f >= 700 ? 0.5f : reduced;
    ASSERT_EQ(result[2 * f], expected) << f;
    ASSERT_EQ(result[2 * f + 1], expected) << f;
  }
}

// Frame 100 equals the file's length, so the change comes after the last block and only the saved
// state can carry it; Mode D is the value 4.
TEST_F(BrelvaneCommand, AChangeAtTheLastFrameReachesTheSavedState) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 100, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav",
                   {"--at", "100:Mode=D", "--save-state", dir.File("s.state"), "--preroll", "0"}),
            kExitOk)
      << err.str();
  EXPECT_EQ(fake.params[3].value, 4.0);
  EXPECT_EQ(ProcessCalls(), std::vector<std::string>{"process 100"});
}

TEST_F(BrelvaneCommand, DoubleOutputIsThePluginsSixtyFourBitOutputBitForBit) {
  AudioData in = test::Sine(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 44100, 3000, 0.7, 123.4);
  Input("in.wav", in);
  ASSERT_EQ(Render("in.wav", "out.wav", {"--format", "double", "--param", "Gain=-3.3"}), kExitOk)
      << err.str();
  // Every block must use the 64-bit call, and the samples must equal the input times the gain with
  // no tolerance.
  for (const std::string& call : ProcessCalls()) EXPECT_EQ(call.rfind("process64 ", 0), 0u) << call;
  AudioData result = test::ReadAudio(dir.File("out.wav"));
  EXPECT_EQ(result.format, SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
  double g = std::pow(10.0, -3.3 / 20.0);
  ASSERT_EQ(result.samples.size(), in.samples.size());
  for (std::size_t i = 0; i < in.samples.size(); ++i) ASSERT_EQ(result.samples[i], in.samples[i] * g) << i;
}

TEST_F(BrelvaneCommand, OtherFormatsRenderInThirtyTwoBits) {
  Input("in.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 44100, 600, 0.5, 100.0));
  ASSERT_EQ(Render("in.wav", "out.flac", {"--format", "pcm16"}), kExitOk) << err.str();
  // The space after "process" excludes "process64", so every block here must use the 32-bit call.
  for (const std::string& call : ProcessCalls()) EXPECT_EQ(call.rfind("process ", 0), 0u) << call;
  EXPECT_EQ(test::ReadAudio(dir.File("out.flac")).format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  ASSERT_EQ(Render("in.wav", "out.aiff", {"--format", "pcm24"}), kExitOk) << err.str();
  EXPECT_EQ(test::ReadAudio(dir.File("out.aiff")).format, SF_FORMAT_AIFF | SF_FORMAT_PCM_24);
}

TEST_F(BrelvaneCommand, RealValuesReachThePluginUnrounded) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  // "0=-0.1" names the parameter by its index, which is Gain; LowCut's value must arrive without
  // being rounded to a display precision.
  ASSERT_EQ(Render("in.wav", "out.wav", {"--param", "LowCut=100.00000000000001", "--param", "0=-0.1"}),
            kExitOk)
      << err.str();
  EXPECT_EQ(fake.params[1].value, 100.00000000000001);
  EXPECT_EQ(fake.params[0].value, -0.1);
}

TEST_F(BrelvaneCommand, ASharedDisplayTextSelectsItsHighestValue) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  // Starts away from the answer, so reaching 1.0 shows that Mode=A picked the highest value whose
  // text is "A".
  fake.params[3].value = 3;
  ASSERT_EQ(Render("in.wav", "out.wav", {"--param", "Mode=A"}), kExitOk) << err.str();
  EXPECT_EQ(fake.params[3].value, 1.0);
}

// Gain from --param must override the loaded state's -12, while LowCut's 250 from the state must
// survive.
TEST_F(BrelvaneCommand, StateIsLoadedBeforeParametersAndSavedAsThePluginReturnsIt) {
  test::FakePlugin saved;
  saved.SetParameterText(0, "-12");
  saved.SetParameterText(1, "250");
  test::WriteBytes(dir.File("in.state"), saved.ProgramChunk());
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav",
                   {"--load-state", dir.File("in.state"), "--param", "Gain=-6", "--save-state",
                    dir.File("out.state")}),
            kExitOk)
      << err.str();
  // The chunk handed to the plug-in must be the file's bytes unchanged.
  EXPECT_EQ(fake.lastChunkSet, test::ReadBytes(dir.File("in.state")));
  EXPECT_EQ(fake.params[0].value, -6.0);
  EXPECT_EQ(fake.params[1].value, 250.0);
  // The saved file must be exactly the chunk the plug-in returns after the run.
  EXPECT_EQ(test::ReadBytes(dir.File("out.state")), fake.ProgramChunk());
}

TEST_F(BrelvaneCommand, ReplacesAnExistingOutputOnlyOnSuccess) {
  test::WriteText(dir.File("out.wav"), "previous render");
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav"), kExitOk) << err.str();
  EXPECT_EQ(test::ReadAudio(dir.File("out.wav")).Frames(), 10);
  // Listing the folder shows no temporary file was left beside the replaced output.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Zero frames make no process calls, yet a change at frame 0 (Mode C, value 3) is still applied
// and the peak is reported as -inf.
TEST_F(BrelvaneCommand, RendersEmptyFiles) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 0, 0.0));
  ASSERT_EQ(Render("in.wav", "out.wav", {"--at", "0:Mode=C"}), kExitOk) << err.str();
  EXPECT_EQ(test::ReadAudio(dir.File("out.wav")).Frames(), 0);
  EXPECT_TRUE(ProcessCalls().empty());
  EXPECT_EQ(fake.params[3].value, 3.0);
  EXPECT_NE(out.str().find("peak    -inf dBFS"), std::string::npos) << out.str();
}

// 0.75 raised by 6 dB is about 1.5, beyond full scale, so each of the 50 pcm16 samples clips to
// 32767/32768.
TEST_F(BrelvaneCommand, WarnsWhenAnIntegerOutputHadToClip) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 50, 0.75));
  ASSERT_EQ(Render("in.wav", "out.wav", {"--param", "Gain=6"}), kExitOk);
  EXPECT_EQ(err.str(), "brelvane: warning: 50 samples beyond full scale were clipped in '" +
                           dir.File("out.wav") + "' (WAV pcm16)\n");
  EXPECT_EQ(test::ReadAudio(dir.File("out.wav")).samples, std::vector<double>(50, 32767.0 / 32768.0));
}

TEST_F(BrelvaneCommand, ShowsProgressOnATerminalForLongRenders) {
  terminal = true;
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 5000, 0.5));
  ASSERT_EQ(Render("in.wav", "out.wav"), kExitOk) << err.str();
  std::string e = err.str();
  EXPECT_NE(e.find("\r["), std::string::npos);
  // The carriage return and the erase-line sequence at the end clear the bar so the summary starts
  // on a clean line.
  EXPECT_EQ(e.substr(e.size() - 4), "\r\033[K") << "the bar is gone before the summary";
}

// setup may be null; when set, it changes the fixture before the render.
struct ErrorCase {
  const char* name;
  std::vector<std::string> extra;
  const char* message;  // the start of the one error line, after "brelvane: "
  std::function<void(BrelvaneCommand*)> setup;
};

// The test parameter is an index into ErrorCases.
class RenderErrors : public BrelvaneCommand, public ::testing::WithParamInterface<int> {};

// Built once as a static so the test body and the name generator read the same list.
const std::vector<ErrorCase>& ErrorCases() {
  static const std::vector<ErrorCase> cases = {
      {"unknown parameter", {"--param", "Volume=3"}, "unknown parameter 'Volume'", nullptr},
      {"real value out of range",
       {"--param", "Gain=21"},
       "21 is outside the range of 'Gain' (-30.00 to 20.00 dB)",
       nullptr},
      {"whole value out of range",
       {"--at", "5:Mode=5"},
       "5 is outside the range of 'Mode' (0 to 4)",
       nullptr},
      {"unknown display text",
       {"--param", "Power=yes"},
       "'yes' is not a value of 'Power' (values: off, on)",
       nullptr},
      {"bad option", {"--gain", "3"}, "unknown option '--gain'", nullptr},
      {"change beyond the end", {"--at", "1001:Mode=B"}, "--at frame 1001 lies beyond the end of", nullptr},
      {"missing state",
       {"--load-state", "/nonexistent/s.state"},
       "cannot read the state file '/nonexistent/s.state'",
       nullptr},
      {"plug-in not loadable",
       {},
       "cannot load the plug-in 'fake.so': no entry point",
       [](BrelvaneCommand* t) { t->loadFails = true; }},
      {"no 64-bit processing",
       {"--format", "double"},
       "the plug-in cannot process 64-bit samples",
       [](BrelvaneCommand* t) { t->fake.offerDouble = false; }},
      {"state rejected",
       {"--load-state", "STATE"},
       "the plug-in rejected the state in",
       [](BrelvaneCommand* t) { t->fake.rejectChunks = true; }},
      {"plug-in rejects a text",
       {"--param", "Gain=0.5"},
       "the plug-in rejected Gain = 0.5 dB",
       [](BrelvaneCommand* t) {
         // Gain's text table now holds only -30 shown as "-inf", and with it the fake refuses the
         // text 0.5, as the case's message expects.
         t->fake.params[0].texts = {{-30, "-inf"}};
       }},
  };
  return cases;
}

// Every case must fail with status 2, one line on standard error, nothing on standard output, and
// both earlier outputs untouched.
TEST_P(RenderErrors, FailWithOneLineAndStatusTwoAndLeaveTheOutputsAlone) {
  const ErrorCase& c = ErrorCases()[GetParam()];
  SCOPED_TRACE(c.name);
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 1000, 0.5));
  test::WriteText(dir.File("out.wav"), "good render");
  test::WriteText(dir.File("out.state"), "good state");
  // Written before setup runs, so the state rejected case gets a well-formed chunk that the fake
  // then refuses.
  test::WriteBytes(dir.File("STATE"), fake.ProgramChunk());
  if (c.setup) c.setup(this);
  std::vector<std::string> extra = c.extra;
  // The cases are static and know nothing of the temporary folder, so the word STATE is replaced
  // here with the real path.
  for (std::string& e : extra)
    if (e == "STATE") e = dir.File("STATE");
  // Added to every case so each one also proves that an existing state file survives the failure.
  extra.push_back("--save-state");
  extra.push_back(dir.File("out.state"));
  // Taken after every file is written, so any leftover temporary file would show up as a
  // difference.
  std::vector<std::string> before = dir.Entries();
  EXPECT_EQ(Render("in.wav", "out.wav", extra), kExitError);
  std::string expected = std::string("brelvane: ") + c.message;
  EXPECT_EQ(err.str().substr(0, expected.size()), expected) << err.str();
  EXPECT_EQ(LinesOf(err.str()).size(), 1u) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(dir.Entries(), before) << "no temporary file is left behind";
  std::vector<std::uint8_t> kept = test::ReadBytes(dir.File("out.wav"));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "good render");
  kept = test::ReadBytes(dir.File("out.state"));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "good state");
}

// The range must match the 11 entries in ErrorCases; a case added there is not run unless the
// upper bound grows with it.
INSTANTIATE_TEST_SUITE_P(Render, RenderErrors, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // gtest names allow only letters, digits and underscores, so, for
                           // example, "plug-in not loadable" becomes "plug_in_not_loadable".
                           std::string n = ErrorCases()[info.param].name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Each refusal must come while loadedPath is still empty, that is, before any plug-in load is
// tried.
TEST_F(BrelvaneCommand, FileProblemsAreFoundBeforeThePluginIsLoaded) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  Input("six.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 10, 0.5));
  test::WriteText(dir.File("words.wav"), "this is not audio");
  test::WriteText(dir.File("empty.state"), "");
  // A VST3 preset, which the case below refuses for a render through fake.so.
  test::WriteBytes(dir.File("v3.vstpreset"), PresetBytes(PresetFormat::Vst3Preset, {1, 2, 3, 4}, "", 1));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"render", dir.File("missing.wav"), dir.File("o.wav")},
       "cannot read '" + dir.File("missing.wav") + "': No such file"},
      {{"render", dir.File("words.wav"), dir.File("o.wav")},
       "cannot read '" + dir.File("words.wav") + "' as audio"},
      {{"render", dir.File("six.wav"), dir.File("o.wav")},
       "'" + dir.File("six.wav") + "' has 6 channels; only mono and stereo"},
      {{"render", dir.File("in.wav"), dir.File("o.mp3")},
       "unsupported output format for '" + dir.File("o.mp3") + "'"},
      {{"render", dir.File("in.wav"), dir.File("o.flac"), "--format", "float"},
       "FLAC cannot hold float samples"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--load-state", dir.File("empty.state")},
       "the state file '" + dir.File("empty.state") + "' is empty"},
      {{"render", dir.File("in.wav"), dir.File("no/dir/o.wav")},
       "cannot write '" + dir.File("no/dir/o.wav") + "'"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--at", "11:Mode=B"},
       "--at frame 11 lies beyond the end of '" + dir.File("in.wav") + "' (10 frames)"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plugin", "fake.so", "--preset",
        dir.File("v3.vstpreset")},
       "'" + dir.File("v3.vstpreset") +
           "' holds the VST3 component's state, so only a render with --api vst3"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plugin", "fake.clap", "--save-preset",
        dir.File("o.vstpreset")},
       "--save-preset '" + dir.File("o.vstpreset") + "' would hold the VST3 component's state"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plugin", "x.vst3", "--save-preset",
        dir.File("o.fxp")},
       "--save-preset '" + dir.File("o.fxp") + "' would hold the program chunk"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plot", dir.File("./o.wav")},
       "the --plot file '" + dir.File("./o.wav") + "' is the same file as the output"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plot", dir.File("in.wav")},
       "the --plot file '" + dir.File("in.wav") + "' is the same file as the input"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--load-state", dir.File("empty.state"), "--plot",
        dir.File("empty.state")},
       "the --plot file '" + dir.File("empty.state") + "' is the same file as the --load-state file"},
      {{"render", dir.File("in.wav"), dir.File("o.wav"), "--plot", dir.File("no/dir/p.png")},
       "cannot write '" + dir.File("no/dir/p.png") + "'"},
  };
  // Taken once, because no refusal may create or remove a file.
  std::vector<std::string> before = dir.Entries();
  for (const auto& c : cases) {
    loadedPath.clear();
    EXPECT_EQ(Run(c.first), kExitError) << c.second;
    std::string expected = "brelvane: " + c.second;
    EXPECT_EQ(err.str().substr(0, expected.size()), expected) << err.str();
    EXPECT_EQ(LinesOf(err.str()).size(), 1u);
    EXPECT_EQ(loadedPath, "") << c.second;
  }
  EXPECT_EQ(dir.Entries(), before);
}

// The hook reports an interruption from the start; the plot must not appear, the old output must
// stay, and the plug-in must still be closed last.
TEST_F(BrelvaneCommand, AnInterruptedRenderLeavesNothingBehind) {
  Input("in.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 1000, 0.5));
  test::WriteText(dir.File("out.wav"), "good render");
  interrupt = true;
  EXPECT_EQ(Render("in.wav", "out.wav", {"--plot", dir.File("p.png")}), kExitInterrupted);
  EXPECT_EQ(err.str(), "brelvane: interrupted\n");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
  EXPECT_EQ(fake.log.back(), "close");
}

// The name before the last dot of the file's own name is kept; the folders' dots play no part.
TEST(BatchOutputPath, KeepsTheBaseNameAndTakesTheContainerAsked) {
  // Each row gives an input, an output folder and a container (empty keeps the input's own), then
  // the expected path; for example, "take.01.wav" keeps "take.01", and the trailing slash in
  // "out/" is not doubled.
  const std::vector<std::vector<std::string>> cases = {
      {"in/take.01.wav", "out", "", "out/take.01.wav"},
      {"take.WAV", "out/", "flac", "out/take.flac"},
      {"/a/.wav", "o", "", "o/.wav"},
      {"noext", "o", "aiff", "o/noext.aiff"},
      {"dir.d/take", "o", "", "o/take"},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchOutputPath(c[0], c[1], c[2]), c[3]) << c[0];
}

TEST_F(BrelvaneCommand, ABatchGoesOnPastAFileThatFailsAndNamesIt) {
  test::TempDir outDir;
  Input("a.wav", Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 100, 0.5));
  test::WriteText(dir.File("b.wav"), "not audio");
  Input("c.aiff", Constant(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 50, 0.5));
  // With one job the files go in order, so the per-file lines and the summary come out in a fixed
  // order.
  EXPECT_EQ(Run({"render", dir.File("a.wav"), dir.File("b.wav"), dir.File("c.aiff"), "-o", outDir.Path(),
                 "--jobs", "1", "--plugin", "fake.so", "--param", "Gain=-6"}),
            kExitSomeFailed);
  EXPECT_EQ(outDir.Entries(), (std::vector<std::string>{"a.wav", "c.aiff"}));
  ASSERT_EQ(LinesOf(err.str()).size(), 1u) << err.str();
  const std::string says =
      "brelvane: cannot render '" + dir.File("b.wav") + "': cannot read '" + dir.File("b.wav");
  EXPECT_EQ(err.str().rfind(says + "' as audio", 0), 0u) << err.str();
  const std::vector<std::string> lines = LinesOf(out.str());
  ASSERT_EQ(lines.size(), 3u) << out.str();
  // 100 frames at 48000 Hz last about 0.00208 s, shown as 0.002.
  EXPECT_EQ(lines[0].rfind("'" + dir.File("a.wav") + "' -> '" + outDir.File("a.wav") + "': 0.002 s, ", 0),
            0u);
  EXPECT_EQ(lines[2],
            "rendered 2 of 3 files into '" + outDir.Path() + "'; failed: '" + dir.File("b.wav") + "'");
  EXPECT_EQ(test::ReadAudio(outDir.File("c.aiff")).format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  EXPECT_NEAR(test::ReadAudio(outDir.File("a.wav")).samples[0], 0.5 * std::pow(10.0, -6.0 / 20.0), 1e-7);
}

TEST_F(BrelvaneCommand, ABatchNeverWritesOverAnInputAndReplacesAnOutputOnlyWhenAsked) {
  test::TempDir outDir;
  const std::string a = dir.File("a.wav"), b = dir.File("b.wav"), c = dir.File("c.wav"), o = outDir.Path();
  for (const char* name : {"a.wav", "b.wav", "c.wav"})
    Input(name, Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 10, 0.5));
  test::WriteText(outDir.File("a.wav"), "good render");
  // The output folder's c.wav is a link to the input b.wav, so rendering c there with --overwrite
  // would write over b.
  ASSERT_EQ(::symlink(b.c_str(), outDir.File("c.wav").c_str()), 0);
  const std::vector<std::uint8_t> input = test::ReadBytes(b);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  // Per-file refusals fail with kExitSomeFailed. Two inputs mapping to one output, or a missing
  // folder, stop the whole command with kExitError.
  const Case cases[] = {
      {{a, "-o", o},
       kExitSomeFailed,
       "cannot render '" + a + "': the output '" + o + "/a.wav' exists already"},
      {{c, b, "-o", o, "--overwrite"},
       kExitSomeFailed,
       "'" + o + "/c.wav' is the same file as the input '" + b + "'"},
      {{a, "-o", dir.Path(), "--overwrite"},
       kExitSomeFailed,
       "'" + a + "' is the same file as the input '" + a + "'"},
      {{a, dir.File("./a.wav"), "-o", o},
       kExitError,
       "'" + a + "' and '" + dir.File("./a.wav") + "' would both be"},
      {{a, "-o", dir.File("none")},
       kExitError,
       "the output folder '" + dir.File("none") + "' does not exist"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> command = {"render", "--plugin", "fake.so"};
    command.insert(command.end(), k.args.begin(), k.args.end());
    EXPECT_EQ(Run(command), k.status) << k.says;
    ASSERT_EQ(LinesOf(err.str()).size(), 1u) << err.str();
    EXPECT_NE(err.str().find(k.says), std::string::npos) << err.str();
    // After every case the linked input b must still hold its original bytes and the earlier a.wav
    // must still read "good render".
    EXPECT_EQ(test::ReadBytes(b), input);
    const std::vector<std::uint8_t> old = test::ReadBytes(outDir.File("a.wav"));
    EXPECT_EQ(std::string(old.begin(), old.end()), "good render");
  }
  // With --overwrite and no clash, the earlier a.wav is finally replaced by a real render.
  ASSERT_EQ(Run({"render", a, "-o", o, "--overwrite", "--plugin", "fake.so"}), kExitOk) << err.str();
  EXPECT_EQ(test::ReadAudio(outDir.File("a.wav")).Frames(), 10);
}

// ---- The plot, as the decoded picture shows it.

std::unique_ptr<LICE_MemBitmap> DecodePlot(const std::string& path) {
  // Ownership of the decoded bitmap passes to the unique_ptr; callers assert it is non-null before
  // use.
  const std::vector<std::uint8_t> png = test::ReadBytes(path);
  return std::unique_ptr<LICE_MemBitmap>(DecodePngImage(png.data(), static_cast<int>(png.size())));
}

// What a pixel shows, told by its colour alone: the output's translucent blue over anything, the
// input's grey where the output leaves it bare, the 0 dBTP red, the true peak's orange, text.
enum class Ink { None, Output, Input, Red, Orange, Text };
Ink InkAt(LICE_MemBitmap& picture, double x, double y) {
  // Coordinates are truncated to whole pixels, so fractional positions from the layout land on the
  // pixel that holds them.
  const LicePixel p = RowPointer(picture, static_cast<int>(y))[static_cast<int>(x)];
  const int r = LicePixelRed(p), g = LicePixelGreen(p), b = LicePixelBlue(p);
  // The tests are tried in this order, so a dark pixel counts as text before any hue test; Input
  // is a mid grey with a slight blue tint.
  if (r < 90 && g < 90 && b < 100) return Ink::Text;
  if (b > r + 50) return Ink::Output;
  if (r > 180 && g < 80 && b < 90) return Ink::Red;
  if (r > b + 60 && g > b + 20) return Ink::Orange;
  if (r > 110 && r < 150 && std::abs(r - g) < 12 && b >= r && b - r <= 25) return Ink::Input;
  return Ink::None;
}

// A second of silence, then a second of a loud tone in the left channel only, at half the level out.
TEST_F(BrelvaneCommand, ThePlotDrawsEachSignalWhereAndAsLoudAsItIs) {
  // Two seconds at 48000 Hz: frames 0 to 47999 are silent, and after that the left channel carries
  // a 0.8 sine at 1 kHz while the right stays 0.
  AudioData in = Constant(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 96000, 0.0);
  for (int f = 48000; f < 96000; ++f) in.samples[2 * f] = 0.8 * std::sin(2 * M_PI * 1000.0 * f / 48000);
  Input("in.wav", in);
  ASSERT_EQ(Render("in.wav", "out.wav",
                   {"--param", "Gain=-6", "--preroll", "0", "--plot", dir.File("p.png"), "--plot-size",
                    "1000x500"}),
            kExitOk)
      << err.str();
  const std::unique_ptr<LICE_MemBitmap> picture = DecodePlot(dir.File("p.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1000);
  EXPECT_EQ(picture->Height(), 500);
  // Positions come from the same layout function the plot is drawn with, not from fixed pixel
  // numbers.
  const PlotLayout layout = LayOutPlot({1000, 500});
  const PlotRect& w = layout.waveform;
  struct Row {
    int lane;
    double amplitude;
    Ink silent, burst;
  };
  // Output is 0.8 at -6 dB, about 0.4, so in lane 0 ±0.2 shows the output's blue, ±0.6 only the
  // input's grey, and 0.9 nothing. Lane 1, the right channel, stays empty throughout.
  const Row rows[] = {
      {0, 0.9, Ink::None, Ink::None},    {0, 0.6, Ink::None, Ink::Input},  {0, 0.2, Ink::None, Ink::Output},
      {0, -0.2, Ink::None, Ink::Output}, {0, -0.6, Ink::None, Ink::Input}, {1, 0.2, Ink::None, Ink::None},
      {1, -0.6, Ink::None, Ink::None},
  };
  // Fractions of the waveform's width, so points below 0.5 fall in the silent second and the rest
  // in the burst.
  for (const Row& row : rows)
    for (double at : {0.1, 0.3, 0.45, 0.6, 0.8, 0.95})
      EXPECT_EQ(InkAt(*picture, w.x + at * w.width, layout.AmplitudeY(row.lane, 2, row.amplitude)),
                at < 0.5 ? row.silent : row.burst)
          << "lane " << row.lane << ", amplitude " << row.amplitude << ", " << at << " of the way";
  // The output's true peak (-8 dBTP) fills its columns well above -30 dB, and the silence's none.
  const PlotRect& l = layout.levels;
  // 0.4 is about -8 dBTP, so at -30 dB the level panel is orange only over the burst.
  for (double at : {0.1, 0.3, 0.45, 0.6, 0.8, 0.95})
    EXPECT_EQ(InkAt(*picture, l.x + at * l.width, layout.LevelY(-30)), at < 0.5 ? Ink::None : Ink::Orange)
        << at;
  int red = 0;
  for (int x = static_cast<int>(l.x); x < l.x + l.width; ++x)
    red += InkAt(*picture, x, layout.LevelY(0)) == Ink::Red;
  // At least 98% of the panel's columns must be red on the 0 dBTP row.
  EXPECT_GE(red, 0.98 * l.width) << "the 0 dBTP line runs across the panel";
}

// However short the input, the picture has its size and labelled axes: level numbers beside both
// panels, the dBTP numbers on the right, time under them (a lone "0" for an empty input).
TEST_F(BrelvaneCommand, ThePlotLabelsItsAxesForInputsOfAnyLength) {
  const PlotLayout layout = LayOutPlot({1600, 600});
  const PlotRect &w = layout.waveform, &l = layout.levels;
  // The strips lie left of the waveform, left of the levels, right of the levels and below the
  // levels, each kept 2 pixels clear of its panel.
  const PlotRect strips[] = {{0, w.y, w.x - 2, w.height},
                             {0, l.y, l.x - 2, l.height},
                             {l.x + l.width + 2, l.y, 1600 - l.x - l.width - 2, l.height},
                             {0, l.y + l.height + 2, 1600, 600 - l.y - l.height - 2}};
  // Zero frames test the empty case, 100 a very short one and 48000 one second.
  for (int frames : {0, 100, 48000}) {
    Input("in.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, frames, 0.5, 440.0));
    ASSERT_EQ(Render("in.wav", "out.wav", {"--plot", dir.File("p.png")}), kExitOk) << err.str();
    const std::unique_ptr<LICE_MemBitmap> picture = DecodePlot(dir.File("p.png"));
    ASSERT_TRUE(picture) << frames;
    EXPECT_EQ(picture->Width(), 1600);
    EXPECT_EQ(picture->Height(), 600);
    for (const PlotRect& strip : strips) {
      int text = 0;
      for (double y = strip.y; y < strip.y + strip.height; ++y)
        for (double x = strip.x; x < strip.x + strip.width; ++x) text += InkAt(*picture, x, y) == Ink::Text;
      // At least 15 text pixels in each strip count as a label being drawn there.
      EXPECT_GE(text, 15) << frames << " frames, strip at " << strip.x << "," << strip.y;
    }
  }
}

TEST_F(BrelvaneCommand, ParamsListsTheTableUnderTheNameOfThePlugin) {
  fake.params[0].value = 5.0;  // not a default: the table must not show it
  // The default is moved with it, so whatever the table prints as the default must read 5.00.
  fake.params[0].defaultValue = 5.0;
  ASSERT_EQ(Run({"params", "--plugin", "fake.so"}), kExitOk) << err.str();
  std::vector<std::string> lines = LinesOf(out.str());
  // One header line, a blank line, the column heading and one row for each of the 5 parameters.
  ASSERT_EQ(lines.size(), 8u) << out.str();
  EXPECT_EQ(lines[0], "Fake by Tests, 5 parameters");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].rfind("#  name", 0), 0u);
  EXPECT_NE(lines[3].find("5.00"), std::string::npos) << lines[3];
  // Only open and close: listing parameters never starts processing.
  EXPECT_EQ(fake.log, (std::vector<std::string>{"open", "close"}));
}

TEST_F(BrelvaneCommand, ParamsFailsCleanlyWithoutAPlugin) {
  EXPECT_EQ(Run({"params"}), kExitError);
  // Without --plugin the command looks in the executable folder, which here is the temporary
  // folder.
  EXPECT_EQ(err.str().rfind("brelvane: cannot find the plug-in (looked for " + dir.File("Brelvane.so"), 0),
            0u);
  loadFails = true;
  EXPECT_EQ(Run({"params", "--plugin", "x.so"}), kExitError);
  EXPECT_EQ(err.str(), "brelvane: cannot load the plug-in 'x.so': no entry point\n");
}

TEST_F(BrelvaneCommand, HelpGoesToStandardOutput) {
  EXPECT_EQ(Run({"help"}), kExitOk);
  EXPECT_NE(out.str().find("usage:"), std::string::npos);
  EXPECT_EQ(Run({}), kExitError);
  EXPECT_EQ(err.str(), "brelvane: no command given; try 'brelvane help'\n");
}

// Every command answers --help and `help COMMAND` alike, on standard output, even beside
// arguments it would refuse; an option no command has is still one line and the error status.
TEST_F(BrelvaneCommand, EveryCommandHasItsOwnHelpAndRefusesUnknownOptionsInOneLine) {
  // help and --version take part as commands too, and each must answer --help even when an unknown
  // option follows -h.
  for (const std::string command : {"render", "params", "snapshot", "help", "--version"}) {
    ASSERT_EQ(Run({command, "--help"}), kExitOk) << command << ": " << err.str();
    const std::string help = out.str();
    EXPECT_EQ(help.rfind("usage: brelvane " + command, 0), 0u) << help;
    EXPECT_EQ(Run({"help", command}), kExitOk) << command;
    EXPECT_EQ(out.str(), help) << command;
    EXPECT_EQ(Run({command, "-h", "--no-such"}), kExitOk) << command;
    EXPECT_EQ(Run({command, "--no-such"}), kExitError) << command;
    EXPECT_EQ(err.str(), "brelvane: unknown option '--no-such'\n") << command;
  }
  EXPECT_NE(UsageText().find("brelvane snapshot OUT.png"), std::string::npos);
  // The usage text must name the snapshot command and the supported sample-rate range.
  EXPECT_NE(UsageText().find("8 kHz to 768 kHz"), std::string::npos);
  EXPECT_EQ(Run({"--version"}), kExitOk);
  // The version line starts with the release's version string and then an opening parenthesis.
  EXPECT_EQ(out.str().rfind(std::string("brelvane ") + release::kVersion + " (", 0), 0u) << out.str();
  EXPECT_EQ(Run({"help", "mix"}), kExitError);
  EXPECT_EQ(err.str(), "brelvane: no command 'mix' to help with; try 'brelvane help'\n");
}

}  // namespace
}  // namespace brel::cmd
