#pragma once
// The command-line parser, without the start-up of the standard streams. The parser's
// header includes <iostream>, and with this C++ library every file that does gets a
// static object that builds the eight standard streams, and with them the whole C++
// locale, before main: a third of a short command's time, spent whether the command
// writes through a stream or not. The parser only names std::cout and std::cerr, as
// default arguments that the command line never leaves to them, so they are declared
// here and <iostream> itself stays out; the command line writes through
// cli/standard_output.h. With another C++ library nothing changes.
#include <istream>
#include <ostream>

#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
} // namespace std
#endif

#include <CLI/CLI.hpp>
