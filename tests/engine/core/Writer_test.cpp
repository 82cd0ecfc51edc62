// The one writer of the game's files and the capped reader: what is not a
// regular file is never replaced nor read, a missing folder is made only
// when asked, and a file past its cap is refused before a byte is parsed.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/FileCaps.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::TempDir;
using testing_support::WorldTest;

namespace {

namespace fs = std::filesystem;

// symlink_status looks at the entry itself, so a link that points to a pipe gives false here, and
// so does a path with nothing at it.
bool IsFifo(const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }

// A directory iterator promises no order, so the names are sorted and a test can compare the whole
// list; a leftover temporary file of whatever name then makes the comparison fail.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriterTest, WhatIsNotARegularFileIsNeverReplaced) {
  TempDir dir;
  const fs::path fifo = dir.Path() / "pipe";
  // Nothing opens the other end of this pipe, so a plain blocking open for writing would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(dir.Path() / "folder");
  fs::create_symlink(fifo, dir.Path() / "link-to-pipe");
  fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
  struct Case {
    fs::path path;
    const char* reason;
  } cases[] = {
      {fifo, "is not a regular file"},
      {dir.Path() / "folder", "is not a regular file"},
      {dir.Path() / "link-to-pipe", "is not a regular file"},
      {dir.Path() / "dangling", "a link to nothing"},
  };
  for (const Case& c : cases) {
    try {
      WriteFileAtomic(c.path, "bytes");
      ADD_FAILURE() << c.path << " was written";
    } catch (const std::system_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.path;
    }
    // No problem reads as "none", which contains neither reason, so a path wrongly found good
    // fails here.
    EXPECT_EQ(OutputPathProblem(c.path).value_or("none").find(c.reason) != std::string::npos, true) << c.path;
  }
  // Renaming a finished file over the pipe or the dangling link would succeed and change what
  // stands there, so the types are checked again after the attempts.
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling"));
  // The absence of "nowhere" also shows that the dangling link was not followed to create its
  // target.
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dangling", "folder", "link-to-pipe", "pipe"}))
      << "no temporary file is left";
}

TEST(WriterTest, AMissingFolderIsMadeOnlyWhenAsked) {
  TempDir dir;
  EXPECT_THROW(WriteFileAtomic(dir.Path() / "missing/out.lhr", "x", AtomicFile::Folder::MustExist), std::system_error);
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
  EXPECT_THAT(OutputPathProblem(dir.Path() / "missing/out.lhr").value_or(""), HasSubstr("does not exist"));
  WriteFileAtomic(dir.Path() / "made/save", "x");
  EXPECT_EQ(testing_support::ReadBack(dir.Path() / "made/save").value_or(""), "x");
}

TEST(WriterTest, ALinkIsFollowedAndItsTargetReplaced) {
  TempDir dir;
  WriteFileAtomic(dir.Path() / "target", "old");
  fs::create_symlink(dir.Path() / "target", dir.Path() / "link");
  WriteFileAtomic(dir.Path() / "link", "new");
  // A rename onto the link's own name would turn it into a regular file and leave "old" in the
  // target, so both ends are checked.
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
  EXPECT_EQ(testing_support::ReadBack(dir.Path() / "target").value_or(""), "new");
}

TEST(WriterTest, AFileWrittenInPiecesAppearsOnlyOnCommitAndAnUncommittedOneLeavesNothing) {
  TempDir dir;
  const fs::path path = dir.Path() / "capture.wav";
  WriteFileAtomic(path, "previous");
  {
    AtomicFile file(path, AtomicFile::Folder::MustExist);
    file.Write("....body");
    // The first four of the eight bytes are overwritten in place, so "....body" becomes
    // "headbody".
    file.WriteAt(0, "head");
    EXPECT_EQ(testing_support::ReadBack(path).value_or(""), "previous");
  }  // never committed: a capture cut short
  EXPECT_EQ(testing_support::ReadBack(path).value_or(""), "previous");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"capture.wav"});
  AtomicFile file(path, AtomicFile::Folder::MustExist);
  file.Write("....body");
  file.WriteAt(0, "head");
  file.Commit();
  EXPECT_EQ(testing_support::ReadBack(path).value_or(""), "headbody");
}

TEST(ReadFileTest, AFileIsReadOnlyUpToItsCapAndOnlyIfItIsARegularFile) {
  TempDir dir;
  WriteFileAtomic(dir.Path() / "ten", std::string(10, 'x'));
  std::string why;
  // The cap is inclusive: ten bytes pass a cap of 10 and are refused at 9.
  EXPECT_EQ(ReadFile(dir.Path() / "ten", 10, &why).value_or(""), std::string(10, 'x'));
  EXPECT_FALSE(ReadFile(dir.Path() / "ten", 9, &why).has_value());
  EXPECT_THAT(why, HasSubstr("larger than the 9 bytes"));
  // A FIFO in a file's place is refused at once, not waited on.
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(ReadFile(dir.Path() / "pipe", 10, &why).has_value());
  EXPECT_THAT(why, HasSubstr("not a regular file"));
  EXPECT_FALSE(ReadFile(dir.Path() / "missing", 10, &why).has_value());
}

class FileCapsTest : public WorldTest {};

// A preferences file of nested brackets past its cap: refused by its size,
// kept aside whole, and the game starts with defaults.
TEST_F(FileCapsTest, PreferencesPastTheirCapAreKeptAsideUnparsed) {
  // One byte over the cap, the smallest size that must be refused.
  const std::string huge(kMaxPreferencesFileBytes + 1, '[');
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before Restart loads the preferences.
  std::ofstream(DataDir() / "preferences.json") << huge;
  Restart();
  EXPECT_TRUE(Logged(fmt::format("larger than the {} bytes", kMaxPreferencesFileBytes))) << "the cap is named";
  EXPECT_FALSE(fs::exists(DataDir() / "preferences.json"));
  bool kept = false;
  for (const auto& name : Names(DataDir())) {
    // Equal size shows that the file was set aside uncut; if no name ends in .corrupt, kept stays
    // false.
    if (name.ends_with(".corrupt")) kept = fs::file_size(DataDir() / name) == huge.size();
  }
  EXPECT_TRUE(kept) << "the file is kept aside whole";
}

}  // namespace
