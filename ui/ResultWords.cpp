#include "ResultWords.h"

#include <algorithm>

namespace lexoran {

void ResultWords::Grow(std::size_t atLeast) {
  text_.resize(std::max(atLeast, 2 * text_.size()));
}

}  // namespace lexoran
