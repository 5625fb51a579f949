#pragma once
// A one-line text field holding at most maxLength characters (code page 866). Its data
// is the text. The whole text is selected when it gets the focus or new data, so what
// is typed first replaces it. Left/Right/Home/End move the cursor, Backspace and
// Delete remove a character (or the selection). Arrows at the ends show that the text
// goes on beyond the field. A field width - 2 characters wide inside its arrow cells
// shows every text of that length whole, from its first character.
#include <string>

#include "tv/view.h"

namespace tolv::tv {

class InputLine : public View {
public:
    InputLine(const Rect& bounds, int maxLength);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int maxLength() const { return maxLength_; }
    int cursorPos() const { return curPos_; }
    bool hasSelection() const { return selEnd_ > selStart_; }
    void selectAll(bool enable);

    bool hasData() const override { return true; }
    DataValue getData() const override { return text_; }
    void setData(const DataValue& v) override;

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;
    void focusChanged(bool gained) override;

private:
    void deleteSelection();
    void adjustFirst();

    std::string text_;
    int maxLength_;
    int curPos_ = 0;
    int firstPos_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
};

} // namespace tolv::tv
