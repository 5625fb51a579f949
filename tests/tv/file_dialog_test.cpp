// The file dialog in a temporary folder: listing, folders and "..", a typed name, bad
// names, the wildcard, the information line and the shared history.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/screen_block.h"
#include "tv/directory_listing.h"
#include "tv/file_dialog.h"
#include "tv/file_list.h"
#include "tv/history.h"
#include "tv/input_line.h"
#include "tv_fixture.h"

using namespace tolv::tv;
using namespace tolv::tv::testing;
namespace fs = std::filesystem;

namespace {

class FileDialogTest : public TvTest {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("tv_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        fs::create_directories(dir / "Папка");
        write(dir / "b.dat", "12345");
        write(dir / "a.txt", "x");
        write(dir / "данные.dat", "123");
        write(dir / "sub" / "inner.dat", "");
        History::clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }

    std::vector<std::string> shownNames(const FileDialog& d) {
        std::vector<std::string> v;
        for (const auto& e : d.fileList().entries())
            v.push_back(tolv::text::cp866ToUtf8(FileList::shownName(e)));
        return v;
    }
    // The colours of the file list, its scroll bar and the dialog's frame and ground.
    tolv::testing::RoleLegend listRoles() const {
        const ColorScheme& c = app.colorScheme();
        const PaletteKind k = PaletteKind::GrayDialog;
        return {{'n', c.attr(k, ColorRole::ListNormal)},
                {'f', c.attr(k, ColorRole::ListFocused)},
                {'p', c.attr(k, ColorRole::ScrollBarPage)},
                {'b', c.attr(k, ColorRole::FrameActive)},
                {'t', c.attr(k, ColorRole::StaticText)}};
    }
    // True when the screen shows `utf8` somewhere.
    bool shows(const std::string& utf8) { return input.dump().find(utf8) != std::string::npos; }
};

TEST_F(FileDialogTest, ListsFilesThenParentAndFolders) {
    FileDialog d("*.*", cp("Считать файл"), cp("Имя"), FileDialog::fdOpenButton, 0, dir);
    EXPECT_EQ(shownNames(d),
              (std::vector<std::string>{"a.txt", "b.dat", "данные.dat", "../", "sub/", "Папка/"}));
    FileDialog filtered("*.DAT", "", "", FileDialog::fdOKButton, 0, dir);
    EXPECT_EQ(shownNames(filtered),
              (std::vector<std::string>{"b.dat", "данные.dat", "../", "sub/", "Папка/"}))
        << "wildcards match without regard to case";
}

TEST_F(FileDialogTest, DrawsTitleLabelsButtonsAndInformationLine) {
    FileDialog d("*.*", cp("Считать файл"), cp("Имя"),
                 FileDialog::fdOpenButton | FileDialog::fdHelpButton, 0, dir);
    input.then([&] {
        // Title, the name line with its history arrow, the labels, the list (files,
        // then the parent and the folders) and the buttons down the right.
        EXPECT_TRUE(tolv::testing::screenBlockIs(input, 15, 2, R"(
╔═[■]════════════ Считать файл ═════════════════╗
║                                               ║
║  Имя                                          ║
║   *.*                        ▐↓▌   Открыть  ▄ ║
║                                   ▀▀▀▀▀▀▀▀▀▀▀ ║
║  Файлы                                        ║
║   a.txt                      ▲     Отмена   ▄ ║
║   b.dat                      ■    ▀▀▀▀▀▀▀▀▀▀▀ ║
║   данные.dat                 ▒                ║
║   ../                        ▒     Помощь   ▄ ║
║   sub/                       ▒    ▀▀▀▀▀▀▀▀▀▀▀ ║
║   Папка/                     ▒                ║
║                              ▒                ║
║                              ▒                ║
║                              ▒                ║
║                              ▼                ║
║                                               ║
)"));
        // Under them the folder and the wildcard.
        EXPECT_TRUE(shows(tolv::text::cp866ToUtf8(tolv::text::utf8ToCp866(dir.string())) + "/*.*"));
    });
    input.key(kbTab); // into the list: its first entry goes to the name line
    input.then([&] {
        EXPECT_EQ(d.nameLine().text(), "a.txt");
        // The focused list shows its first entry in the focus colour across its width,
        // the others in the list's own, beside the scroll bar.
        EXPECT_TRUE(tolv::testing::rolesBlockIs(input, 15, 8, R"(
bttffffffffffffffffffffffffffffpt
bttnnnnnnnnnnnnnnnnnnnnnnnnnnnnpt
bttnnnnnnnnnnnnnnnnnnnnnnnnnnnnpt
)",
                                                listRoles()));
        // Name, size, month name, year and time of the focused entry.
        std::tm tm{};
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
        static const char* months[] = {"Янв", "Фев", "Мар", "Апр", "Май", "Июн",
                                       "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"};
        EXPECT_TRUE(shows(months[tm.tm_mon])) << screenText();
        EXPECT_TRUE(shows(std::to_string(tm.tm_year + 1900)));
    });
    input.key(kbDown);
    input.key(kbDown);
    input.key(kbDown);
    input.key(kbDown); // sub/
    input.then([&] {
        EXPECT_EQ(d.nameLine().text(), "sub/");
        EXPECT_TRUE(shows("Каталог")) << screenText();
    });
    input.key(kbEsc);
    EXPECT_EQ(app.execView(d), cmCancel);
}

TEST_F(FileDialogTest, TypedNameReturnsTheFullPath) {
    FileDialog d("*.*", cp("Записать файл"), cp("Имя"), FileDialog::fdOKButton, 0, dir);
    input.type(cp("новый.dat"));
    input.key(kbEnter);
    EXPECT_EQ(app.execView(d), cmOK);
    EXPECT_EQ(d.filePath(), dir / "новый.dat");
    EXPECT_EQ(d.fileName(), tolv::text::utf8ToCp866((dir / "новый.dat").string()));
}

TEST_F(FileDialogTest, FoldersAndParentChangeTheListingWithoutClosing) {
    FileDialog d("*.dat", "", cp("Имя"), FileDialog::fdOpenButton, 0, dir);
    input.type("sub");
    input.key(kbEnter);
    input.then([&] {
        EXPECT_EQ(d.folder(), fs::weakly_canonical(dir / "sub"));
        EXPECT_EQ(shownNames(d), (std::vector<std::string>{"inner.dat", "../"}));
        EXPECT_EQ(d.nameLine().text(), "*.dat");
    });
    // Pick ".." in the list with the keyboard: Tab, Down, Enter (the default button).
    input.key(kbTab);
    input.key(kbDown);
    input.key(kbEnter);
    input.then([&] { EXPECT_EQ(d.folder(), fs::weakly_canonical(dir)); });
    input.key(kbEsc);
    EXPECT_EQ(app.execView(d), cmCancel);
}

TEST_F(FileDialogTest, DoubleClickOnAFileOpensIt) {
    FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOpenButton, 0, dir);
    // Where the list's second line (b.dat) lands once the dialog is centred.
    app.desktop()->insertView(d);
    Point second = d.fileList().makeGlobal({2, 1});
    app.desktop()->remove(d);
    input.click(second, false);
    input.click(second, true);
    EXPECT_EQ(app.execView(d), cmFileOpen);
    EXPECT_EQ(d.filePath(), dir / "b.dat");
}

TEST_F(FileDialogTest, BadNamesAreRefusedWithAMessageAndTheDialogStaysOpen) {
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {{"bad|name", "Неверное имя файла."},
                 {"   ", "Неверное имя файла."},
                 {"nowhere/x.dat", "Неверный диск или каталог."},
                 {"nowhere/*.dat", "Неверный диск или каталог."},
                 {"missing/", "Неверный диск или каталог."},
                 // The folder and the name together pass the 79-character limit.
                 {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                  "Полное имя длиннее 79 символов."}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application a(in);
        FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOKButton, 0, dir);
        bool seen = false;
        in.type(cp(c.typed));
        in.key(kbEnter);
        in.then([&] {
            std::string screen = in.dump();
            seen = screen.find(c.message) != std::string::npos &&
                   screen.find("Ошибка") != std::string::npos;
        });
        in.key(kbEnter); // closes the message box
        in.then([&] { EXPECT_TRUE(d.getState(View::sfModal)) << c.typed; });
        in.key(kbEsc);
        EXPECT_EQ(a.execView(d), cmCancel) << c.typed;
        EXPECT_TRUE(seen) << c.typed << "\n" << in.dump();
    }
}

// Names code page 866 cannot show as they are: listed by their nearest letters (or
// read from the code page they were written in), and picked from the list they
// open the very file, '?' included.
TEST_F(FileDialogTest, ForeignNamesAreShownAsNearAsTheCodePageAllowsAndOpen) {
    struct Case {
        std::string onDisk;
        const char* shown;
        int downs; // from the first line of the list
    } cases[] = {{"日本.dat", "??.dat", 0},
                 {"café.dat", "cafe.dat", 3},
                 {"\xc4\xe0\xed\xed\xfb\xe5.DAT", "Данные.DAT", 4}}; // Windows-1251
    for (const auto& c : cases) write(dir / c.onDisk, "x");
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application a(in);
        FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOpenButton, 0, dir);
        in.key(kbTab);
        for (int i = 0; i < c.downs; ++i) in.key(kbDown);
        in.then([&] {
            EXPECT_EQ(tolv::text::cp866ToUtf8(d.nameLine().text()), c.shown);
            std::string screen = in.dump();
            for (const auto& other : cases)
                EXPECT_NE(screen.find(other.shown), std::string::npos) << other.shown << screen;
        });
        in.key(kbEnter);
        EXPECT_EQ(a.execView(d), cmFileOpen) << c.shown;
        EXPECT_EQ(d.filePath(), dir / c.onDisk) << c.shown;
    }
}

// Up and Down walk the column of buttons (wrapping); Enter presses the one reached.
TEST_F(FileDialogTest, UpAndDownMoveAlongTheButtons) {
    struct Case {
        std::vector<KeyCode> keys;
        Command result;
    } cases[] = {{{kbDown}, cmCancel},
                 {{kbDown, kbDown}, cmFileOpen},
                 {{kbUp}, cmCancel},
                 {{kbDown, kbUp}, cmFileOpen}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application a(in);
        FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOpenButton, 0, dir);
        in.type("b.dat");
        for (int i = 0; i < 2; ++i) in.key(kbTab); // from the name line by the list
        for (KeyCode k : c.keys) in.key(k);
        in.key(kbEnter);
        EXPECT_EQ(a.execView(d), c.result) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

// After a refused name the user types the right one: it replaces the refused text,
// also when the list had the focus, instead of being added to it.
TEST_F(FileDialogTest, NameTypedAfterARefusalReplacesTheRefusedText) {
    FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOKButton, 0, dir);
    input.type(cp("nowhere/x.dat"));
    input.key(kbEnter);
    input.key(kbEnter); // closes the message box
    input.then([&] {
        EXPECT_TRUE(d.nameLine().focused());
        EXPECT_TRUE(d.nameLine().hasSelection());
    });
    input.type(cp("b.dat"));
    input.key(kbEnter);
    EXPECT_EQ(app.execView(d), cmOK);
    EXPECT_EQ(d.filePath(), dir / "b.dat");
}

TEST_F(FileDialogTest, TypedWildcardChangesTheFilter) {
    FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOKButton, 0, dir);
    input.type("*.txt");
    input.key(kbEnter);
    input.then([&] {
        EXPECT_EQ(d.wildcard(), "*.txt");
        EXPECT_EQ(shownNames(d), (std::vector<std::string>{"a.txt", "../", "sub/", "Папка/"}));
    });
    input.key(kbEsc);
    app.execView(d);
}

TEST_F(FileDialogTest, HistoryIsSharedByNumber) {
    {
        FileDialog d("*.*", "", cp("Имя"), FileDialog::fdOKButton, 7, dir);
        input.type("first.dat");
        input.key(kbEnter);
        ASSERT_EQ(app.execView(d), cmOK);
    }
    EXPECT_EQ(History::entries(7), (std::vector<std::string>{"first.dat"}));
    EXPECT_TRUE(History::entries(8).empty());
    HeadlessBackend in;
    Application a(in);
    FileDialog again("*.*", "", cp("Имя"), FileDialog::fdOpenButton, 7, dir);
    in.key(kbDown);  // opens the history list of the name line
    in.key(kbEnter); // takes its first entry
    in.then([&] { EXPECT_EQ(again.nameLine().text(), "first.dat") << in.dump(); });
    in.key(kbEnter);
    EXPECT_EQ(a.execView(again), cmFileOpen);
    EXPECT_EQ(again.filePath(), dir / "first.dat");
}

TEST(DirectoryListingMatch, WildcardsLikeTheOldSystem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"*.*", "DATA", true},      {"*.*", "a.b", true},     {"*.dat", "X.DAT", true},
                 {"*.dat", "x.data", false}, {"?.txt", "a.txt", true}, {"?.txt", "ab.txt", false},
                 {"d*", "data", true},       {"d*", "adata", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryListing::matches(c.pattern, c.name), c.match)
            << c.pattern << " " << c.name;
}

} // namespace
