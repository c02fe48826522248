#pragma once
// Internal to the store's layers: which of its builds a scan of mapped
// lines runs: the one that counts lines with the popcount instruction, the
// one without, or the one that also reads 32 bytes at a time with AVX2.

namespace lexoran::detail {

/// Whether scans count lines with the popcount instruction: where the
/// processor has it, unless a ScopedScanWay says otherwise.
bool ScanUsesPopcount();
/// Whether scans read 32 bytes at a time (with the popcount too): in a
/// build that has that scan, where the processor has AVX2 and the popcount,
/// unless a ScopedScanWay says otherwise.
bool ScanUsesAvx2();

/// For a test: scans go the way given while it lives (each way only where
/// the build and the processor have it), and as before once it is gone.
class ScopedScanWay {
 public:
  explicit ScopedScanWay(bool popcount, bool avx2 = false);
  ~ScopedScanWay();
  ScopedScanWay(const ScopedScanWay&) = delete;
  ScopedScanWay& operator=(const ScopedScanWay&) = delete;

 private:
  bool popcountBefore_, avx2Before_;
};

}  // namespace lexoran::detail
