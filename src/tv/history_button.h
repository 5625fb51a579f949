#pragma once
// The small arrow beside an input line that opens the list of earlier entries of its
// history number (a click on it, or Down in the input line). Picking an entry with
// Enter or a double click puts it into the input line; Esc leaves the line as it was.
// After a dialog ends with anything but Cancel, call record() to keep the line's text.
#include "tv/view.h"

namespace tolv::tv {

class InputLine;

class HistoryButton : public View {
public:
    HistoryButton(const Rect& bounds, InputLine& link, int historyId);

    int historyId() const { return historyId_; }
    void record();
    // Opens the list modally inside the owner; true when an entry was taken.
    bool open();

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    InputLine& link_;
    int historyId_;
};

} // namespace tolv::tv
