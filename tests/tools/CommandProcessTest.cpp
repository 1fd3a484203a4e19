// The built brelvane program run as a user runs it (BREL_TEST_COMMAND), against the real module
// (BREL_TEST_PLUGIN): what it refuses, what it leaves behind, and where its output lies in time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/VocalChain.h"
#include "tests/tools/TestFiles.h"
#include "tools/brelvane/LevelMeter.h"

namespace brel::cmd {
namespace {

using test::AudioData;

// status stays -1 when waitpid does not return the child. out and err hold the whole of the
// captured streams.
struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts newline characters, so a one-line message ending in '\n' counts as 1, and empty output
// counts as 0.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class CommandProcess : public ::testing::Test {
protected:
  // The folder whose contents the tests check with Entries.
  test::TempDir mDir;
  // The logs live here so that they never show up among mDir's entries.
  test::TempDir mLogs;  // the program's standard streams, outside the folder under test

  // The tree's VST2 module, unless the command takes no plug-in or the case names its own.
  pid_t Start(std::vector<std::string> args) {
    // snapshot takes no plug-in, so it is started without one.
    if (args[0] != "snapshot" && std::find(args.begin(), args.end(), "--plugin") == args.end())
      args.insert(args.end(), {"--plugin", BREL_TEST_PLUGIN});
    // The program path becomes argv[0], which is also the path execv runs.
    args.insert(args.begin(), BREL_TEST_COMMAND);
    std::vector<char*> argv;
    // The pointers point into args, which lives until this call returns and so stays valid in the
    // child up to execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = mLogs.File("out"), err = mLogs.File("err");
    pid_t pid = ::fork();
    if (pid == 0) {
      // Statuses 99 (redirect failed) and 98 (exec failed) are distinct from the 0, 2 and 130 the
      // cases expect from the program.
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(99);
      ::execv(argv[0], argv.data());
      ::_exit(98);
    }
    return pid;
  }

  Outcome Finish(pid_t pid) {
    Outcome o;
    int status = 0;
    // A program killed by a signal maps to 128 plus the signal number. A program that handles a
    // signal and exits itself reports its own status.
    if (::waitpid(pid, &status, 0) == pid)
      o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Every Start truncates the same two log files, so only one program can be under test at a
    // time, and logs are read only after it has ended.
    o.out = Slurp(mLogs.File("out"));
    o.err = Slurp(mLogs.File("err"));
    return o;
  }

  Outcome Run(std::vector<std::string> args) { return Finish(Start(std::move(args))); }

  Outcome Render(const std::string& in, const std::string& out, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"render", mDir.File(in), mDir.File(out)};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
};

// A 16-bit stereo WAV header declaring `frames` at `rate`, followed by `heldFrames` of silence.
std::vector<std::uint8_t> WavBytes(std::uint32_t rate, std::uint32_t frames, std::uint32_t heldFrames) {
  std::vector<std::uint8_t> b;
  // Appends the n low bytes of v, least significant first.
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  put(36 + frames * 4, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(rate, 4);
  put(rate * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(frames * 4, 4);
  b.resize(b.size() + heldFrames * 4, 0);
  return b;
}

// Mono AIFF whose COMM chunk gives the sample rate 0 (an all-zero 80-bit number).
std::vector<std::uint8_t> AiffAtRateZero() {
  std::vector<std::uint8_t> b = {'F', 'O', 'R', 'M', 0, 0,  0, 46, 'A', 'I', 'F', 'F', 'C', 'O',
                                 'M', 'M', 0,   0,   0, 18, 0, 1,  0,   0,   0,   100, 0,   16};
  // These ten zero bytes are the zero sample rate.
  b.resize(b.size() + 10, 0);
  const std::uint8_t ssnd[] = {'S', 'S', 'N', 'D', 0, 0, 0, 208, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), ssnd, ssnd + sizeof ssnd);
  // The sound data is all zeros.
  b.resize(b.size() + 200, 0);
  return b;
}

// In each case the output or the state file resolves to a file that already exists: the input
// itself, or old.wav reached through "..", "." or a symlink.
TEST_F(CommandProcess, NeverReadsAndWritesOneFileUnderTwoNames) {
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 500, 0.3, 220));
  test::WriteText(mDir.File("old.wav"), "keep me");
  ::mkdir(mDir.File("d").c_str(), 0755);
  ASSERT_EQ(::symlink("in.wav", mDir.File("link.wav").c_str()), 0);
  const std::vector<std::uint8_t> input = test::ReadBytes(mDir.File("in.wav"));
  const std::vector<std::vector<std::string>> cases = {
      {"in.wav", "out.wav", "--save-state", mDir.File("in.wav")},
      {"in.wav", "old.wav", "--save-state", mDir.File("d/../old.wav")},
      {"in.wav", "old.wav", "--save-state", mDir.File("./old.wav")},
      {"in.wav", "link.wav"},
      {"in.wav", "d/../in.wav"},
  };
  for (const auto& c : cases) {
    // The first two entries are the input and the output inside mDir, and the rest are extra
    // options.
    Outcome o = Render(c[0], c[1], std::vector<std::string>(c.begin() + 2, c.end()));
    EXPECT_EQ(o.status, 2) << c[1];
    EXPECT_NE(o.err.find("is the same file as the"), std::string::npos) << o.err;
    EXPECT_EQ(Lines(o.err), 1) << o.err;
    // The input and old.wav must keep their bytes, and no new entry may appear, not even a
    // temporary.
    EXPECT_EQ(test::ReadBytes(mDir.File("in.wav")), input);
    EXPECT_EQ(Slurp(mDir.File("old.wav")), "keep me");
    EXPECT_EQ(mDir.Entries(), (std::vector<std::string>{"d", "in.wav", "link.wav", "old.wav"}));
  }
}

TEST_F(CommandProcess, TakesOnlyStatesThePluginWrote) {
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 2000, 0.3, 220));
  ASSERT_EQ(Render("in.wav", "a.wav", {"--param", "Bass=3", "--save-state", mDir.File("s.state")}).status, 0);
  std::vector<std::uint8_t> state = test::ReadBytes(mDir.File("s.state"));
  // The state that the plug-in writes is 96 bytes.
  ASSERT_EQ(state.size(), 96u);
  // Dropping the first 8 bytes leaves only the values, which the plug-in reads without the header.
  test::WriteBytes(mDir.File("values.state"), std::vector<std::uint8_t>(state.begin() + 8, state.end()));
  std::vector<std::uint8_t> noise(96);
  // Deterministic bytes that do not form a state.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
  test::WriteBytes(mDir.File("noise.state"), noise);
  std::vector<std::uint8_t> cut(state.begin(), state.end() - 1);
  test::WriteBytes(mDir.File("cut.state"), cut);
  // Zero bytes, one byte over 1 MiB.
  test::WriteBytes(mDir.File("huge.state"), std::vector<std::uint8_t>((1 << 20) + 1, 0));
  // A FIFO and a directory in place of a state file. /dev/zero is tried below as a device that is
  // not a regular file.
  ASSERT_EQ(::mkfifo(mDir.File("fifo").c_str(), 0644), 0);
  ::mkdir(mDir.File("dir").c_str(), 0755);

  const std::vector<std::pair<std::string, std::string>> refused = {
      {mDir.File("dir"), "it is a directory"},
      {"/dev/zero", "not a regular file"},
      {mDir.File("fifo"), "not a regular file"},
      {mDir.File("huge.state"), "too large to be a state"},
      {mDir.File("in.wav"), "no program chunk header"},
      {mDir.File("noise.state"), "no program chunk header"},
      {mDir.File("cut.state"), "with its header of 95 bytes"},
  };
  for (const auto& [path, why] : refused) {
    Outcome o = Render("in.wav", "out.wav", {"--load-state", path});
    EXPECT_EQ(o.status, 2) << path << ": " << o.err;
    EXPECT_NE(o.err.find(why), std::string::npos) << o.err;
    EXPECT_EQ(Lines(o.err), 1) << o.err;
  }
  // The values alone, without the header, are a state the plug-in reads too.
  ASSERT_EQ(Render("in.wav", "b.wav", {"--load-state", mDir.File("values.state")}).status, 0);
  // Same samples as a.wav, which was rendered with Bass=3, so the values alone restore that
  // setting.
  EXPECT_EQ(test::ReadAudio(mDir.File("b.wav")).samples, test::ReadAudio(mDir.File("a.wav")).samples);
  // The refusals left no out.wav behind.
  EXPECT_EQ(mDir.Entries(),
            (std::vector<std::string>{"a.wav", "b.wav", "cut.state", "dir", "fifo", "huge.state", "in.wav",
                                      "noise.state", "s.state", "values.state"}));
}

// A device or a FIFO given as an output is written in place and stays what it is: nothing is renamed
// over it, a full device is a one-line failure, and a FIFO that nobody reads holds nothing up.
TEST_F(CommandProcess, WritesDevicesAndFifosInPlaceAndNeverReplacesThem) {
  // mknod needs root, so the case is skipped for other users.
  if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 500, 0.3, 220));
  ASSERT_EQ(::mknod(mDir.File("null.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(mDir.File("full.wav").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  ASSERT_EQ(::mknod(mDir.File("loop.wav").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
  ASSERT_EQ(::mkfifo(mDir.File("fifo.wav").c_str(), 0644), 0);
  struct Case {
    std::string kind, node;
    // With a reader holding the FIFO open, the program's open for writing does not fail for lack
    // of a reader.
    bool reader;       // the FIFO is held open for reading (a state fits in its buffer)
    std::string says;  // empty: the command succeeds
  };
  const Case cases[] = {
      {"audio", "null.wav", false, ""},
      {"audio", "full.wav", false, "No space left on device"},
      {"audio", "fifo.wav", false, "it is a FIFO with no reader"},
      {"audio", "fifo.wav", true, "an audio file needs an output it can seek in"},
      {"state", "null.wav", false, ""},
      {"state", "full.wav", false, "No space left on device"},
      {"state", "fifo.wav", true, ""},
      {"snapshot", "null.wav", false, ""},
      {"snapshot", "full.wav", false, "No space left on device"},
      {"snapshot", "fifo.wav", false, "it is a FIFO with no reader"},
      {"state", "loop.wav", false, "it is a block device"},
  };
  for (const Case& c : cases) {
    const std::string node = mDir.File(c.node), what = c.kind + " into " + c.node;
    struct stat before {
    }, after{};
    ASSERT_EQ(::lstat(node.c_str(), &before), 0);
    // O_NONBLOCK lets the open for reading return while there is still no writer.
    const int reader = c.reader ? ::open(node.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    Outcome o = c.kind == "audio"   ? Render("in.wav", c.node)
                : c.kind == "state" ? Render("in.wav", "out.wav", {"--save-state", node})
                                    : Run({"snapshot", node});
    EXPECT_EQ(o.status, c.says.empty() ? 0 : 2) << what << ": " << o.err;
    if (!c.says.empty()) {
      EXPECT_EQ(Lines(o.err), 1) << o.err;
      EXPECT_NE(o.err.find("cannot write '" + node + "': "), std::string::npos) << o.err;
      EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    if (reader >= 0) {
      char got[200];
      // 96 bytes is one whole state. A failed case leaves nothing to read, so read returns 0.
      EXPECT_EQ(::read(reader, got, sizeof got), c.says.empty() ? 96 : 0) << what;
      ::close(reader);
    }
    ASSERT_EQ(::lstat(node.c_str(), &after), 0);
    // The same file type and device numbers show that the node was written in place rather than
    // replaced by a rename.
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << what;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << what;
    ::unlink(mDir.File("out.wav").c_str());
    EXPECT_EQ(mDir.Entries(),
              (std::vector<std::string>{"fifo.wav", "full.wav", "in.wav", "loop.wav", "null.wav"}))
        << what;
  }
}

// An interrupted copy leaves a module whose segments the file does not hold; the loader would map
// them anyway and the first touch would end the command with a bus error.
TEST_F(CommandProcess, RefusesAModuleCutShortAndTakesABundleTypedWithSlashes) {
  namespace fs = std::filesystem;
  // Both the bare module and the one inside a bundle copy are cut to 100000 bytes. The bundle's
  // module is renamed to Cut.so so that its name matches the bundle.
  fs::copy_file(BREL_TEST_PLUGIN, mDir.File("cut.so"));
  fs::copy(BREL_TEST_BUNDLE, mDir.File("Cut.vst3"), fs::copy_options::recursive);
  const std::string cutBundleModule = mDir.File("Cut.vst3/Contents/x86_64-linux/Cut.so");
  fs::rename(mDir.File("Cut.vst3/Contents/x86_64-linux/Brelvane.so"), cutBundleModule);
  for (const std::string& module : {mDir.File("cut.so"), cutBundleModule})
    ASSERT_EQ(::truncate(module.c_str(), 100000), 0);
  test::WriteText(mDir.File("text.so"), "not a module\n");
  // Trailing slashes and a relative "./" path still name the bundle. Only the cut and non-ELF
  // files are refused.
  const std::pair<std::string, std::string> cases[] = {
      {mDir.File("cut.so"), "the file is cut short: its segments end at "},
      {mDir.File("Cut.vst3"), "its module file '" + cutBundleModule + "' is cut short: its segments end at "},
      {mDir.File("Cut.vst3//"), "its module file '" + cutBundleModule + "' is cut short"},
      {mDir.File("text.so"), "the file is not a shared library: it has no ELF header"},
      {std::string(BREL_TEST_BUNDLE) + "/", ""},
      {"./" + fs::relative(BREL_TEST_BUNDLE).string() + "//", ""},
  };
  for (const auto& [plugin, says] : cases) {
    Outcome o = Run({"params", "--plugin", plugin});
    EXPECT_EQ(o.status, says.empty() ? 0 : 2) << plugin << ": " << o.err;
    EXPECT_EQ(Lines(o.err), says.empty() ? 0 : 1) << o.err;
    EXPECT_NE(o.err.find(says), std::string::npos) << o.err;
    if (says.empty()) {
      // A module that loads correctly lists 11 parameters.
      EXPECT_NE(o.out.find("11 parameters"), std::string::npos) << plugin;
    }
    if (plugin.find("cut") != std::string::npos) {
      // For paths containing "cut", the message also gives the file's real size after the end of
      // its segments.
      EXPECT_NE(o.err.find(" bytes but the file holds 100000\n"), std::string::npos) << o.err;
    }
  }
}

// Whatever goes wrong, and whatever text a library hands up, the user reads one line.
TEST_F(CommandProcess, EveryErrorIsOneLine) {
  namespace fs = std::filesystem;
  // A program is a whole ELF object of this machine, which the VST3 loader refuses in two lines.
  fs::create_directories(mDir.File("Pie.vst3/Contents/x86_64-linux"));
  // Copies the command's own executable into the bundle as its module, so the loader meets a
  // program where it expects a library.
  fs::copy_file(BREL_TEST_COMMAND, mDir.File("Pie.vst3/Contents/x86_64-linux/Pie.so"));
  const std::vector<std::string> cases[] = {
      {"snapshot"},
      {"snapshot", mDir.File("a.png"), "--meters", "nan,1"},
      {"snapshot", mDir.File("a.png"), "--param", "Bass"},
      {"snapshot", mDir.File("a.png"), mDir.File("b.png")},
      {"snapshot", mDir.File("a.png"), "--colour"},
      {"params", "--plugin", mDir.File("Pie.vst3")},
  };
  for (const auto& args : cases) {
    Outcome o = Run(args);
    // The last argument identifies the case in the failure message.
    EXPECT_EQ(o.status, 2) << args.back() << ": " << o.err;
    EXPECT_EQ(Lines(o.err), 1) << o.err;
    EXPECT_EQ(o.err.rfind("brelvane: ", 0), 0u) << o.err;
  }
  // Only the bundle remains, so no snapshot was written.
  EXPECT_EQ(mDir.Entries(), std::vector<std::string>{"Pie.vst3"});
}

// One resolver for every command: snapshot takes exactly the values render takes, and refuses the
// others in the same words.
TEST_F(CommandProcess, SnapshotAndRenderTakeTheSameValues) {
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 200, 0.3, 220));
  // Values paired with whether they are accepted. A unit after the number ("-3 dB"), a lowercase
  // mode letter, a lowercase name and a parameter index ("8=D") are accepted. Non-finite or
  // out-of-range numbers, a fractional Mode and unknown names are refused.
  const std::pair<const char*, bool> values[] = {
      {"Bass=1e308", false}, {"Bass=inf", false}, {"Bass=-inf", false},   {"Mode=9", false},
      {"Mode=2.5", false},   {"Nope=1", false},   {"Bass=-3 dB", true},   {"Mode=b", true},
      {"power=0", true},     {"8=D", true},       {"Pres Comp=25", true}, {"LowCut=20", true},
  };
  for (const auto& [value, taken] : values) {
    Outcome render = Render("in.wav", "out.wav", {"--param", value});
    Outcome snapshot = Run({"snapshot", mDir.File("out.png"), "--param", value});
    EXPECT_EQ(render.status, taken ? 0 : 2) << value << ": " << render.err;
    EXPECT_EQ(snapshot.status, render.status) << value << ": " << snapshot.err;
    // Both commands must print the same error text, word for word.
    EXPECT_EQ(snapshot.err, render.err) << value;
  }
}

TEST_F(CommandProcess, RefusesImpossibleRatesAndSaysWhenAFileIsCutOff) {
  // Rates just outside 8000 to 768000 Hz and far outside it. The refusal names the rate the header
  // declares.
  for (std::uint32_t rate : {1u, 7999u, 768001u, 1000000000u}) {
    test::WriteBytes(mDir.File("rate.wav"), WavBytes(rate, 100, 100));
    Outcome o = Render("rate.wav", "out.wav");
    EXPECT_EQ(o.status, 2) << rate;
    EXPECT_NE(o.err.find("sample rate is " + std::to_string(rate) + " Hz"), std::string::npos) << o.err;
  }
  test::WriteBytes(mDir.File("zero.aiff"), AiffAtRateZero());
  Outcome zero = Render("zero.aiff", "out.wav");
  EXPECT_EQ(zero.status, 2) << zero.err;
  EXPECT_NE(zero.err.find("only rates from 8000 to 768000 Hz"), std::string::npos) << zero.err;
  // The refusals left no output file.
  EXPECT_EQ(mDir.Entries(), (std::vector<std::string>{"rate.wav", "zero.aiff"}));

  // The header declares 1000 frames, but the file holds 500.
  test::WriteBytes(mDir.File("cut.wav"), WavBytes(8000, 1000, 500));
  Outcome cut = Render("cut.wav", "out.wav");
  // A short file still renders, with a warning, and the output has only the frames that were
  // there.
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.err.find("'" + mDir.File("cut.wav") + "' holds 500 frames but its header declares 1000"),
            std::string::npos)
      << cut.err;
  EXPECT_EQ(test::ReadAudio(mDir.File("out.wav")).Frames(), 500);
  test::WriteBytes(mDir.File("whole.wav"), WavBytes(768000, 1000, 1000));
  Outcome whole = Render("whole.wav", "out.wav");
  EXPECT_EQ(whole.status, 0) << whole.err;
  // A complete file at the top allowed rate renders without printing anything to stderr.
  EXPECT_EQ(whole.err, "");
}

TEST_F(CommandProcess, HangUpAndQuitStopARenderLikeCtrlC) {
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 4800, 0.3, 220));
  for (int sig : {SIGHUP, SIGQUIT, SIGINT}) {
    // Ten minutes of warm-up keep the render busy until the signal comes.
    pid_t pid = Start({"render", mDir.File("in.wav"), mDir.File("out.wav"), "--preroll", "600"});
    // Waits up to 2000 × 10 ms = 20 s for the temporary output to appear beside the input.
    for (int i = 0; i < 2000 && mDir.Entries().size() < 2; ++i) ::usleep(10000);
    ASSERT_EQ(mDir.Entries().size(), 2u) << "the render's temporary output";
    ::kill(pid, sig);
    Outcome o = Finish(pid);
    // All three signals give 130, so the program ends itself on each of them rather than being
    // killed.
    EXPECT_EQ(o.status, 130) << sig << ": " << o.err;
    EXPECT_EQ(o.err, "brelvane: interrupted\n");
    // The temporary output is removed, and no output is left.
    EXPECT_EQ(mDir.Entries(), std::vector<std::string>{"in.wav"});
  }
}

TEST_F(CommandProcess, WritesWhereAnOutputLinkPoints) {
  test::WriteAudio(mDir.File("in.wav"),
                   test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 300, 0.3, 220));
  ::mkdir(mDir.File("takes").c_str(), 0755);
  // out.wav points to takes/real.wav, and takes/chain.wav points back to out.wav, so both names
  // end at real.wav.
  ASSERT_EQ(::symlink("takes/real.wav", mDir.File("out.wav").c_str()), 0);
  ASSERT_EQ(::symlink("../out.wav", mDir.File("takes/chain.wav").c_str()), 0);
  for (const char* name : {"out.wav", "takes/chain.wav"}) {
    ASSERT_EQ(Render("in.wav", name).status, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(mDir.File("out.wav").c_str(), &st), 0);
    // out.wav is still a link after the render, so the link was followed and not replaced.
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    EXPECT_EQ(test::ReadAudio(mDir.File("takes/real.wav")).Frames(), 300);
    EXPECT_EQ(mDir.Entries(), (std::vector<std::string>{"in.wav", "out.wav", "takes"}));
  }
}

// The warm-up is the plug-in running on silence: a default render equals the chain fed one second
// of silence before the take, and --preroll 0 the chain started on the take itself.
TEST_F(CommandProcess, ARenderMeetsAPluginThatWasAlreadyPlaying) {
  // 48000 Hz and 6000 frames, in a double-format file, so the output can be compared sample for
  // sample.
  const int rate = 48000, frames = 6000;
  AudioData in = test::Sine(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, rate, frames, 0.5, 300.0);
  test::WriteAudio(mDir.File("in.wav"), in);
  ASSERT_EQ(Render("in.wav", "warm.wav", {"--param", "Mode=B"}).status, 0);
  ASSERT_EQ(Render("in.wav", "cold.wav", {"--param", "Mode=B", "--preroll", "0"}).status, 0);
  ASSERT_EQ(Render("in.wav", "short.wav", {"--param", "Mode=B", "--preroll", "0.25"}).status, 0);
  // The values the reference chain is set to, in parameter-index order, before it processes.
  const double defaults[] = {12.5, 100, 53.5, 0, 0, 0, 0, 1, 2, 1, 0};
  // The three prerolls are 1 s (the default), none, and 0.25 s (12000 frames).
  for (int preroll : {rate, 0, rate / 4}) {
    VocalChain chain;
    chain.SetSampleRate(rate);
    for (int i = 0; i < VocalChain::kNumParams; ++i) chain.OnParamChanged(i, defaults[i]);
    std::vector<double> l(frames + preroll, 0.0), r(frames + preroll, 0.0), ol(l.size()), orr(l.size());
    // The take begins after the preroll of zeros, and both channels take the input's first
    // channel.
    for (int f = 0; f < frames; ++f) l[preroll + f] = r[preroll + f] = in.samples[2 * f];
    const double* ins[] = {l.data(), r.data()};
    double* outs[] = {ol.data(), orr.data()};
    // Power is 1.0 and the rate is passed as an int, as the plug-in's ProcessDouble passes it.
    chain.Process(ins, outs, frames + preroll, 1.0, rate);
    AudioData got = test::ReadAudio(mDir.File(preroll == rate ? "warm.wav"
                                              : preroll       ? "short.wav"
                                                              : "cold.wav"));
    ASSERT_EQ(got.Frames(), frames);
    for (int f = 0; f < frames; ++f) {
      // Exact equality against the chain's output shifted past the preroll.
      ASSERT_EQ(got.samples[2 * f], ol[preroll + f]) << preroll << " " << f;
      ASSERT_EQ(got.samples[2 * f + 1], orr[preroll + f]) << preroll << " " << f;
    }
  }
}

// Scans the first channel only. Ties keep the earliest frame because the comparison is strict.
int PeakFrame(const AudioData& a) {
  int best = 0;
  for (int f = 0; f < a.Frames(); ++f)
    if (std::fabs(a.samples[f * a.channels]) > std::fabs(a.samples[best * a.channels])) best = f;
  return best;
}

TEST_F(CommandProcess, AlignedRendersPutAnImpulseBackWhereItWas) {
  // A single 0.1 impulse at frame 3000 of 8000, on both channels.
  const int at = 3000;
  for (int rate : {44100, 48000, 96000, 22050}) {
    AudioData in;
    in.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
    in.channels = 2;
    in.sampleRate = rate;
    in.samples.assign(2 * 8000, 0.0);
    in.samples[2 * at] = in.samples[2 * at + 1] = 0.1;
    test::WriteAudio(mDir.File("in.wav"), in);
    for (const char* mode : {"A", "B", "C", "D"}) {
      Outcome late = Render("in.wav", "late.wav", {"--param", std::string("Mode=") + mode});
      Outcome aligned = Render("in.wav", "aligned.wav", {"--param", std::string("Mode=") + mode, "--align"});
      ASSERT_EQ(late.status, 0) << late.err;
      ASSERT_EQ(aligned.status, 0) << aligned.err;
      // Modes A to D map to 1 to 4.
      const int delay = VocalChain::ProcessedDelay(*mode - 'A' + 1, rate);
      AudioData a = test::ReadAudio(mDir.File("aligned.wav")), l = test::ReadAudio(mDir.File("late.wav"));
      ASSERT_EQ(a.Frames(), 8000);
      EXPECT_EQ(PeakFrame(a), at) << rate << " Hz, mode " << mode;
      EXPECT_EQ(PeakFrame(l), at + delay) << rate << " Hz, mode " << mode;
      // Aligned output is the late output moved earlier by the delay, compared over the frames
      // where both exist.
      for (int f = 0; f + delay < 8000; ++f)
        ASSERT_EQ(a.samples[2 * f], l.samples[2 * (f + delay)]) << "the same signal, only earlier";
      char line[128];
      // For example, mode A at 44100 Hz gives 130 samples, which prints as "(2.95 ms)".
      std::snprintf(line, sizeof line, "delay         %d samples (%.2f ms), ", delay, 1000.0 * delay / rate);
      EXPECT_NE(late.out.find(line), std::string::npos) << late.out;
      // When the delay is 0, the aligned render says there is nothing to compensate.
      EXPECT_NE(aligned.out.find(std::string(line) + (delay ? "compensated" : "nothing")), std::string::npos)
          << aligned.out;
    }
  }
  EXPECT_EQ(VocalChain::ProcessedDelay(1, 44100), 130);
  EXPECT_EQ(VocalChain::ProcessedDelay(4, 44100), 0);

  // What the input meets decides: mode D set at its first frame, or "Power" off (the output is then
  // the input itself, which no shift may move).
  Outcome d = Render("in.wav", "d.wav", {"--param", "Mode=B", "--at", "0:Mode=D", "--align"});
  EXPECT_EQ(PeakFrame(test::ReadAudio(mDir.File("d.wav"))), at) << d.err;
  EXPECT_NE(d.out.find("delay         0 samples (0.00 ms), nothing to compensate"), std::string::npos)
      << d.out;
  // With Power off, the aligned output equals the input.
  Outcome off = Render("in.wav", "off.wav", {"--param", "Power=off", "--align"});
  EXPECT_EQ(test::ReadAudio(mDir.File("off.wav")).samples, test::ReadAudio(mDir.File("in.wav")).samples)
      << off.err;
  EXPECT_NE(off.out.find("delay         0 samples (0.00 ms), none: \"Power\" is off"), std::string::npos)
      << off.out;
}

// Every file of a batch is its one-file render, whatever the jobs; Ctrl-C stops them all and leaves
// no job's temporary behind.
TEST_F(CommandProcess, ABatchRendersEachFileAsAloneWhateverTheJobsAndStopsAsOne) {
  // one and two receive the batches run with one and with two jobs. stopped receives the
  // interrupted batch.
  test::TempDir one, two, stopped;
  // The four inputs differ in container, sample format, channel count and rate.
  const std::vector<std::pair<std::string, AudioData>> inputs = {
      {"a.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 9000, 0.5, 220)},
      {"b.aiff", test::Sine(SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 1, 44100, 7000, 0.7, 330)},
      {"c.flac", test::Sine(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 96000, 12000, 0.9, 110)},
      {"d.wav", test::Sine(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 22050, 5000, 0.3, 550)},
  };
  std::vector<std::string> batch = {"render"};
  for (const auto& [name, audio] : inputs) {
    test::WriteAudio(mDir.File(name), audio);
    batch.push_back(mDir.File(name));
  }
  batch.insert(batch.end(), {"--param", "Mode=C", "--param", "Crispy=4", "--jobs"});
  // jobs is the value for the --jobs that ends batch. Returns the pid so that a case can signal
  // the program before Finish.
  const auto run = [&](const test::TempDir& folder, const char* jobs, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = batch;
    args.insert(args.end(), {jobs, "-o", folder.Path()});
    args.insert(args.end(), extra.begin(), extra.end());
    return Start(args);
  };
  ASSERT_EQ(Finish(run(one, "1")).status, 0);
  Outcome o = Finish(run(two, "2"));
  ASSERT_EQ(o.status, 0) << o.err;
  // The two-job batch prints five lines to stdout.
  EXPECT_EQ(Lines(o.out), 5) << o.out;
  for (const auto& [name, audio] : inputs) {
    ASSERT_EQ(Render(name, "alone-" + name, {"--param", "Mode=C", "--param", "Crispy=4"}).status, 0);
    // Float files carry the time they were written in their PEAK chunk, so the samples are compared.
    const AudioData alone = test::ReadAudio(mDir.File("alone-" + name));
    for (const test::TempDir* folder : {&one, &two}) {
      const AudioData got = test::ReadAudio(folder->File(name));
      // Each batch output must match a one-file render of the same input in format and samples,
      // whatever the number of jobs.
      EXPECT_EQ(got.format, alone.format) << name;
      EXPECT_EQ(got.samples, alone.samples) << name;
    }
  }
  pid_t pid = run(stopped, "2", {"--preroll", "600"});
  // Waits up to 20 s for two temporaries at once, which shows the two jobs running together.
  for (int i = 0; i < 2000 && stopped.Entries().size() < 2; ++i) ::usleep(10000);
  ASSERT_EQ(stopped.Entries().size(), 2u) << "two jobs' temporary outputs";
  ::kill(pid, SIGINT);
  o = Finish(pid);
  EXPECT_EQ(o.status, 130) << o.err;
  EXPECT_EQ(o.err, "brelvane: interrupted\n");
  // After Ctrl-C, neither job's temporary is left behind.
  EXPECT_TRUE(stopped.Entries().empty());
}

// Syllables of a voice-like tone (harmonics of a wandering pitch, swelling and fading), with pauses.
AudioData SpeechLike(double seconds) {
  AudioData a;
  a.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  a.channels = 2;
  a.sampleRate = 48000;
  const double pi = std::acos(-1.0);
  double phase = 0.0;
  // Six seconds at 48000 Hz gives 288000 frames.
  for (int f = 0; f < seconds * a.sampleRate; ++f) {
    // Each syllable lasts 0.3 s and follows a sine-squared swell. The last 0.4 s of every 2 s is
    // silent.
    const double t = f / 48000.0, syllable = std::fmod(t, 0.3) / 0.3;
    const double envelope = std::fmod(t, 2.0) > 1.6 ? 0.0 : std::pow(std::sin(pi * syllable), 2);
    // The pitch wanders 140 ± 40 Hz at 0.7 Hz. The phase is accumulated so that the changing pitch
    // stays continuous.
    phase += 2.0 * pi * (140.0 + 40.0 * std::sin(2.0 * pi * 0.7 * t)) / a.sampleRate;
    double v = 0.0;
    // Twelve harmonics, harmonic k at amplitude 1/k. The same sample goes to both channels.
    for (int k = 1; k <= 12; ++k) v += std::sin(k * phase) / k;
    a.samples.insert(a.samples.end(), 2, 0.15 * envelope * v);
  }
  return a;
}

TEST_F(CommandProcess, ALoudnessTargetIsDeliveredOrRefusedWithWhatItWouldNeed) {
  test::WriteAudio(mDir.File("in.wav"), SpeechLike(6.0));
  struct Case {
    std::vector<std::string> options;
    double lufs, truePeakAtMost;  // measured in the file, within 0.1 LU; NaN: below the target
    std::string refusal;
  };
  const double below = std::nan("");
  // Success cases must measure within 0.1 LU of the target and keep their true peak no higher than
  // the given bound. A NaN target marks the case whose ceiling keeps it below the target. Refusals
  // give the start of the message.
  const Case cases[] = {
      {{"--target-lufs", "-16"}, -16.0, 20.0, ""},
      {{"--target-lufs", "-16", "--param", "Db Output=-25"}, -16.0, 20.0, ""},
      {{"--target-lufs", "-9", "--true-peak-max", "-6"}, below, -6.0, ""},
      {{"--target-lufs", "-69"}, 0, 0, "reaching -69.00 LUFS needs \"Db Output\" at -"},
      {{"--target-lufs", "-9", "--true-peak-max", "-50"}, 0, 0, "keeping the true peak at -50.00 dBTP needs"},
  };
  for (const Case& c : cases) {
    Outcome o = Render("in.wav", "out.wav", c.options);
    if (!c.refusal.empty()) {
      EXPECT_EQ(o.status, 2) << o.err;
      EXPECT_EQ(o.err.rfind("brelvane: " + c.refusal, 0), 0u) << o.err;
      // A refused target names the Db Output range it would have to leave.
      EXPECT_NE(o.err.find("outside its range (-30.00 to 20.00 dB)"), std::string::npos) << o.err;
      // A refusal writes no output.
      EXPECT_EQ(mDir.Entries(), std::vector<std::string>{"in.wav"});
      continue;
    }
    ASSERT_EQ(o.status, 0) << o.err;
    const AudioData out = test::ReadAudio(mDir.File("out.wav"));
    LevelMeter meter(out.channels, out.sampleRate, true);
    meter.Add(out.samples.data(), static_cast<int>(out.Frames()));
    EXPECT_LE(meter.TruePeakDbtp(), c.truePeakAtMost) << o.out;
    if (std::isnan(c.lufs)) {
      // Held back by the -6 dBTP ceiling, the result stays more than 0.1 LU under -9 LUFS, and a
      // warning says so.
      EXPECT_LT(meter.LoudnessLufs(), -9.1) << o.out;
      EXPECT_NE(o.err.find(" LU below the target of -9.00 LUFS: the true-peak ceiling"), std::string::npos);
    } else {
      EXPECT_NEAR(meter.LoudnessLufs(), c.lufs, 0.1) << o.out;
      // The met target is reported on stdout, together with the Db Output value used.
      EXPECT_NE(o.out.find("target        -16.00 LUFS met with \"Db Output\" at "), std::string::npos)
          << o.out;
    }
    ::unlink(mDir.File("out.wav").c_str());
  }
}

}  // namespace
}  // namespace brel::cmd
