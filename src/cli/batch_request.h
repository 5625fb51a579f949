#pragma once
// One request of a batch, a JSON object with the fields of one command, turned into
// the words of that command line, so that it is checked and run exactly as the
// command is:
//     {"run":"out","circuit":"zero","set":{"Lp":"0.0046"},"given":"angle",
//      "values":["30","12"],"points":25}
// Fields: run (out, energy, regul, factors), mode, circuit, shape, set (name ->
// value text), data, given, values (texts), points, current, against, two_set.
// Numbers are taken where texts are expected, as their JSON text.
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_result.h"

namespace tolv::cli {

// The words after the program name, "--format json" among them; or why the line is
// not a request (exit code 2).
CommandResult<std::vector<std::string>> requestWords(std::string_view line);

} // namespace tolv::cli
