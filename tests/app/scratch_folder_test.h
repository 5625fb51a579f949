#pragma once
// A program test that works in a scratch folder of its own, made the current folder
// for the test (where the file dialogs start) and removed afterwards.
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "application_fixture.h"

namespace tolv::app::testing {

class ScratchFolderTest : public ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        saved_ = std::filesystem::current_path();
        // Short: the file dialog takes full paths of at most 79 characters.
        static int serial = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("tolv_s" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(saved_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Opens the file dialog with `key`, types the name and accepts it.
    void chooseName(tv::KeyCode key, std::string_view name) {
        backend.key(key);
        backend.type(cp866(name));
        backend.key(tv::kbEnter);
    }

    std::filesystem::path folder_;
    std::filesystem::path saved_;
};

} // namespace tolv::app::testing
