#pragma once
// The framework's own texts the user sees, in code page 866.
#include <array>
#include <string_view>

#include "text/literal.h"

namespace tolv::tv::texts {

using namespace tolv::text::literals;

inline constexpr std::string_view kWarning = "Предупреждение"_866;
inline constexpr std::string_view kError = "Ошибка"_866;
inline constexpr std::string_view kInformation = "Информация"_866;
inline constexpr std::string_view kConfirm = "Подтверждение"_866;

inline constexpr std::string_view kYes = "~Д~а"_866;
inline constexpr std::string_view kNo = "~Н~ет"_866;
inline constexpr std::string_view kOK = "О~К~"_866;
inline constexpr std::string_view kCancel = "Отмена"_866;

inline constexpr std::string_view kFiles = "~Ф~айлы"_866;
inline constexpr std::string_view kOpen = "~О~ткрыть"_866;
inline constexpr std::string_view kFileOK = "O~K~"_866; // Latin letters
inline constexpr std::string_view kReplace = "~З~аменить"_866;
inline constexpr std::string_view kClear = "~О~чистить"_866;
inline constexpr std::string_view kHelp = "Помощь"_866;
inline constexpr std::string_view kDirectory = "Каталог"_866;
inline constexpr std::string_view kTooManyFiles = "Слишком много файлов."_866;
inline constexpr std::string_view kInvalidDrive = "Неверный диск или каталог."_866;
inline constexpr std::string_view kInvalidFileName = "Неверное имя файла."_866;
inline constexpr std::string_view kPathTooLong = "Полное имя длиннее 79 символов."_866;

inline constexpr std::array<std::string_view, 12> kMonths = {
    "Янв"_866, "Фев"_866, "Мар"_866, "Апр"_866, "Май"_866, "Июн"_866,
    "Июл"_866, "Авг"_866, "Сен"_866, "Окт"_866, "Ноя"_866, "Дек"_866};

// What a terminal too small for the screen shows (UTF-8, written by the terminal
// backend itself), and what the program says on leaving from there.
inline constexpr std::string_view kTerminalTooSmall =
    "Нужен терминал не меньше 80 × 25 знаков, сейчас ";
inline constexpr std::string_view kTerminalTooSmallGoOn =
    "Увеличьте окно терминала, и программа продолжит работу,";
inline constexpr std::string_view kTerminalTooSmallLeave =
    "или нажмите Esc либо Ctrl+C, чтобы выйти из программы.";
inline constexpr std::string_view kLeftTooSmallTerminal =
    "программа закрыта в терминале меньше 80 × 25 знаков, сейчас ";

} // namespace tolv::tv::texts
