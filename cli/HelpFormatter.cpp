#include "HelpFormatter.h"

namespace lexoran {

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  if (!option->nonpositional()) return {};
  if (!option->get_option_text().empty()) return " " + option->get_option_text();
  std::string text;
  if (option->get_type_size() != 0) {
    if (!option->get_type_name().empty()) text += " " + option->get_type_name();
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size) text += " ...";
  }
  return text;
}

}  // namespace lexoran
