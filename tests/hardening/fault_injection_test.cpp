// Every export, one representative call each on the rich document, with
// allocation N refused for N = 1, 2, ... until the call runs through without
// a refusal: no crash, no leak (the sanitizer build), no failure text but the
// export's own, and a document that still renders, merges and undoes.
// A new export is one row of kFaultRows (hardening/fault_rows.h).
#include <algorithm>
#include <string>
#include <vector>

#include "hardening/export_names.h"
#include "hardening/fault_rows.h"
#include "hardening/rich_document.h"

namespace mur::test::hardening {
namespace {

bool accepted(const FaultRow &row, const char *text) {
  if (!*text) return true;
  return std::any_of(row.texts.begin(), row.texts.end(), [&](const char *t) { return std::string(t) == text; });
}

// Allocations the call makes on a fresh rich document, none refused.
long cleanRun(const FaultRow &row) {
  freshEngine();
  buildRichDocument();
  Ctx c;
  if (row.prepare) row.prepare(c);
  MUR_SetLastError("");
  const long before = alloc_seam::allocationCount();
  row.call(c);
  const long made = alloc_seam::allocationCount() - before;
  EXPECT_TRUE(accepted(row, MUR_GetLastError())) << "without a refusal: \"" << MUR_GetLastError() << '"';
  expectUsable("the call without a refusal");
  return made;
}

// Refuses allocation n of the call; false once the call made fewer than n.
bool refusedRun(const FaultRow &row, long n) {
  freshEngine();
  buildRichDocument();
  Ctx c;
  if (row.prepare) row.prepare(c);
  MUR_SetLastError("");
  const long before = alloc_seam::allocationCount();
  alloc_seam::failAllocation(n);
  row.call(c);
  alloc_seam::failAllocation(0);
  const bool reached = alloc_seam::allocationCount() - before >= n;
  EXPECT_TRUE(accepted(row, MUR_GetLastError())) << "allocation " << n << " refused: \"" << MUR_GetLastError() << '"';
  expectUsable(("allocation " + std::to_string(n) + " refused").c_str());
  return reached;
}

// Every allocation of a call up to kEvery of them; past that the first ones
// and an even spread over the rest, so each row stays bounded.
constexpr long kEvery = 40, kSpread = 24;

void runRow(const FaultRow &row) {
  const long made = cleanRun(row);
  if (made <= kEvery) {
    for (long n = 1; n <= 4 * kEvery && refusedRun(row, n); ++n) {
    }
    return;
  }
  for (long n = 1; n <= kEvery / 2; ++n) refusedRun(row, n);
  for (long k = 1; k <= kSpread; ++k) refusedRun(row, kEvery / 2 + (made - kEvery / 2) * k / kSpread);
}

class FaultInjection : public FreshHardenedEngine {};

TEST_F(FaultInjection, EveryRowSurvivesEachRefusedAllocation) {
  for (const FaultRow &row : kFaultRows) {
    SCOPED_TRACE(row.name);
    runRow(row);
  }
  resetProcessState();
}

TEST(FaultInjectionTable, HasOneRowForEveryExport) {
  std::vector<std::string> rows;
  for (const FaultRow &row : kFaultRows) rows.push_back(row.name);
  for (const ExportSignature &e : headerExports()) EXPECT_EQ(std::count(rows.begin(), rows.end(), e.name), 1) << e.name;
  for (const std::string &name : rows) EXPECT_TRUE(isHeaderExport(name)) << name << " is not in the header";
}

}  // namespace
}  // namespace mur::test::hardening
