#include "FdInputBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <ios>
#include <system_error>

namespace lexoran {

FdInputBuffer::int_type FdInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get(), kBuffer);
  } while (n < 0 && errno == EINTR);
  if (n < 0)
    throw std::ios_base::failure("cannot read the input",
                                 std::error_code(errno, std::system_category()));
  if (n == 0) return traits_type::eof();
  setg(buffer_.get(), buffer_.get(), buffer_.get() + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace lexoran
