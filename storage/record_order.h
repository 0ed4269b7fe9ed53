#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

// Ordering records by their start. The record files are appended in time
// order, so they are nearly always sorted; a clock set back, two logs joined
// or a restored backup leave a few records out of place.
namespace tarimetar {

// Sorts items stably by key (a double that is never NaN). Items that break
// the order are taken out, sorted apart and merged back, so a list in order
// but for k displaced items costs O(n + k log k) and moves each item at most
// twice; any other order still comes out right.
template <typename T, typename Key>
void StableSortNearlySorted(std::vector<T>& items, Key key) {
  const std::size_t n = items.size();
  const auto less = [&](const T& a, const T& b) { return key(a) < key(b); };
  if (std::is_sorted(items.begin(), items.end(), less)) return;
  // An item stays in the main run when it is not below the run's last one
  // and not above the next item (unless that next one is itself out of
  // place and the one after it is not below this), so a lone item far too
  // late does not push the rest aside.
  std::vector<std::uint32_t> mainOrigin;
  mainOrigin.reserve(n);
  std::vector<T> outliers;
  std::vector<std::uint32_t> outlierOrigin;
  double last = -std::numeric_limits<double>::infinity();
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double k = key(items[i]);
    const auto notAbove = [&](std::size_t next) { return next >= n || k <= key(items[next]); };
    const bool fits = k >= last && (notAbove(i + 1) || (key(items[i + 1]) < last && notAbove(i + 2)));
    if (fits) {
      if (m != i) items[m] = std::move(items[i]);
      mainOrigin.push_back(static_cast<std::uint32_t>(i));
      ++m;
      last = k;
    } else {
      outliers.push_back(std::move(items[i]));
      outlierOrigin.push_back(static_cast<std::uint32_t>(i));
    }
  }
  std::vector<std::uint32_t> order(outliers.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const double ka = key(outliers[a]);
    const double kb = key(outliers[b]);
    return ka < kb || (ka == kb && a < b);
  });
  // Merge from the back; of equal keys the one later in the file goes last.
  std::size_t i = m;
  std::size_t j = order.size();
  std::size_t w = n;
  while (j > 0) {
    const std::uint32_t o = order[j - 1];
    const bool mainLast = i > 0 && (key(items[i - 1]) > key(outliers[o]) ||
                                    (key(items[i - 1]) == key(outliers[o]) &&
                                     mainOrigin[i - 1] > outlierOrigin[o]));
    if (mainLast) {
      items[--w] = std::move(items[--i]);
    } else {
      items[--w] = std::move(outliers[o]);
      --j;
    }
  }
}

}  // namespace tarimetar
