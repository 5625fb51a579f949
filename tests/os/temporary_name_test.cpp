// A file planted at a name the writer will try for its temporary file or its back-up
// link is neither opened, written, followed nor removed: the writer takes the next name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_bytes.h"
#include "common/scratch_folder.h"
#include "os/output_file.h"

namespace fs = std::filesystem;
using tolv::fixtures::readFile;
using tolv::os::BackupRule;
using tolv::os::writeFileAtomically;

namespace {

// Shares the ".tolv-" prefix with the fresh names, so leftovers() has to leave it out by name.
constexpr const char* kPlanted = ".tolv-planted";

// Every odd call gives the planted name, so that each name the writer needs is first
// tried where the plant is.
int calls = 0;
// Calls 1 to 4 give the plant, ".tolv-fresh2", the plant and ".tolv-fresh4"; the number keeps the
// fresh names apart.
std::string plantedEveryOtherTime() {
    ++calls;
    return calls % 2 == 1 ? kPlanted : ".tolv-fresh" + std::to_string(calls);
}
// No free name ever comes, so the write can end only if the writer gives up by itself.
std::string plantedAlways() {
    return kPlanted;
}

// Each kind betrays a different slip: writing through the first or the last would change the
// victim, and opening the second with plain creation would make the missing target appear.
enum class Plant { LinkToFile, LinkToNothing, HardLink };
constexpr Plant kPlants[] = {Plant::LinkToFile, Plant::LinkToNothing, Plant::HardLink};
const char* nameOf(Plant kind) {
    switch (kind) {
    case Plant::LinkToFile:
        return "a symbolic link to a file";
    case Plant::LinkToNothing:
        return "a symbolic link to nothing";
    case Plant::HardLink:
        return "a hard link";
    }
    return "";
}

class TemporaryNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tolv::fixtures::freshScratchFolder("tolv-tmpname");
        fs::create_directories(dir / "elsewhere");
        std::ofstream(victim(), std::ios::binary) << "victim";
        calls = 0;
    }
    void TearDown() override {
        // Both tests clear the source themselves; this covers one that is left early by an
        // exception, so that planted names do not reach a later test.
        tolv::os::setTemporaryNameSource(nullptr);
        tolv::fixtures::removeScratchFolder(dir);
    }
    fs::path victim() const { return dir / "elsewhere" / "victim"; }
    fs::path nowhere() const { return dir / "elsewhere" / "nowhere"; }
    fs::path planted() const { return dir / kPlanted; }
    void plant(Plant kind) const {
        switch (kind) {
        case Plant::LinkToFile:
            fs::create_symlink(victim(), planted());
            break;
        case Plant::LinkToNothing:
            fs::create_symlink(nowhere(), planted());
            break;
        case Plant::HardLink:
            fs::create_hard_link(victim(), planted());
            break;
        }
    }
    // The plant and what it points to are as they were.
    void expectPlantUntouched(Plant kind) const {
        EXPECT_EQ(readFile(victim()), "victim");
        // symlink_status looks at the entry itself, so even a dangling link left here would count.
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere())));
        // A plain exists(path) follows links and would report the untouched link to nothing as
        // missing.
        ASSERT_TRUE(fs::exists(fs::symlink_status(planted())));
        if (kind == Plant::HardLink) {
            EXPECT_TRUE(fs::equivalent(planted(), victim()));
            // Two names, the victim and the plant: 1 would mean the plant was removed or replaced,
            // 3 that another link to the victim was made.
            EXPECT_EQ(fs::hard_link_count(victim()), 2u);
        } else {
            EXPECT_EQ(fs::read_symlink(planted()),
                      kind == Plant::LinkToFile ? victim() : nowhere());
        }
    }
    // Names starting with ".tolv-" other than the plant.
    int leftovers() const {
        int found = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // rfind from position 0 can match only at the start, so this tests the prefix; the
            // bool adds 0 or 1.
            found += name.rfind(".tolv-", 0) == 0 && name != kPlanted;
        }
        return found;
    }
    fs::path dir;
};

} // namespace

TEST_F(TemporaryNameTest, APlantedNameIsPassedOverForTheNextOne) {
    for (Plant kind : kPlants) {
        for (bool replacing : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + (replacing ? ", replacing" : ", new file"));
            // Removing a link leaves its target alone, and a missing file is no error, so the
            // first round passes here too.
            fs::remove(planted());
            fs::remove(dir / "out.dat");
            fs::remove(dir / "out.BAK");
            if (replacing) std::ofstream(dir / "out.dat", std::ios::binary) << "old";
            plant(kind);
            // Starts each round on an odd call, so that the plant comes first and the count below
            // belongs to this write alone.
            calls = 0;
            tolv::os::setTemporaryNameSource(plantedEveryOtherTime);
            const auto written =
                writeFileAtomically((dir / "out.dat").string(), "fresh", BackupRule::BakExtension);
            // Cleared before the assertion, which leaves the test at once when it fails.
            tolv::os::setTemporaryNameSource(nullptr);
            ASSERT_TRUE(written) << written.error().step << ": " << written.error().reason;
            EXPECT_EQ(readFile(dir / "out.dat"), "fresh");
            if (replacing) {
                EXPECT_EQ(readFile(dir / "out.BAK"), "old");
            }
            // A new file: one name; a replaced one: a second for the back-up link.
            EXPECT_EQ(calls, replacing ? 4 : 2);
            expectPlantUntouched(kind);
            EXPECT_EQ(leftovers(), 0);
        }
    }
}

TEST_F(TemporaryNameTest, OnlyPlantedNamesFailTheWriteAndKeepEverything) {
    // Written once, outside the loop: the same file has to survive the failed write of every
    // round.
    std::ofstream(dir / "out.dat", std::ios::binary) << "old";
    for (Plant kind : kPlants) {
        SCOPED_TRACE(nameOf(kind));
        fs::remove(planted());
        plant(kind);
        tolv::os::setTemporaryNameSource(plantedAlways);
        const auto written = writeFileAtomically((dir / "out.dat").string(), "fresh");
        tolv::os::setTemporaryNameSource(nullptr);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().step, "create");
        // Exclusive creation reports EEXIST for any existing entry, even a symbolic link to
        // nothing, so all three kinds end with the same error.
        EXPECT_EQ(written.error().error, EEXIST);
        EXPECT_EQ(readFile(dir / "out.dat"), "old");
        expectPlantUntouched(kind);
        EXPECT_EQ(leftovers(), 0);
    }
}
