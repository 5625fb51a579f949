#pragma once
// The framework's own texts the user sees, in code page 866, in the language of the run.
#include <array>
#include <string_view>

#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::tv::texts {

using namespace tolv::text::literals;

inline std::string_view kWarning() {
    return "Предупреждение"_tr;
}
inline std::string_view kError() {
    return "Ошибка"_tr;
}
inline std::string_view kInformation() {
    return "Информация"_tr;
}
inline std::string_view kConfirm() {
    return "Подтверждение"_tr;
}

inline std::string_view kYes() {
    return "~Д~а"_tr;
}
inline std::string_view kNo() {
    return "~Н~ет"_tr;
}
inline std::string_view kOK() {
    return "О~К~"_tr;
}
inline std::string_view kCancel() {
    return "Отмена"_tr;
}

inline std::string_view kFiles() {
    return "~Ф~айлы"_tr;
}
inline std::string_view kOpen() {
    return "~О~ткрыть"_tr;
}
inline constexpr std::string_view kFileOK = "O~K~"_866; // Latin letters
inline std::string_view kReplace() {
    return "~З~аменить"_tr;
}
inline std::string_view kClear() {
    return "~О~чистить"_tr;
}
inline std::string_view kHelp() {
    return "Помощь"_tr;
}
inline std::string_view kDirectory() {
    return "Каталог"_tr;
}
inline std::string_view kTooManyFiles() {
    return "Слишком много файлов."_tr;
}
inline std::string_view kInvalidDrive() {
    return "Неверный диск или каталог."_tr;
}
inline std::string_view kInvalidFileName() {
    return "Неверное имя файла."_tr;
}
inline std::string_view kPathTooLong() {
    return "Полное имя длиннее 79 символов."_tr;
}

inline std::array<std::string_view, 12> kMonths() {
    return {"Янв"_tr, "Фев"_tr, "Мар"_tr, "Апр"_tr, "Май"_tr, "Июн"_tr,
            "Июл"_tr, "Авг"_tr, "Сен"_tr, "Окт"_tr, "Ноя"_tr, "Дек"_tr};
}

// What a terminal too small for the screen shows (UTF-8, written by the terminal
// backend itself), and what the program says on leaving from there.
inline std::string_view kTerminalTooSmall() {
    return "Нужен терминал не меньше 80 × 25 знаков, сейчас "_tr;
}
inline std::string_view kTerminalTooSmallGoOn() {
    return "Увеличьте окно терминала, и программа продолжит работу,"_tr;
}
inline std::string_view kTerminalTooSmallLeave() {
    return "или нажмите Esc либо Ctrl+C, чтобы выйти из программы."_tr;
}
inline std::string_view kLeftTooSmallTerminal() {
    return "программа закрыта в терминале меньше 80 × 25 знаков, сейчас "_tr;
}

} // namespace tolv::tv::texts
