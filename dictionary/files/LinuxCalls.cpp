#include "LinuxCalls.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
#if defined(__clang__)
// The header is written for C, and only GCC takes its _Bool in C++.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

namespace lexoran {

bool HasFastPopcount() {
  // What the C library found out at start-up: asking the processor again
  // costs a trap to the hypervisor on a virtual machine.
#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
  return CPU_FEATURE_ACTIVE(POPCNT);
#elif defined(__x86_64__)
  return false;
#else
  return true;
#endif
}

bool HasAvx2() {
#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
  return CPU_FEATURE_ACTIVE(AVX2);
#else
  return false;
#endif
}

void PrefaultForWrite(char* block, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)size;
#endif
}

char* MapFreshBlock(std::size_t size, bool hugePages) {
  constexpr std::size_t kAlign = std::size_t{2} << 20;
  // Mapped larger and cut to the aligned part, so that a huge page can
  // back each whole 2 MiB of it.
  void* area = ::mmap(nullptr, size + kAlign, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<std::uintptr_t>(area);
  const auto aligned = (begin + kAlign - 1) & ~(kAlign - 1);
  if (aligned > begin) ::munmap(area, aligned - begin);
  const std::uintptr_t end = aligned + size;
  const std::uintptr_t mappedEnd = begin + size + kAlign;
  if (mappedEnd > end) ::munmap(reinterpret_cast<void*>(end), mappedEnd - end);
#if defined(MADV_HUGEPAGE)
  if (hugePages) ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#else
  (void)hugePages;
#endif
  return reinterpret_cast<char*>(aligned);
}

void UnmapFreshBlock(char* block, std::size_t size) {
  if (block) ::munmap(block, size);
}

void PrefaultForRead(const char* block, std::size_t size) {
#if defined(MADV_POPULATE_READ)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + size + page - 1) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_READ);
#else
  (void)block;
  (void)size;
#endif
}

void ReleaseMapPages(const char* block, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void RoomInPipeFor(int fd, std::size_t bytes) {
#if defined(F_SETPIPE_SZ)
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  const int held = ::fcntl(fd, F_GETPIPE_SZ);
  if (held < 0 || static_cast<std::size_t>(held) >= bytes) return;
  // The kernel rounds up to a power of two of pages, and refuses a size
  // past the system's limit or the user's share: the pipe then stays.
  constexpr std::size_t kMost = std::size_t{1} << 20;
  ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(std::min(bytes, kMost)));
#else
  (void)fd;
  (void)bytes;
#endif
}

const char* FindLastByte(const char* text, char c, std::size_t size) {
  return static_cast<const char*>(::memrchr(text, c, size));
}

std::size_t FreeMemoryBytes() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0
             ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize)
             : 0;
}

std::string RunningProgramPath() {
  // Most paths fit the first try; a page or more of it, zeroed on every
  // start, would cost more than the read. A path that fills the room may be
  // cut short, so it is read again with more.
  std::string path(240, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    if (path.size() >= std::size_t{1} << 20) return {};
    path.assign(path.size() * 4, '\0');
  }
}

namespace {

std::uint64_t ModifiedNs(const struct stat& st) {
  return static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
}

// False when the mapped file's size or modification time is no longer what
// it was when it was mapped: it was changed in place. The descriptor kept
// is the file mapped, whatever was renamed over its name since.
bool MappedFileUnchanged(const FileMap& map) {
  struct stat st;
  // A descriptor that could not be kept tells nothing.
  if (map.fd < 0) return true;
  return ::fstat(map.fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == map.size &&
         ModifiedNs(st) == map.modified;
}

// What TakeChangedMapMessage hands over: the message of the last map given
// back whose file changed, or empty.
std::mutex changedMutex;
std::string changedMessage;

// The maps open, the dictionaries' and the meanings', for the fault
// handler: a slot is claimed by a nonzero `end`, and its message is
// written before `begin` makes it visible.
constexpr int kMapSlots = 256;
constexpr std::size_t kMessageSize = 600;
struct MapSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> damaged{false};
  char message[kMessageSize]{};
  std::size_t messageSize = 0;
};
// Constant, so that it is zero pages in bss rather than 160 KiB written at
// every start-up.
constinit MapSlot mapSlots[kMapSlots];
std::atomic<bool> guarded{false};
char guardPrefix[64];
std::size_t guardPrefixSize = 0;
std::atomic<int> guardStatus{2};

// Ends the process with the read error of the map of `slot`. Only
// async-signal-safe calls here: the message was made in advance.
[[noreturn]] void EndWithReadError(const MapSlot& slot) {
  ssize_t ignored = ::write(2, guardPrefix, guardPrefixSize);
  ignored = ::write(2, slot.message, slot.messageSize);
  (void)ignored;
  ::_exit(guardStatus.load());
}

std::once_flag handlerInstalled;
struct sigaction previousBusAction {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (MapSlot& slot : mapSlots) {
    const std::uintptr_t begin = slot.begin.load();
    const std::uintptr_t end = slot.end.load();
    if (begin == 0 || at < begin || at >= end) continue;
    if (guarded) EndWithReadError(slot);
    // Zero pages in place of the file's vanished ones, so that the read
    // goes on and its caller learns of it from MapDamaged.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = at & ~(page - 1);
    slot.damaged = true;
    if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
      return;
    break;
  }
  // None of ours: the usual end when the faulting read runs again.
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    previousBusAction.sa_sigaction(signal, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
  }
}

// False where the handler could not be installed: then nothing is mapped.
bool InstallBusHandler() {
  static bool installed = false;
  std::call_once(handlerInstalled, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(SIGBUS, &action, &previousBusAction) == 0;
  });
  return installed;
}

MapSlot* ClaimSlot() {
  for (MapSlot& s : mapSlots) {
    std::uintptr_t free = 0;
    if (s.end.compare_exchange_strong(free, 1)) return &s;
  }
  return nullptr;
}

MapSlot* SlotOf(const FileMap& map) {
  const auto begin = reinterpret_cast<std::uintptr_t>(map.bytes);
  for (MapSlot& slot : mapSlots)
    if (slot.begin.load() == begin) return &slot;
  return nullptr;
}

// Maps `size` bytes of the regular file `fd` read-only, with `pad` zero
// bytes after them, and guards the pages; empty when it cannot. `kind`
// names the file in the fault's message should its path be too long.
FileMap MapGuarded(int fd, std::size_t size, const std::string& path, std::size_t pad,
                   const char* kind) {
  if (!InstallBusHandler()) return {};
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t filePages = (size + page - 1) / page * page;
  // The padding is anonymous memory after the file's last page, so that it
  // reads as zeros whatever the file's size; the tail of that last page
  // past the file's end reads as zeros too.
  const std::size_t length = (size + pad + page - 1) / page * page;
  MapSlot* slot = ClaimSlot();
  if (!slot) return {};
  void* area = length == filePages
                   ? ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0)
                   : ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) {
    slot->end = 0;
    return {};
  }
  if (length != filePages &&
      ::mmap(area, filePages, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
    ::munmap(area, length);
    slot->end = 0;
    return {};
  }
  std::string message = "Read error on file \"" + path + "\". The file changed while it was read\n";
  if (message.size() > kMessageSize)
    message = std::string("Read error: ") + kind + " changed while it was read\n";
  std::memcpy(slot->message, message.data(), message.size());
  slot->messageSize = message.size();
  slot->damaged = false;
  const auto begin = reinterpret_cast<std::uintptr_t>(area);
  slot->end = begin + length;
  slot->begin = begin;
  return FileMap{static_cast<const char*>(area), size, length};
}

}  // namespace

void GuardFileMaps(const char* prefix, int status) {
  const std::size_t n = std::min(::strlen(prefix), sizeof guardPrefix - 1);
  std::memcpy(guardPrefix, prefix, n);
  guardPrefix[n] = '\0';
  guardPrefixSize = n;
  guardStatus = status;
  if (InstallBusHandler()) guarded = true;
}

FileMap MapFile(int fd, const std::string& path, std::size_t pad, std::size_t largest) {
  struct stat st;
  if (!guarded || fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<std::uintmax_t>(st.st_size) > largest)
    return {};
  FileMap map = MapGuarded(fd, static_cast<std::size_t>(st.st_size), path, pad,
                           "the dictionary file");
  if (!map.bytes) return map;
  map.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  map.modified = ModifiedNs(st);
  return map;
}

FileMap MapWholeFile(int fd, std::size_t size, const std::string& path, const char* kind) {
  if (fd < 0 || size == 0) return {};
  return MapGuarded(fd, size, path, 0, kind);
}

bool MapDamaged(const FileMap& map) {
  if (!map.bytes) return false;
  const MapSlot* slot = SlotOf(map);
  return slot && slot->damaged.load();
}

void UnmapFile(const FileMap& map) {
  if (!map.bytes) return;
  const bool changed = !MappedFileUnchanged(map);
  MapSlot* slot = SlotOf(map);
  if (slot) slot->begin = 0;
  ::munmap(const_cast<char*>(map.bytes), map.length);
  if (map.fd >= 0) ::close(map.fd);
  if (!slot) return;
  if (changed) {
    const std::lock_guard<std::mutex> lock(changedMutex);
    changedMessage.assign(slot->message, slot->messageSize);
  }
  slot->end = 0;
}

bool OwnMapPages(const FileMap& map, std::size_t size) {
  if (!MakeMapWritable(map)) return false;
  CopyMapPages(map, 0, size);
  return true;
}

bool MakeMapWritable(const FileMap& map) {
  return map.bytes &&
         ::mprotect(const_cast<char*>(map.bytes), map.length, PROT_READ | PROT_WRITE) == 0;
}

void CopyMapPages(const FileMap& map, std::size_t from, std::size_t size) {
  char* const bytes = const_cast<char*>(map.bytes);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t first = from & ~(page - 1);
  PrefaultForWrite(bytes + first, from + size - first);
  // Where prefaulting is not to be had, a write to each page copies it.
  volatile char* const pages = bytes;
  for (std::size_t at = first; at < from + size; at += page) pages[at] = pages[at];
}

bool MapChangedInPlace(const FileMap& map) { return map.bytes && !MappedFileUnchanged(map); }

void EndIfMapChanged(const FileMap& map) {
  if (!map.bytes || MappedFileUnchanged(map)) return;
  if (const MapSlot* slot = SlotOf(map)) EndWithReadError(*slot);
}

std::string TakeChangedMapMessage() {
  const std::lock_guard<std::mutex> lock(changedMutex);
  return std::exchange(changedMessage, {});
}

}  // namespace lexoran
