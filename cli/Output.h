#pragma once
// Standard output that knows why a write failed, and the buffered line
// writer every command prints through.

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "ShortCopy.h"

namespace lexoran {

/// The exit status of a command whose reader closed the pipe: what a shell
/// shows for a program ended by SIGPIPE. main() ends by that signal.
inline constexpr int kBrokenPipeStatus = 128 + 13;

/// A write to the output failed; `error` is its errno (0 when unknown). It
/// ends the command.
struct OutputFailed {
  int error;
};

/// A stream buffer over a file descriptor that keeps the errno of the first
/// failed write; after it nothing more is written.
class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd) : fd_(fd) {}
  int Error() const { return error_; }
  /// `bytes` bytes are about to be written at once.
  void Expect(std::size_t bytes);

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type c) override;

 private:
  int fd_;
  int error_ = 0;
};

/// The cause of a failed stream's write: its FdOutputBuffer's errno, else
/// EIO.
int OutputErrorOf(std::ostream& out);

/// The message of a failed write, or empty for a closed pipe, which ends a
/// command quietly, as it ends a filter.
std::string OutputFailureMessage(int error);

/// Lines through one buffer to `out`. Every flush checks the stream and
/// throws OutputFailed when it failed, so that a command stops at the first
/// lost line.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}
  /// Writes `line` and a line end.
  void Put(std::string_view line) {
    // A plain array rather than a string: a word and its line end go in
    // with one copy and one bound test, which with every word of a list
    // written is most of the cost of writing it.
    if (kBuffer - used_ < line.size() + 1) [[unlikely]] {
      PutLong(line);
      return;
    }
    CopyShort(buffer_.get() + used_, line.data(), line.size());
    used_ += line.size();
    buffer_[used_++] = '\n';
  }
  /// Writes `a`, then `b`, and a line end.
  void Put(std::string_view a, std::string_view b);
  /// Writes `lines` as they are, line ends and all.
  void PutLines(std::string_view lines);
  /// The next `bytes` bytes are written at once: a pipe is asked to hold
  /// them, when there are enough of them to be worth it.
  void Expect(std::size_t bytes);
  void Flush();

 private:
  static constexpr std::size_t kBuffer = 1 << 16;
  void PutLong(std::string_view line);
  std::ostream& out_;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
  std::size_t used_ = 0;
};

}  // namespace lexoran
