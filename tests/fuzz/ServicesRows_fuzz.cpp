// The rows of the game-services database, as a hand edit, another tool or an
// older version could leave them: any type in any column (the columns' types
// are only affinities), extreme numbers, odd texts, and reports through the
// store itself, in any order. The input is a list of rows (see AddRow).
// Promises: opening such a database never counts it as damaged; reading never
// crashes; a leaderboard reads best first with ranks 1, 2, 3...; its size
// matches its list; each score's own rank is the one the list gives it; an
// achievement's progress never goes back through a report.
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/LocalServiceStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Reads the input from its front; past its end every read gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int64_t Int() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
    return static_cast<std::int64_t>(v);
  }
  double Real() {
    const std::uint64_t bits = static_cast<std::uint64_t>(Int());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::string Text() {
    const std::size_t n = std::min<std::size_t>(Byte() % 16, size_ - std::min(at_, size_));
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }
  // A few short names, so that rows meet: "a", "b", "c", or a text of the input.
  std::string Name() {
    const std::uint8_t b = Byte();
    return b < 192 ? std::string(1, static_cast<char>('a' + b % 3)) : Text();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Binds a value of the type the input picks: null, an integer, a real (any
// bits: infinities too), a text or a blob.
void BindAny(SQLite::Statement& s, int index, Reader& in) {
  switch (in.Byte() % 6) {
    case 0:
      s.bind(index);
      break;
    case 1:
      s.bind(index, static_cast<int64_t>(in.Int()));
      break;
    case 2:
      s.bind(index, in.Real());
      break;
    case 3:
      s.bind(index, in.Text());
      break;
    case 4: {
      const std::string blob = in.Text();
      s.bind(index, blob.data(), static_cast<int>(blob.size()));
      break;
    }
    default:
      s.bind(index, static_cast<int64_t>(in.Byte() % 8 * 50));  // small, often equal numbers
      break;
  }
}

struct Seen {
  std::set<std::string> achievements, boards;
};

// One row written straight into the tables, past the store: constraints may refuse it.
void AddRow(SQLite::Database& db, Reader& in, Seen& seen) {
  try {
    if (in.Byte() % 2 == 0) {
      SQLite::Statement s(db,
                          "INSERT OR REPLACE INTO achievements(id, progress, unlocked_at, updated_at) "
                          "VALUES(?1, ?2, ?3, ?4)");
      const std::string id = in.Name();
      seen.achievements.insert(id);
      s.bind(1, id);
      for (int i = 2; i <= 4; ++i) BindAny(s, i, in);
      s.exec();
    } else {
      SQLite::Statement s(db, "INSERT INTO scores(leaderboard, score, reported_at) VALUES(?1, ?2, ?3)");
      const std::string board = in.Name();
      seen.boards.insert(board);
      s.bind(1, board);
      BindAny(s, 2, in);
      BindAny(s, 3, in);
      s.exec();
    }
  } catch (const SQLite::Exception&) {
    // a NOT NULL or a type refused: the row is not there, as with any program
  }
}

// One report through the store, as the game makes them.
void Report(engine::LocalServiceStore& store, Reader& in, Seen& seen) {
  if (in.Byte() % 2 == 0) {
    const std::string id = in.Name();
    seen.achievements.insert(id);
    const auto before = store.Achievement(id);
    const double progress = in.Byte() % 2 ? in.Real() : static_cast<double>(in.Byte());
    if (!std::isfinite(progress)) return;  // the client refuses these before the store
    store.RecordProgress(id, progress, 1000);
    const auto after = store.Achievement(id);
    FUZZ_CHECK(after.has_value(), "a reported achievement cannot be read");
    if (before && std::isfinite(before->progress)) {
      FUZZ_CHECK(after->progress >= before->progress, "a report took progress back");
    }
  } else {
    const std::string board = in.Name();
    seen.boards.insert(board);
    store.RecordScore(board, in.Int(), 1000);
  }
}

void CheckBoard(const engine::LocalServiceStore& store, const std::string& board,
                const std::vector<std::int64_t>& rows) {
  const auto top = store.TopScores(board, 1000);
  FUZZ_CHECK(static_cast<std::int64_t>(top.size()) == store.ScoreCount(board),
             "the leaderboard's size is not its count: " + board);
  for (std::size_t i = 0; i < top.size(); ++i) {
    FUZZ_CHECK(top[i].rank == static_cast<int>(i) + 1, "ranks are not 1, 2, 3...");
    if (i > 0) FUZZ_CHECK(top[i - 1].score >= top[i].score, "a leaderboard is not best first");
  }
  for (const std::int64_t row : rows) {
    const auto entry = store.ScoreByRow(board, row);
    if (!entry) continue;
    FUZZ_CHECK(entry->rank >= 1 && entry->rank <= static_cast<int>(top.size()), "a score's rank is off the board");
    FUZZ_CHECK(top[static_cast<std::size_t>(entry->rank - 1)].score == entry->score,
               "a score's own rank is not the one the leaderboard shows");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TheWorld();  // the store's warnings go to its log
  const std::filesystem::path file = fuzz::FreshDir("services") / "services.db";
  Reader in(data, size);
  Seen seen;
  {
    engine::LocalServiceStore maker;  // the schema, as the game makes it
    FUZZ_CHECK(maker.Open(file, 0), "a new database cannot be made");
  }
  {
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    for (int n = 0; n < 64 && !in.Done() && in.Byte() % 4 != 0; ++n) AddRow(db, in, seen);
  }
  engine::LocalServiceStore store;
  FUZZ_CHECK(store.Open(file, 0), "odd rows made the database count as unusable");
  for (int n = 0; n < 16 && !in.Done(); ++n) Report(store, in, seen);

  for (const auto& id : seen.achievements) {
    if (const auto a = store.Achievement(id)) FUZZ_CHECK(a->id == id, "an achievement read under another name");
  }
  std::map<std::string, std::vector<std::int64_t>> rows;
  {
    SQLite::Database db(file, SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT leaderboard, id FROM scores");
    while (q.executeStep()) rows[q.getColumn(0).getString()].push_back(q.getColumn(1).getInt64());
  }
  for (const auto& board : seen.boards) CheckBoard(store, board, rows[board]);
  return 0;
}
