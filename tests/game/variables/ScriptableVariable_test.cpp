// Persistent variables: notification, file names, file contents, load, erase.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <fstream>
#include <vector>

#include "engine/core/FileCaps.h"
#include "game/variables/FloatVariable.h"
#include "game/variables/IntVariable.h"
#include "game/variables/SaveEncoding.h"
#include "game/variables/StringVariable.h"
#include "game/variables/UIntVariable.h"
#include "tests/support/TestWorld.h"

using namespace Quillmoss::ScriptableVariables;
using testing_support::WorldTest;

namespace {

// Saves variables to the world's data folder, loads them back and compares values, file names and
// raw bytes. A file's name is the hash of the variable's name followed by its extension, and its
// content is JSON or the Base64 of that JSON, as redeableFile chooses. Tests change the value
// between saving and loading, so that a load that did nothing would show. Files made by hand are
// mostly written in a scope of their own, which closes the stream before the load. A file that
// cannot be read back compares as "<missing>".
std::string Slurp(const std::string& path) { return testing_support::ReadBack(path).value_or("<missing>"); }

class VariableTest : public WorldTest {
 protected:
  // Ends in a slash, so that a file name can be appended directly.
  std::string Folder() const { return DataDir().string() + "/"; }
};

TEST(SaveEncodingTest, NameHashMatchesTheKnownValues) {
  struct Case {
    std::string name;
    std::int32_t hash;
  };
  // The explicit length of 6 keeps the zero byte inside the string; without it the literal would
  // end at "abc" and the case would prove nothing.
  for (const Case& c : {Case{"", 371857150}, Case{"abc", 1099313834}, Case{"abcd", -1664220650},
                        Case{std::string("abc\0zz", 6), 1099313834}}) {  // stops at a 0 unit
    EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
  }
  // Non-ASCII names hash their UTF-16 units: a surrogate pair is two units.
  EXPECT_EQ(Utf8ToUtf16("\xC3\xA9\xF0\x9F\x98\x80"), (std::u16string{0xE9, 0xD83D, 0xDE00}));
  // The literal is split because "b" would otherwise be read as another hex digit of the escape.
  // The invalid byte becomes the replacement character U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            (std::u16string{u'a', 0xFFFD, u'b'}));
}

TEST(SaveEncodingTest, Base64RoundTripsAndRejectsGarbage) {
  // Lengths 0 to 6 cover each remainder of a division by three, and so each form of padding.
  for (std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "\"x\xC3\xA9\""}) {
    EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
  }
  EXPECT_EQ(Base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(Base64Decode("Zm9v\nYmFy"), "foobar");
  // In turn: an incomplete group of four, a character outside the alphabet, a single digit before
  // the padding, and padding in the middle of a group.
  for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zm=v"})
    EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
}

TEST_F(VariableTest, EveryWriteNotifiesButLoadAndEraseDoNot) {
  IntVariable v;
  std::vector<int> heard;
  const auto id = v.onValueChange.Join([&](const int& x) { heard.push_back(x); });
  v.SetValue(5);
  v.SetValue(5);
  v.SaveData();
  v.SetValue(9);
  // Brings back the 5 that was saved before the 9 was set. The listener hears neither this nor the
  // erase, but does hear the second, equal write of 5.
  v.LoadData();
  EXPECT_EQ(v.Value(), 5);
  v.EraseData();
  EXPECT_EQ(v.Value(), 0);
  EXPECT_EQ(heard, (std::vector<int>{5, 5, 9}));
  v.onValueChange.Leave(id);
  v.SetValue(1);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(VariableTest, FilesAreNamedByTheHashAndHoldJsonOrItsBase64) {
  UIntVariable u;
  u.name = "abc";
  // Above the largest signed 32-bit value, so a signed conversion on the way to the file would
  // show.
  u.value = 4000000000u;
  FloatVariable f;
  f.name = "abcd";
  f.value = 0.1f;
  StringVariable s;
  s.name = "";
  s.value = "say \"hi\"\n\xC3\xA9";
  for (bool readable : {true, false}) {
    u.redeableFile = f.redeableFile = s.redeableFile = readable;
    u.SaveData();
    f.SaveData();
    s.SaveData();
    const std::string files[] = {Folder() + "1099313834.save", Folder() + "-1664220650.save",
                                 Folder() + "371857150.save"};
    const std::string json[] = {"4000000000", "0.1", "\"say \\\"hi\\\"\\n\xC3\xA9\""};
    // The second pass overwrites the same three files, as the format does not affect the name.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slurp(files[i]), readable ? json[i] : Base64Encode(json[i])) << files[i];
  }
  f.value = 3.0f;
  f.redeableFile = true;
  f.SaveData();
  // A whole number keeps its ".0" in the file.
  EXPECT_EQ(Slurp(Folder() + "-1664220650.save"), "3.0");
}

TEST_F(VariableTest, ValuesRoundTripThroughTheirFiles) {
  FloatVariable f;
  f.name = "speed";
  for (float x : {0.1f, -1.5e-7f, 123456.79f, 1e30f, std::numeric_limits<float>::infinity()}) {
    f.value = x;
    f.SaveData();
    f.value = 0;
    f.LoadData();
    EXPECT_EQ(f.value, x);
  }
  // Hand-edited numbers beyond a float's range read as the infinity on their side.
  f.redeableFile = true;
  const std::string path = Folder() + std::to_string(NameHash("speed")) + ".save";
  // 1e39 and -1e300 are too large for a float but fit a double, while 1e400 fits neither, so
  // overflow is covered at both sizes. 3.4028235e+38 lies slightly above FLT_MAX as a double yet
  // rounds to it as a float, so it must not turn into infinity.
  for (const auto& [text, expected] :
       {std::pair{"1e39", std::numeric_limits<float>::infinity()},
        std::pair{"-1e300", -std::numeric_limits<float>::infinity()},
        std::pair{"1e400", std::numeric_limits<float>::infinity()},
        std::pair{"-1e400", -std::numeric_limits<float>::infinity()}, std::pair{"3.4028235e+38", FLT_MAX}}) {
    { std::ofstream(path, std::ios::binary) << text; }
    f.LoadData();
    EXPECT_EQ(f.value, expected) << text;
    f.SaveData();  // written back in a form that reads as the same value
    f.value = 0;
    f.LoadData();
    EXPECT_EQ(f.value, expected) << text << " written back as " << Slurp(path);
  }
  StringVariable s;
  s.name = "who";
  s.redeableFile = true;
  s.value = "\xF0\x9F\x90\xB8 frog";
  s.SaveData();
  s.value.clear();
  s.LoadData();
  EXPECT_EQ(s.value, "\xF0\x9F\x90\xB8 frog");
}

TEST_F(VariableTest, FloatsAtTheEdgeOfTheirRangeReadBackBitForBit) {
  FloatVariable f;
  f.name = "edge";
  const float inf = std::numeric_limits<float>::infinity();
  for (bool readable : {true, false}) {
    f.redeableFile = readable;
    for (float x : {FLT_MAX, -FLT_MAX, inf, -inf, FLT_MIN, -0.0f, std::numeric_limits<float>::denorm_min()}) {
      f.value = x;
      f.SaveData();
      f.value = 1.0f;
      f.LoadData();
      // Compared as bits, because -0.0f equals 0.0f and a lost sign would go unnoticed.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(f.value), std::bit_cast<std::uint32_t>(x))
          << x << " readable " << readable;
    }
  }
}

TEST_F(VariableTest, AMissingFileWarnsAndKeepsTheValue) {
  IntVariable v;
  v.name = "ghost";
  v.value = 7;
  v.LoadData();
  EXPECT_EQ(v.value, 7);
  const std::string path = Folder() + std::to_string(NameHash("ghost")) + ".save";
  EXPECT_TRUE(Logged("File not found: <color=red>" + path + "</color>"));
  // With no file on disk, finderPath gives only the folder; once the value is saved, it gives the
  // full path.
  EXPECT_EQ(v.finderPath(), Folder());
  const auto entries = [&] {
    std::vector<std::filesystem::path> all;
    for (const auto& e : std::filesystem::directory_iterator(DataDir())) all.push_back(e.path());
    // A directory iterator has no fixed order, so the paths are sorted to make two listings
    // comparable.
    std::sort(all.begin(), all.end());
    return all;
  };
  const auto before = entries();
  v.EraseData();  // no file: nothing reported, nothing touched, the value still resets
  EXPECT_EQ(v.value, 0);
  EXPECT_EQ(entries(), before);
  v.SaveData();
  EXPECT_EQ(v.finderPath(), path);
}

TEST_F(VariableTest, ABadFileThrowsAndLeavesTheValue) {
  struct Case {
    bool readable;
    std::string content;
  };
  IntVariable v;
  v.name = "score";
  const std::string path = Folder() + std::to_string(NameHash("score")) + ".save";
  // Besides bad Base64 and broken JSON, these hold valid JSON of the wrong kind: a string, a
  // fraction, and a number too large for 32 bits. Each must throw before the value is assigned, so
  // 42 stays.
  for (const Case& c : {Case{false, "not base64!"}, Case{true, "{oops"}, Case{true, "\"text\""}, Case{true, "2.5"},
                        Case{true, "99999999999"}, Case{false, "NQ=="} /* "5": written readable, read as Base64 */}) {
    v.redeableFile = c.readable;
    v.value = 42;
    { std::ofstream(path, std::ios::binary) << c.content; }
    if (c.content == "NQ==") {
      v.LoadData();  // the Base64 of "5" reads fine
      EXPECT_EQ(v.value, 5);
      continue;
    }
    EXPECT_ANY_THROW(v.LoadData()) << c.content;
    EXPECT_EQ(v.value, 42) << c.content;
  }
}

TEST_F(VariableTest, EqualNamesShareAFileAndRenamingMovesIt) {
  IntVariable a, b;
  a.name = b.name = "shared";
  a.value = 3;
  a.SaveData();
  b.LoadData();
  EXPECT_EQ(b.value, 3);
  // Files are named by the hash alone: two names that hash alike share one too.
  IntVariable c, d;
  // Two different names picked because they hash alike, so d reads the 8 that c saved.
  c.name = "!xBx";
  d.name = "\"x!x";
  ASSERT_EQ(NameHash(c.name), NameHash(d.name));
  c.value = 8;
  c.SaveData();
  d.LoadData();
  EXPECT_EQ(d.value, 8);
  a.name = "renamed";
  a.value = 0;
  // The new name leads to another file that does not exist yet, so the load finds nothing and the
  // 0 stays, not the 3 saved earlier.
  a.LoadData();
  EXPECT_EQ(a.value, 0) << "the old file is no longer found";
  // The extension is appended as it stands, with no dot added: an empty one leaves the bare hash,
  // and "dat" follows the digits directly.
  a.fileExtention = "";
  a.SaveData();
  EXPECT_TRUE(std::filesystem::exists(Folder() + std::to_string(NameHash("renamed"))));
  a.fileExtention = "dat";
  a.SaveData();
  EXPECT_TRUE(std::filesystem::exists(Folder() + std::to_string(NameHash("renamed")) + "dat"));
}

TEST_F(VariableTest, AFailedSaveThrowsAndKeepsTheOldFileWhole) {
  IntVariable v;
  v.name = "best";
  v.value = 12;
  v.SaveData();
  const std::string path = Folder() + std::to_string(NameHash("best")) + ".save";
  // The temporary file cannot be made: a folder stands where it would go.
  std::filesystem::create_directory(fmt::format("{}.lanehop-{}.tmp", path, getpid()));
  v.value = 99;
  // A save first writes a temporary file whose name holds the process id. With a folder in that
  // place the save fails before the real file is touched, so the load below brings back 12 over
  // the 99.
  EXPECT_THROW(v.SaveData(), std::system_error);
  v.LoadData();
  EXPECT_EQ(v.value, 12);
}

TEST_F(VariableTest, AVariablesSaveFilePastItsCapIsRefusedAndTheValueStays) {
  IntVariable best;
  best.name = "capped";
  best.redeableFile = true;
  best.value = 7;
  best.SaveData();
  const std::filesystem::path file = best.finderPath();
  // Leading spaces are valid in JSON, so this would parse as 8 if it were read. It is one byte
  // over the cap, which leaves the size as the only ground for refusing it.
  std::ofstream(file) << std::string(engine::kMaxVariableFileBytes, ' ') << "8";
  try {
    best.LoadData();
    ADD_FAILURE() << "a file past its cap was read";
  } catch (const std::exception& e) {
    // The message is checked so that an exception of another kind, such as a parse error, does not
    // pass for the size limit.
    EXPECT_THAT(e.what(), testing::HasSubstr(fmt::format("larger than the {} bytes", engine::kMaxVariableFileBytes)));
  }
  EXPECT_EQ(best.value, 7);
}

}  // namespace
