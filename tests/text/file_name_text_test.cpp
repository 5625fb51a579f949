// File names shown in code page 866: UTF-8 names with letters it lacks, and names
// in a single-byte Cyrillic code page.
#include <gtest/gtest.h>

#include "text/cp866.h"
#include "text/file_name_text.h"

using namespace tolv::text;

TEST(FileNameText, NamesOnDiskAsCodePage866ShowsThem) {
    struct Case {
        const char* onDisk; // bytes as the file system holds them
        const char* shown;  // UTF-8 of the code page 866 text
    } cases[] = {
        {"DATA.DAT", "DATA.DAT"},
        {"Данные №1.dat", "Данные №1.dat"},             // all in the code page
        {"café.dat", "cafe.dat"},                       // Latin letters by their base
        {"Straße_Œuvre.txt", "Strasse_OEuvre.txt"},     // letters that take two
        {"Łódź–Žilina.dat", "Lodz-Zilina.dat"},         // Latin Extended-A, en dash
        {"Біла ґ.dat", "Бiла г.dat"},                   // Ukrainian і and ґ
        {"日本.dat", "??.dat"},                         // nothing near: '?'
        {"\x84\xa0\xad\xad\xeb\xa5.DAT", "Данные.DAT"}, // code page 866 bytes
        {"\xc4\xe0\xed\xed\xfb\xe5.DAT", "Данные.DAT"}, // Windows-1251 bytes
        {"\xce\xf2\xf7\xb8\xf2", "Отчёт"},              // B8h: no letter of 866
        {"x\x98y\xff", "x?yя"},                         // 98h has no 1251 letter
        {"a/b\xc3\xa9/c", "a/be/c"},                    // a whole path
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp866ToUtf8(fileNameToCp866(c.onDisk)), c.shown) << c.onDisk;
}

TEST(FileNameText, Utf8IsRecognisedExactly) {
    EXPECT_TRUE(isUtf8("plain"));
    EXPECT_TRUE(isUtf8("Данные é 日本 \xef\xbf\xbd")); // U+FFFD itself is UTF-8
    EXPECT_FALSE(isUtf8("caf\xe9"));
    EXPECT_FALSE(isUtf8("\xc0\xaf"));         // overlong "/"
    EXPECT_FALSE(isUtf8("\xed\xa0\x80"));     // a surrogate
    EXPECT_FALSE(isUtf8("\xd0"));             // cut short
    EXPECT_FALSE(isUtf8("\xf4\x90\x80\x80")); // past U+10FFFF
}
