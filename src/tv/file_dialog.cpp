/*
 * Lets the user pick a file by typing a name, wildcard or folder, or by choosing from a list. The
 * constructor builds the controls and fills the list through readFolder, which is used again when
 * the folder or wildcard changes. A closing command other than cancel or close goes through valid
 * to accept, which moves to another folder, refuses with a message, or stores the path in chosen_;
 * of these, only the last lets the dialog close. Focus moves in the list come back as broadcasts,
 * which handleEvent passes on to the name line and the info pane.
 */
#include "tv/file_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "text/cp866.h"
#include "text/file_name_text.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/file_info_pane.h"
#include "tv/file_list.h"
#include "tv/history_button.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/message_box.h"
#include "tv/scroll_bar.h"
#include "tv/texts.h"

namespace tolv::tv {

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 49;
constexpr int kHeight = 20;

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// Characters no file name of the program may hold (besides the folder separator).
bool badNameChar(unsigned char c) {
    return c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|' || c == '\\';
}

std::string shownPath(const fs::path& p) {
    return text::fileNameToCp866(p.string());
}

} // namespace

FileDialog::FileDialog(std::string wildcard, std::string title, std::string inputLabel,
                       uint16_t options, int historyId, fs::path folder)
    : Dialog(Rect(0, 0, kWidth, kHeight), std::move(title)), wildcard_(std::move(wildcard)) {
    setOptions(ofCenterX | ofCenterY, true);
    std::error_code ec;
    // With an error code, weakly_canonical returns an empty path on failure, so the next line
    // falls back to the current folder.
    folder_ = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (folder_.empty()) folder_ = fs::current_path(ec);

    name_ = insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), kMaxPath));
    name_->setText(wildcard_);
    history_ = insert(std::make_unique<HistoryButton>(Rect(31, 3, 34, 4), *name_, historyId));
    insert(
        std::make_unique<Label>(Rect(2, 2, 4 + visibleLength(inputLabel), 3), inputLabel, name_));

    auto* bar = insert(std::make_unique<ScrollBar>(Rect(31, 6, 32, 16)));
    list_ = insert(std::make_unique<FileList>(Rect(3, 6, 31, 16), bar));
    insert(std::make_unique<Label>(Rect(2, 5, 4 + visibleLength(texts::kFiles()), 6),
                                   std::string(texts::kFiles()), list_));

    struct Choice {
        uint16_t flag;
        std::string_view title;
        Command command;
    };
    const Choice choices[] = {{fdOpenButton, texts::kOpen(), cmFileOpen},
                              {fdOKButton, texts::kFileOK, cmOK},
                              {fdReplaceButton, texts::kReplace(), cmFileReplace},
                              {fdClearButton, texts::kClear(), cmFileClear},
                              {0xFFFF, texts::kCancel(), cmCancel},
                              {fdHelpButton, texts::kHelp(), cmHelp}};
    // Buttons two rows high are placed three rows apart, at 3, 6, 9 and so on, without gaps for
    // those the options leave out. The first one placed becomes the default, whichever it is.
    int y = 3;
    bool first = true;
    for (const auto& c : choices) {
        if (!(options & c.flag)) continue;
        uint8_t flags = first ? Button::bfDefault : Button::bfNormal;
        insert(std::make_unique<Button>(Rect(35, y, 47, y + 2), std::string(c.title), c.command,
                                        flags));
        first = false;
        y += 3;
    }
    info_ = insert(std::make_unique<FileInfoPane>(Rect(1, 17, kWidth - 1, 19)));
    // Needs list_ and info_, so it comes after both are inserted. The dialog is not modal yet: if
    // the folder holds too many files, tooMany_ stays set and execute reports it.
    readFolder();
    name_->focus();
}

FileDialog::~FileDialog() = default;

std::string FileDialog::fileName() const {
    return shownPath(chosen_);
}

void FileDialog::readFolder() {
    auto listing = DirectoryListing::read(folder_, wildcard_);
    tooMany_ = listing.status() == DirectoryListing::Status::TooMany;
    list_->setEntries(listing.entries());
    std::string folder = shownPath(folder_);
    if (folder.empty() || folder.back() != '/') folder += '/';
    info_->setFolder(folder + wildcard_);
    info_->setEntry(list_->focusedEntry());
    if (tooMany_ && application() && getState(sfModal)) {
        tooMany_ = false;
        refuse(texts::kTooManyFiles());
    }
}

void FileDialog::refuse(std::string_view message) {
    if (Application* app = application())
        messageBox(*app, "\x03" + std::string(message), mfError | mfOKButton);
    // Back in the name line with its text selected: what is typed next replaces it.
    if (name_) {
        name_->focus();
        name_->selectAll(true);
    }
}

// The order of the checks matters: wildcard and folder are tried before the file checks, and both
// change the listing and return Stay. chosen_ is set at the very end, so a refused name leaves the
// former choice. The file itself is not required to exist, but its folder is.
FileDialog::Outcome FileDialog::accept(const std::string& typedText) {
    std::string typed = trimmed(typedText);
    if (typed.empty()) {
        refuse(texts::kInvalidFileName());
        return Outcome::Stay;
    }
    // A name picked from the list keeps its real path, also when code page 866 cannot
    // show every character of it: a '?' it shows for one is no wildcard then. The
    // focused entry comes first, as two names may look alike.
    fs::path p;
    const FileEntry* focused = list_->focusedEntry();
    if (focused && FileList::shownName(*focused) == typed) p = focused->path;
    for (const auto& e : list_->entries())
        if (p.empty() && FileList::shownName(e) == typed) p = e.path;
    const bool picked = !p.empty();
    if (!picked) {
        p = fs::path(text::cp866ToUtf8(typed));
        // A relative name counts from the listed folder, not the process's: ../a.txt in /data/in
        // becomes /data/a.txt once normalized.
        if (p.is_relative()) p = folder_ / p;
    }
    p = p.lexically_normal();
    std::error_code ec;
    std::string leaf = text::fileNameToCp866(p.filename().string());
    if (!picked && hasWildcard(leaf)) {
        fs::path dir = p.parent_path();
        if (!fs::is_directory(dir, ec)) {
            refuse(texts::kInvalidDrive());
            return Outcome::Stay;
        }
        folder_ = fs::weakly_canonical(dir, ec);
        // Typing sub/?.dat in /data lists /data/sub and leaves ?.dat as the wildcard for folders
        // opened later.
        wildcard_ = leaf;
        readFolder();
        // Set after readFolder, as refilling the list may broadcast a focused file whose name
        // would land in this line.
        name_->setText(wildcard_);
        return Outcome::Stay;
    }
    if (fs::is_directory(p, ec)) {
        folder_ = fs::weakly_canonical(p, ec);
        readFolder();
        name_->setText(wildcard_);
        return Outcome::Stay;
    }
    if (typed.back() == '/' || leaf.empty()) {
        refuse(texts::kInvalidDrive());
        return Outcome::Stay;
    }
    if (!fs::is_directory(p.parent_path(), ec)) {
        refuse(texts::kInvalidDrive());
        return Outcome::Stay;
    }
    // The length is counted in bytes of the real name, not of leaf: 128 Cyrillic letters take 256
    // bytes in UTF-8 and are refused.
    bool bad = leaf == "." || leaf == ".." || p.filename().string().size() > 255;
    // A file that is listed exists under its name, whatever characters it holds.
    if (!picked)
        for (unsigned char c : leaf) bad = bad || badNameChar(c);
    if (bad) {
        refuse(texts::kInvalidFileName());
        return Outcome::Stay;
    }
    if (static_cast<int>(shownPath(p).size()) > kMaxPath) {
        refuse(texts::kPathTooLong());
        return Outcome::Stay;
    }
    chosen_ = p;
    return Outcome::File;
}

// More than a question: for commands other than cancel and close it runs accept, which may change
// the folder or show a message. The name enters the history only once a file has been accepted.
bool FileDialog::valid(Command command) {
    if (command == cmCancel || command == cmClose) return true;
    if (accept(name_->text()) != Outcome::File) return false;
    history_->record();
    return true;
}

void FileDialog::handleEvent(Event& event) {
    // The buttons stand in a column: Up and Down move along it.
    if (event.what == EventType::KeyDown && (event.key.code == kbUp || event.key.code == kbDown)) {
        if (auto* focused = dynamic_cast<Button*>(current())) {
            std::vector<Button*> column;
            for (View* v : children())
                if (auto* b = dynamic_cast<Button*>(v); b && !b->getState(sfDisabled))
                    column.push_back(b);
            const auto at = std::find(column.begin(), column.end(), focused) - column.begin();
            const auto n = static_cast<std::ptrdiff_t>(column.size());
            // Adding n - 1 steps back without going negative: with four buttons, Up from 0 gives 3
            // % 4 = 3, and Down from 3 gives 4 % 4 = 0.
            const auto next = (at + (event.key.code == kbUp ? n - 1 : 1)) % n;
            column[static_cast<size_t>(next)]->focus();
            event.clear();
            return;
        }
    }
    // Dialog ends on OK, Cancel, Yes and No, so these three commands are ended here under the same
    // valid test. The event is cleared even when the name was refused, so it goes no further.
    if (event.what == EventType::Command && getState(sfModal) &&
        (event.command == cmFileOpen || event.command == cmFileReplace ||
         event.command == cmFileClear)) {
        if (valid(event.command)) endModal(event.command);
        event.clear();
        return;
    }
    Dialog::handleEvent(event);
    if (event.what != EventType::Broadcast) return;
    if (event.command == cmFileFocused) {
        auto* entry = static_cast<const FileEntry*>(event.info);
        if (info_) info_->setEntry(entry);
        // The name follows the list only while the list has the focus, so a refill does not
        // overwrite what is being typed.
        if (entry && list_ && list_->focused()) name_->setText(FileList::shownName(*entry));
    } else if (event.command == cmListItemSelected && event.info == list_) {
        // A double click on a line does what the default button does.
        for (View* v : children())
            if (auto* b = dynamic_cast<Button*>(v); b && b->isDefault()) b->press();
    }
}

Command FileDialog::execute() {
    if (tooMany_) {
        tooMany_ = false;
        refuse(texts::kTooManyFiles());
    }
    return Dialog::execute();
}

} // namespace tolv::tv
