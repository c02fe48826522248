#include "Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Diagnostic.h"
#include "LinuxCalls.h"

namespace lexoran {

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize size) {
  if (error_ != 0) return 0;
  std::streamsize done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    done += n;
  }
  return done;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

void FdOutputBuffer::Expect(std::size_t bytes) { RoomInPipeFor(fd_, bytes); }

int OutputErrorOf(std::ostream& out) {
  if (auto* fd = dynamic_cast<FdOutputBuffer*>(out.rdbuf()); fd && fd->Error() != 0)
    return fd->Error();
  return EIO;
}

std::string OutputFailureMessage(int error) {
  if (error == EPIPE) return {};
  return std::string(kDiagnosticPrefix) + "cannot write the output: " + std::strerror(error);
}

void LineWriter::Put(std::string_view a, std::string_view b) {
  if (kBuffer - used_ < a.size() + b.size() + 1) [[unlikely]] {
    Flush();
    if (a.size() + b.size() + 1 > kBuffer) {
      out_.write(a.data(), static_cast<std::streamsize>(a.size()));
      PutLong(b);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, a.data(), a.size());
  used_ += a.size();
  std::memcpy(buffer_.get() + used_, b.data(), b.size());
  used_ += b.size();
  buffer_[used_++] = '\n';
}

void LineWriter::PutLong(std::string_view line) {
  Flush();
  if (line.size() + 1 > kBuffer) {
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
    if (!out_) throw OutputFailed{OutputErrorOf(out_)};
    return;
  }
  Put(line);
}

void LineWriter::PutLines(std::string_view lines) {
  // A batch of lines of its own is written from where it is: copied, it
  // would fault in every page of this buffer too.
  if (lines.size() >= kBuffer / 4) {
    Flush();
    out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!out_) throw OutputFailed{OutputErrorOf(out_)};
    return;
  }
  while (!lines.empty()) {
    if (used_ == kBuffer) Flush();
    const std::size_t n = std::min(kBuffer - used_, lines.size());
    std::memcpy(buffer_.get() + used_, lines.data(), n);
    used_ += n;
    lines.remove_prefix(n);
  }
}

void LineWriter::Expect(std::size_t bytes) {
  // Below some pipefuls, waiting on the reader costs less than the calls.
  constexpr std::size_t kWorthIt = std::size_t{1} << 18;
  if (bytes + used_ < kWorthIt) return;
  if (auto* fd = dynamic_cast<FdOutputBuffer*>(out_.rdbuf())) fd->Expect(bytes + used_);
}

void LineWriter::Flush() {
  if (used_ != 0) out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
  used_ = 0;
  out_.flush();
  if (!out_) throw OutputFailed{OutputErrorOf(out_)};
}

}  // namespace lexoran
