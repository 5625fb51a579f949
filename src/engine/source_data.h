#pragma once
// The source-data sheet: a short summary of the parameter set in lines of text,
// shown in the final-select dialog, printed, and written at the bottom of the graph
// screen in black-and-white mode. The lines are code page 866, at most 80 characters.
#include <string>

#include "engine/state.h"
#include "text/parray.h"

namespace tolv::engine {

// Lines 1 ... 7 are written by PrepareSourceData; 8 stays empty unless a line had
// to be broken; 9 and 10 take what further broken lines push down.
using SourceData = PArray<std::string, 1, 10>;

inline constexpr std::size_t kSourceLineLength = 80;
// The text variant fits the final-select dialog (and, after the printer's margin
// of five blanks, the printed line).
inline constexpr std::size_t kSourceTextWidth = 65;

// Builds the lines from the parameter variables. `GraphScreen` false gives the text
// variant (the colons of lines 1 ... 6 moved to column 14, the turn-off angle written
// with its symbol 7Fh); true gives the graph-screen variant (valves and reactor on one
// line, the control system on line 5, the angle written "б"). Lines 6 and 7 (text) or
// line 5 (graph screen) describe the control system only for a regulation against the
// control voltage. A circuit code other than tcNul and tcMost leaves line 1 as it was.
// Every value reads back as the value it shows (the column form where it does so, else
// the shortest exact text). No line is longer than kSourceTextWidth (text) or
// kSourceLineLength (graph screen): a longer one is broken after a comma onto the next
// line, text continuations indented to the colon column, and the graph screen joins
// lines only where the joined line fits; the lines below move down.
void PrepareSourceData(SourceData& SourceData, const Parameters& params, TGraphSelect WhereGraph,
                       bool GraphScreen);

} // namespace tolv::engine
