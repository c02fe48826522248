// Outputs that a replacing write must neither damage nor wait on, for both
// of its callers: the settings file and a packed dictionary.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>

#include "IniFile.h"
#include "PackedFileWriter.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::TempDir;
using Strings = std::vector<std::string>;

using testing::Listing;

EntryList OneEntry() {
  EntryList entries;
  entries.Add("\x80" "cat");
  return entries;
}

struct Writer {
  const char* name;
  std::function<void(const std::string&)> write;
  std::string written;  // what the file then holds
};

std::vector<Writer> Writers() {
  return {
      {"settings",
       [](const std::string& path) {
         IniFile(path, RealFileSystem()).WriteString("Files", "Default Dictionary", "/new.dic");
       },
       "[Files]\nDefault Dictionary=/new.dic\n"},
      {"pack", [](const std::string& path) { WritePackedFile(OneEntry(), path); },
       "\x80" "cat\r\n"},
  };
}

// Each row makes OUTPUT in a fresh folder and says what a write to it
// gives: the error of each writer (empty: written; "{}" stands for OUTPUT)
// and what the folder then holds.
TEST(ReplacingWriter, OddOutputsAreWrittenOrRefusedButNeverWaitedOn) {
  struct Row {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns OUTPUT
    std::string settingsError, packError;
    std::function<void(const TempDir&, const std::string&)> check;
  } rows[] = {
      {"a FIFO that nothing reads",
       [](const TempDir& dir) {
         const std::string fifo = dir.Path() + "out";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
         return fifo;
       },
       // The settings are read before they are written.
       "Cannot open file \"{}\". Is a FIFO, not a regular file",
       "Cannot open file \"{}\". Is a FIFO with no reader",
       [](const TempDir& dir, const std::string& out) {
         struct stat st;
         ASSERT_EQ(::lstat(out.c_str(), &st), 0);
         EXPECT_TRUE(S_ISFIFO(st.st_mode));
         EXPECT_EQ(Listing(dir.Path()), Strings{"out"});
       }},
      {"a name of 254 bytes, longest but one",
       [](const TempDir& dir) { return dir.Path() + std::string(250, 'n') + ".dic"; }, "", "",
       [](const TempDir& dir, const std::string&) {
         EXPECT_EQ(Listing(dir.Path()), Strings{std::string(250, 'n') + ".dic"});
       }},
      {"a link loop",
       [](const TempDir& dir) {
         EXPECT_EQ(::symlink("b", (dir.Path() + "a").c_str()), 0);
         EXPECT_EQ(::symlink("a", (dir.Path() + "b").c_str()), 0);
         return dir.Path() + "a";
       },
       "Cannot write file \"{}\". Too many levels of symbolic links",
       "Cannot write file \"{}\". Too many levels of symbolic links",
       [](const TempDir& dir, const std::string&) {
         EXPECT_EQ(Listing(dir.Path()), (Strings{"a", "b"}));
         char target[8] = {};
         EXPECT_EQ(::readlink((dir.Path() + "a").c_str(), target, sizeof target), 1);
         EXPECT_EQ(::readlink((dir.Path() + "b").c_str(), target, sizeof target), 1);
       }},
  };
  for (const Writer& writer : Writers()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(writer.name) + ": " + row.name);
      TempDir dir;
      const std::string out = row.make(dir);
      std::string error;
      try {
        writer.write(out);
      } catch (const PlatformError& e) {
        error = e.what();
      }
      std::string expected = writer.name == std::string("pack") ? row.packError : row.settingsError;
      if (auto at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, out);
      EXPECT_EQ(error, expected);
      if (expected.empty()) {
        EXPECT_EQ(dir.Read(out.substr(dir.Path().size())), writer.written);
      }
      row.check(dir, out);
    }
  }
}

// A write killed part way leaves its temporary file, unlocked once the
// process is gone; the next write to the same file removes it.
TEST(ReplacingWriter, AKilledWritesTemporaryIsRemovedByTheNext) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    TempDir dir;
    const std::string out = dir.Path() + "out.dic";
    pid_t pid = ::fork();
    if (pid == 0) {
      auto half = RealFileSystem().ReplaceFile(out);
      half->Write("\x80" "half", 5);
      ::raise(SIGKILL);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    Strings left = Listing(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".out.dic.new-")) << left[0];
    // As old as a leftover is by the time anyone writes again.
    const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.Path() + left[0]).c_str(), old, 0), 0);
    writer.write(out);
    EXPECT_EQ(Listing(dir.Path()), Strings{"out.dic"});
    EXPECT_EQ(dir.Read("out.dic"), writer.written);
  }
}

// A test's file system sees a pack as it sees a settings write: a write
// that fails part way ends the pack before anything is committed.
TEST(ReplacingWriter, APackFailingPartWayCommitsNothing) {
  struct FailingWriter : ByteWriter {
    std::size_t& written;
    bool& committed;
    FailingWriter(std::size_t& w, bool& c) : written(w), committed(c) {}
    void Write(const char*, std::size_t size) override {
      if (written + size > 1000) throw PlatformError("Cannot write file \"x\". Input/output error");
      written += size;
    }
    void Commit() override { committed = true; }
  };
  struct Files : FileSystem {
    std::size_t written = 0;
    bool committed = false;
    bool FileExists(const std::string&) override { return false; }
    std::unique_ptr<ByteReader> OpenRead(const std::string&) override { return nullptr; }
    std::unique_ptr<ByteWriter> ReplaceFile(const std::string&) override {
      return std::make_unique<FailingWriter>(written, committed);
    }
    void WriteFileAtomically(const std::string&, const std::string&) override {}
  } files;
  EntryList entries;
  for (int i = 0; i < 100000; ++i) entries.Add("\x80" "word" + std::to_string(i));
  EXPECT_THROW(WritePackedFile(entries, "x", files), PlatformError);
  EXPECT_FALSE(files.committed);
}

}  // namespace
}  // namespace lexoran
