#pragma once
// Standard input as a stream buffer of its own: the standard streams'
// buffers, set up apart from stdio, cost every run an allocation of some
// 120 KiB, which only a batch read from standard input would use.

#include <cstddef>
#include <memory>
#include <streambuf>

namespace lexoran {

/// A buffered reader of a file descriptor. A failed read throws
/// std::ios_base::failure, as a file stream's buffer does, so that the
/// stream sets badbit.
class FdInputBuffer : public std::streambuf {
 public:
  explicit FdInputBuffer(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t kBuffer = std::size_t{1} << 16;
  int fd_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace lexoran
