#include "ScanWay.h"

#include "LinuxCalls.h"

namespace lexoran::detail {
namespace {
bool WideScanBuilt() {
#if defined(LEXORAN_AVX2_SCAN)
  return true;
#else
  return false;
#endif
}

bool& Popcount() {
  static bool popcount = HasFastPopcount();
  return popcount;
}

bool& Avx2() {
  static bool avx2 = WideScanBuilt() && HasFastPopcount() && HasAvx2();
  return avx2;
}
}  // namespace

bool ScanUsesPopcount() { return Popcount(); }

bool ScanUsesAvx2() { return Avx2(); }

ScopedScanWay::ScopedScanWay(bool popcount, bool avx2)
    : popcountBefore_(Popcount()), avx2Before_(Avx2()) {
  Popcount() = popcount && HasFastPopcount();
  Avx2() = avx2 && WideScanBuilt() && HasFastPopcount() && HasAvx2();
}

ScopedScanWay::~ScopedScanWay() {
  Popcount() = popcountBefore_;
  Avx2() = avx2Before_;
}

}  // namespace lexoran::detail
