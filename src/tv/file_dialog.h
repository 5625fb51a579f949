#pragma once
// The file dialog: a name line with its label and history, the list of files and
// folders of the current folder ("~Ф~айлы"), buttons, and the information line of the
// focused entry. Typing a wildcard changes the filter, a folder name (or "..", or a
// folder picked in the list) changes the folder; a file name closes the dialog, and
// fileName() is then the full path. Bad names are refused with "Неверное имя файла.",
// a full path past kMaxPath with "Полное имя длиннее 79 символов." and missing
// folders with "Неверный диск или каталог."; the dialog stays open. A name picked
// from the list opens that very file, also when code page 866 cannot show it exactly
// (it is shown by the nearest letters, '?' where there are none). Up and Down move
// the focus along the column of buttons.
//
//     FileDialog d("*.*", "Считать файл", "Имя", FileDialog::fdOpenButton, 0);
//     if (app.execView(d) != cmCancel) open(d.filePath());
//
// Names on disk are UTF-8 (or a single-byte Cyrillic code page); the dialog shows them
// in code page 866 and returns the real path in filePath().
#include <filesystem>
#include <string>

#include "tv/dialog.h"
#include "tv/directory_listing.h"

namespace tolv::tv {

class InputLine;
class FileList;
class FileInfoPane;
class HistoryButton;

class FileDialog : public Dialog {
public:
    static constexpr uint16_t fdOKButton = 0x0001;      // "O~K~", command cmOK
    static constexpr uint16_t fdOpenButton = 0x0002;    // "~О~ткрыть", command cmFileOpen
    static constexpr uint16_t fdReplaceButton = 0x0004; // "~З~аменить", command cmFileReplace
    static constexpr uint16_t fdClearButton = 0x0008;   // "~О~чистить", command cmFileClear
    static constexpr uint16_t fdHelpButton = 0x0010;    // "Помощь", command cmHelp

    // The longest full path the dialog accepts (code page 866 characters).
    static constexpr int kMaxPath = 79;

    FileDialog(std::string wildcard, std::string title, std::string inputLabel, uint16_t options,
               int historyId, std::filesystem::path folder = std::filesystem::current_path());
    ~FileDialog() override;

    // The chosen file: full path in code page 866, and as a path on disk.
    std::string fileName() const;
    std::filesystem::path filePath() const { return chosen_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& wildcard() const { return wildcard_; }
    InputLine& nameLine() const { return *name_; }
    FileList& fileList() const { return *list_; }

    bool valid(Command command) override;
    void handleEvent(Event& event) override;
    Command execute() override;

private:
    enum class Outcome { File, Stay };
    Outcome accept(const std::string& typed);
    void readFolder();
    void refuse(std::string_view message);

    std::string wildcard_;
    std::filesystem::path folder_;
    std::filesystem::path chosen_;
    InputLine* name_ = nullptr;
    HistoryButton* history_ = nullptr;
    FileList* list_ = nullptr;
    FileInfoPane* info_ = nullptr;
    bool tooMany_ = false;
};

} // namespace tolv::tv
