// Every size, stride, count, slot, coordinate and float an export takes, one
// position at a time, at INT32_MIN, -1, 0, 1, just past its limit and
// INT32_MAX (NaN and the infinities for the floats), the other arguments at
// usual values, on the rich document: no crash, no read or write outside a
// buffer (the sanitizer build), no allocation larger than the document
// needs, and a document that still renders, merges and undoes. A call whose
// buffer no host could hold is left out. A new export is one row of
// kHostileRows (hardening/hostile_rows.h).
#include <string>
#include <vector>

#include "hardening/export_names.h"
#include "hardening/hostile_rows.h"
#include "hardening/rich_document.h"

namespace mur::test::hardening {
namespace {

struct Tally {
  int calls = 0, leftOut = 0;
};

void runOne(const HostileRow &row, const V &v, size_t position, Tally &tally) {
  freshEngine();
  buildRichDocument();
  Hx c;
  alloc_seam::resetLargestRequest();
  try {
    row.call(c, v);
  } catch (const TooLargeForAHost &) {
    ++tally.leftOut;
    return;
  }
  ++tally.calls;
  const std::string what = "argument " + std::to_string(position) + " = " + std::to_string(v.a[position]);
  if (!row.hostMemory) {
    EXPECT_LE(alloc_seam::largestRequest(), kLargestAllocation) << what;
  }
  expectUsable(what.c_str());
}

void sweep(size_t first, size_t last) {
  Tally tally;
  for (size_t r = first; r < last && r < kHostileRows.size(); ++r) {
    const HostileRow &row = kHostileRows[r];
    SCOPED_TRACE(row.name);
    V usual;
    for (const Arg &a : row.args) usual.a.push_back(a.usual);
    for (size_t p = 0; p < row.args.size(); ++p) {
      if (row.args[p].kind == Kind::Value) continue;
      for (double value : hostileValues(row.args[p])) {
        V v = usual;
        v.a[p] = value;
        runOne(row, v, p, tally);
      }
    }
  }
  resetProcessState();
  ::testing::Test::RecordProperty("calls", tally.calls);
  ::testing::Test::RecordProperty("left_out", tally.leftOut);
  EXPECT_GT(tally.calls, tally.leftOut * 4);
}

// Two halves, so that a parallel test run shares them out.
class HostileArguments : public FreshHardenedEngine {};
TEST_F(HostileArguments, FirstHalfOfTheRows) { sweep(0, kHostileRows.size() / 2); }
TEST_F(HostileArguments, SecondHalfOfTheRows) { sweep(kHostileRows.size() / 2, kHostileRows.size()); }

TEST(HostileArgumentsTable, HasOneRowForEveryExportTakingNumbers) {
  std::vector<std::string> rows;
  for (const HostileRow &row : kHostileRows) rows.push_back(row.name);
  for (const ExportSignature &e : headerExports())
    if (takesNumbers(e)) {
      EXPECT_EQ(std::count(rows.begin(), rows.end(), e.name), 1) << e.name;
    }
  for (const std::string &name : rows) EXPECT_TRUE(isHeaderExport(name)) << name << " is not in the header";
}

}  // namespace
}  // namespace mur::test::hardening
