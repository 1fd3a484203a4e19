#include "tools/brelvane/BatchRender.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/brelvane/AudioFileReader.h"
#include "tools/brelvane/FileChecks.h"
#include "tools/brelvane/OutputFormat.h"
#include "tools/brelvane/PluginLocator.h"
#include "tools/brelvane/ProgressBar.h"
#include "tools/brelvane/RenderJob.h"

namespace brel::cmd {
namespace {

struct BatchFile {
  std::string input, output;
  std::string refusal;       // why it is not rendered at all, known before any render starts
  std::uint64_t frames = 0;  // its part of the overall bar
};

// The name up to its last dot, unless the dot starts it (".wav" is a name, not an extension).
std::string::size_type StemLength(const std::string& name) {
  const std::string::size_type dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// What the names alone decide. A rename puts each output in place, so an output that is an input
// (of this file or another) would destroy audio that is still to be read.
std::string OutputRefusal(const CommandLine& cl, const BatchFile& file) {
  int container = 0;
  std::string ignored;
  if (!ContainerForPath(file.output, container, ignored))
    return "its extension names no container the command writes (.wav, .aiff, .flac); choose one with --ext";
  if (!Exists(file.output)) return "";
  for (const std::string& input : cl.inputs)
    if (SameFile(file.output, input))
      return "the output '" + file.output + "' is the same file as the input '" + input + "'";
  if (!cl.loadState.empty() && SameFile(file.output, cl.loadState))
    return "the output '" + file.output + "' is the same file as the --load-state file '" + cl.loadState +
           "'";
  if (!cl.overwrite) return "the output '" + file.output + "' exists already (--overwrite replaces it)";
  return "";
}

bool Plan(const CommandLine& cl, std::vector<BatchFile>& files, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(cl.outputDir, code)) {
    error = "the output folder '" + cl.outputDir + "' " +
            (Exists(cl.outputDir) ? "is not a folder" : "does not exist");
    return false;
  }
  std::map<std::string, std::string> inputOf;
  for (const std::string& input : cl.inputs) {
    BatchFile file;
    file.input = input;
    file.output = BatchOutputPath(input, cl.outputDir, cl.extension);
    const auto [taken, fresh] = inputOf.emplace(file.output, input);
    if (!fresh) {
      error = "'" + taken->second + "' and '" + input + "' would both be rendered to '" + file.output +
              "'; render them into different folders";
      return false;
    }
    file.refusal = OutputRefusal(cl, file);
    files.push_back(file);
  }
  return true;
}

// Loading the module costs more than rendering most takes (it fills caches that all its instances
// share), so one instance is held for the whole batch: the module stays loaded, and each file's own
// instance comes from it. A plug-in that cannot be loaded at all stops the batch before it starts.
bool HoldModule(const CommandLine& cl, const CommandEnv& env, std::unique_ptr<PluginPort>& held,
                std::string& error) {
  std::string path, why;
  if (!LocatePlugin(cl.plugin, env.executableDir, env.homeDir, path, error, cl.api)) return false;
  held = env.loadPlugin ? env.loadPlugin(path, why) : nullptr;
  if (!held) error = "cannot load the plug-in '" + path + "': " + why;
  return held != nullptr;
}

class Batch {
public:
  Batch(const CommandLine& cl, const CommandEnv& env, std::ostream& out, std::ostream& err,
        std::vector<BatchFile> files)
      : mCl(cl),
        mEnv(env),
        mOut(out),
        mErr(err),
        mFiles(std::move(files)),
        mBar(err, env.terminal, Now()),
        mFailed(mFiles.size(), false) {}

  int Run();

private:
  class Share;

  double Now() const { return mEnv.clock ? mEnv.clock() : 0.0; }
  void MeasureFiles();
  void Work();
  void RenderFile(std::size_t index);
  void Report(std::size_t index, const RenderJob* job, const std::string& error);
  void Draw(double now);
  std::string Closing() const;

  const CommandLine& mCl;
  const CommandEnv& mEnv;
  std::ostream& mOut;
  std::ostream& mErr;
  std::vector<BatchFile> mFiles;
  std::atomic<std::size_t> mNext{0};
  std::atomic<std::uint64_t> mDone{0};
  std::uint64_t mTotal = 0;
  std::atomic<bool> mInterrupted{false};
  std::mutex mReport;  // the two streams, the bar and the tallies below
  ProgressBar mBar;
  std::vector<bool> mFailed;
  std::size_t mRendered = 0;
};

// One file's part of the overall bar: its job's count scaled to the file's frames, never back.
class Batch::Share final : public ProgressSink {
public:
  Share(Batch& batch, std::uint64_t frames) : mBatch(batch), mFrames(frames) {}
  void Update(std::uint64_t done, std::uint64_t total, double now) override {
    if (total > 0) Advance(static_cast<std::uint64_t>(static_cast<double>(mFrames) * done / total));
    mBatch.Draw(now);
  }
  void Finish() override {}
  void Complete() { Advance(mFrames); }

private:
  void Advance(std::uint64_t to) {
    to = std::min(to, mFrames);
    if (to > mShown) mBatch.mDone += to - mShown;
    mShown = std::max(mShown, to);
  }

  Batch& mBatch;
  const std::uint64_t mFrames;
  std::uint64_t mShown = 0;
};

// The bar needs every file's length up front; off a terminal nothing is drawn, so nothing is opened.
void Batch::MeasureFiles() {
  if (!mEnv.terminal) return;
  for (BatchFile& file : mFiles) {
    AudioFileReader reader;
    std::string ignored;
    if (file.refusal.empty() && reader.Open(file.input, ignored) && reader.Frames() > 0)
      file.frames = static_cast<std::uint64_t>(reader.Frames());
    mTotal += file.frames;
  }
}

int Batch::Run() {
  MeasureFiles();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t jobs = std::min<std::size_t>(mCl.jobs ? *mCl.jobs : cores, mFiles.size());
  std::vector<std::thread> workers;
  for (std::size_t i = 0; jobs > 1 && i < jobs; ++i) {
    try {
      workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the jobs already started share the files
    }
  }
  if (workers.empty()) Work();
  for (std::thread& worker : workers) worker.join();
  mBar.Finish();
  mOut << Closing() << '\n';
  if (mInterrupted) {
    ReportError(mErr, "interrupted");
    return kExitInterrupted;
  }
  return mRendered == mFiles.size() ? kExitOk : kExitSomeFailed;
}

void Batch::Work() {
  for (std::size_t index = mNext++; index < mFiles.size(); index = mNext++) {
    if (mEnv.interrupted && mEnv.interrupted()) {
      mInterrupted = true;
      return;
    }
    RenderFile(index);
  }
}

void Batch::RenderFile(std::size_t index) {
  const BatchFile& file = mFiles[index];
  if (!file.refusal.empty()) return Report(index, nullptr, file.refusal);
  CommandLine one = mCl;
  one.input = file.input;
  one.output = file.output;
  RenderJob job(one, mEnv);
  Share share(*this, file.frames);
  std::string error;
  // A job's failure is its file's alone; a thread that let it escape would end the process.
  try {
    if (!job.Execute(share)) error = job.Error();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unexpected failure";
  }
  share.Complete();
  if (job.Interrupted()) {
    mInterrupted = true;
    return;
  }
  Report(index, &job, error);
}

// The bar is erased for each line and drawn again by the next update.
void Batch::Report(std::size_t index, const RenderJob* job, const std::string& error) {
  const BatchFile& file = mFiles[index];
  std::lock_guard<std::mutex> hold(mReport);
  mBar.Finish();
  if (!error.empty() || !job) {
    mFailed[index] = true;
    ReportError(mErr, "cannot render '" + file.input + "': " + error);
    return;
  }
  ++mRendered;
  for (const std::string& warning : job->Warnings()) mErr << "brelvane: warning: " << warning << '\n';
  mOut << FileLine(file.input, file.output, job->Summary()) << std::endl;
}

// A job never waits for the bar: when another thread is drawing or reporting, this update is skipped.
void Batch::Draw(double now) {
  std::unique_lock<std::mutex> hold(mReport, std::try_to_lock);
  if (hold.owns_lock()) mBar.Update(mDone, mTotal, now);
}

std::string Batch::Closing() const {
  std::string line = "rendered " + std::to_string(mRendered) + " of " + std::to_string(mFiles.size()) +
                     " files into '" + mCl.outputDir + "'";
  if (mInterrupted) return line + " before the interrupt";
  std::string failed;
  for (std::size_t i = 0; i < mFiles.size(); ++i)
    if (mFailed[i]) failed += (failed.empty() ? "; failed: '" : "', '") + mFiles[i].input;
  return failed.empty() ? line : line + failed + "'";
}

}  // namespace

std::string BatchOutputPath(const std::string& input, const std::string& outputDir,
                            const std::string& extension) {
  const std::string name = BaseNameOf(input);
  const std::string::size_type stem = StemLength(name);
  const std::string ext = extension.empty() ? name.substr(stem) : "." + extension;
  return (outputDir.back() == '/' ? outputDir : outputDir + "/") + name.substr(0, stem) + ext;
}

int RunBatch(const CommandLine& commandLine, const CommandEnv& env, std::ostream& out, std::ostream& err) {
  std::vector<BatchFile> files;
  std::unique_ptr<PluginPort> held;
  std::string error;
  if (!Plan(commandLine, files, error) || !HoldModule(commandLine, env, held, error))
    return ReportError(err, error);
  return Batch(commandLine, env, out, err, std::move(files)).Run();
}

}  // namespace brel::cmd
