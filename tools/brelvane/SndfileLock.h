#pragma once
// libsndfile keeps the error of a failed open in one variable for the whole process, so a batch's
// jobs open their files, and read why an open failed, one at a time.
#include <mutex>

namespace brel::cmd {

inline std::mutex& SndfileOpenLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace brel::cmd
