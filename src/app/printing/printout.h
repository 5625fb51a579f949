#pragma once
// What the two printouts share: the question before printing and the report of
// where the lines went.
#include <string>
#include <vector>

#include "app/printing/printer.h"

namespace tolv::tv {
class Application;
}

namespace tolv::app {

// "Вы уверены ?" with Yes and No; true only for Yes.
bool confirmPrinting(tv::Application& app);

// Sends the lines and tells the user what became of them (a print command still
// running after half a second shows "ИДЁТ ПЕЧАТЬ" and is ended by Esc): nothing to say when the
// printer took them or TOLV_PRINTER named the file; an information box naming LPT1.TXT
// when the spooler was not usable; an error box when they could not be printed.
// Returns the result for the caller's records.
PrintResult printAndReport(tv::Application& app, const Printer& printer,
                           const std::vector<std::string>& cp866Lines);

// The message texts (code page 866), for the boxes above.
std::string fallbackMessage(const PrintResult& result);
std::string failureMessage(const PrintResult& result);

} // namespace tolv::app
