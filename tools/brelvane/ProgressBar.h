#pragma once
// A one-line progress bar for long renders: it appears only on a terminal and only once the
// render has run for a second, redraws at most ten times a second, and erases itself at the end.
#include <cstdint>
#include <ostream>
#include <string>

namespace brel::cmd {

// Where a render tells how far it got: the bar of its one file, or its share of a batch's bar.
class ProgressSink {
public:
  virtual ~ProgressSink() = default;
  virtual void Update(std::uint64_t done, std::uint64_t total, double nowSeconds) = 0;
  virtual void Finish() = 0;
};

class ProgressBar final : public ProgressSink {
public:
  ProgressBar(std::ostream& out, bool terminal, double startSeconds);

  void Update(std::uint64_t done, std::uint64_t total, double nowSeconds) override;
  void Finish() override;
  bool Visible() const { return mVisible; }

private:
  std::ostream& mOut;
  bool mTerminal;
  double mStart;
  double mLastDraw = -1.0;
  bool mVisible = false;
};

// "[#########...........]  45%  2 s left", `width` characters between the brackets.
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds, int width);

}  // namespace brel::cmd
