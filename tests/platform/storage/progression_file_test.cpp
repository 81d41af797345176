// The progression file: what a bad file does (it is kept aside and nothing good is lost), a
// read-only folder, and a process killed in the middle of a burst of saves.
#include "platform/storage/progression_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "base/console.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/local_service.hpp"
#include "tests/rules/console_capture.hpp"
#include "tests/temp_folder.hpp"

namespace tierfall::platform {
namespace {

namespace fs = std::filesystem;

class DataFolder : public testing::TempFolder {
protected:
    fs::path file() const { return folder / kProgressionFileName; }

    // Reads in binary so comparisons are byte for byte; a file that cannot be opened gives an
    // empty string, not an error.
    static std::string bytes_of(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next line of a test reads it.
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The files moved aside.
    std::vector<fs::path> aside() const {
        // Directory order is unspecified, so tests take the first entry only after asserting that
        // there is exactly one.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".bad-") != std::string::npos) found.push_back(entry.path());
        return found;
    }
};

// Two calls with the same count give equal records, which lets tests compare a loaded record with
// a fresh one. The pointer from find_unlock is dereferenced unchecked, so the record must hold a
// YellowBoard entry once normalise has run.
Metaprogression played(std::int64_t runs) {
    Metaprogression record;
    normalise(record);
    record.runs = runs;
    record.last_board = "RedBoard";
    record.find_unlock("YellowBoard")->completed = {"Chill"};
    return record;
}

using ProgressionFileTest = DataFolder;

TEST_F(ProgressionFileTest, SavesAndLoadsAndKeepsThePreviousFileAsBackup) {
    ProgressionFile store(folder);
    EXPECT_FALSE(store.load());  // nothing yet
    ASSERT_TRUE(store.save(played(1)));
    // The second save is what creates the backup: record 2 becomes the file and record 1 moves to
    // the backup path.
    ASSERT_TRUE(store.save(played(2)));
    // A new ProgressionFile is used so that the record must come from disk and not from anything
    // the first object remembers.
    EXPECT_EQ(ProgressionFile(folder).load(), played(2));
    const ReadRecord backup = unpack_file_json(bytes_of(backup_path(file())));
    ASSERT_TRUE(backup.record);
    EXPECT_EQ(backup.record->runs, 1);
    EXPECT_FALSE(fs::exists(folder / "user_metaprogression.tmp"));
}

// A file that does not read: it is moved aside with a console line, the backup is used, and the
// next save writes a new file beside the kept one.
struct Damage {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    // A plain function pointer, so the lambdas given here cannot capture; the damage is worked out
    // from the good file's bytes alone.
    std::string (*bytes)(const std::string& good);
};

class BadProgressionFile : public DataFolder, public ::testing::WithParamInterface<Damage> {};

TEST_P(BadProgressionFile, IsKeptAsideAndTheBackupIsUsed) {
    {
        // After these saves the file holds 5 runs and the backup 4, so the count loaded later
        // tells which one was read.
        ProgressionFile store(folder);
        ASSERT_TRUE(store.save(played(4)));
        ASSERT_TRUE(store.save(played(5)));
    }
    const std::string bad = GetParam().bytes(bytes_of(file()));
    write(file(), bad);

    testing::ConsoleCapture console;
    ProgressionFile store(folder);
    const std::optional<Metaprogression> loaded = store.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->runs, 4);  // the backup's
    ASSERT_EQ(aside().size(), 1u);
    EXPECT_EQ(bytes_of(aside()[0]), bad);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_NE(console.lines[0].find("could not be read"), std::string::npos) << console.lines[0];
    EXPECT_NE(console.lines[0].find(aside()[0].string()), std::string::npos) << console.lines[0];

    ASSERT_TRUE(store.save(*loaded));
    // Checked again after the save, because the new file must not replace or alter the kept one.
    EXPECT_EQ(bytes_of(aside()[0]), bad);
    EXPECT_EQ(ProgressionFile(folder).load(), *loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, BadProgressionFile,
    ::testing::Values(Damage{"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
                    Damage{"random_bytes",
                           [](const std::string& good) {
                               // The fixed seed gives the same noise in every run, at the length
                               // of the good file.
                               std::mt19937 bytes(7);
                               std::string noise(good.size(), '\0');
                               for (char& c : noise) c = static_cast<char>(bytes() & 0xff);
                               return noise;
                           }},
                    Damage{"wrong_types",
                           [](const std::string& good) {
                               // Tied to the 5 runs saved by the test and to the single space the
                               // writer puts after the colon. The match is 9 characters long, so
                               // the text resumes at `at + 9`. The result is still well-formed
                               // JSON, so it is the type of the value that must be refused, not
                               // the syntax.
                               const auto at = good.find("\"runs\": 5");
                               return good.substr(0, at) + "\"runs\": \"five\"" + good.substr(at + 9);
                           }}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(ProgressionFileTest, ABadFileWithoutABackupGivesNoRecordAndIsKept) {
    write(file(), "{\"format\":1,\"runs\":");
    testing::ConsoleCapture console;
    ProgressionFile store(folder);
    EXPECT_FALSE(store.load());
    EXPECT_EQ(aside().size(), 1u);
    EXPECT_FALSE(console.lines.empty());
}

// Run in a child that cannot write the folder (root gives up its rights there first), with the
// console lines it writes; 0 when the body holds.
int in_read_only_folder(const std::function<bool(const std::vector<std::string>& lines)>& body) {
    // Rights are given up in a child so that the test process keeps its own. Only the exit code
    // comes back: 0 when the body holds, 1 when it does not, 3 when the rights could not be
    // dropped, 2 when the child did not exit normally. The body therefore returns a bool, since a
    // gtest failure recorded in the child would not reach the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root is not stopped by the folder's mode bits, so without this step the saves would
        // succeed. The child leaves through _exit, which skips destructors and exit handlers that
        // belong to the parent's run.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        std::vector<std::string> lines;
        set_console_sink([&](std::string_view line) { lines.emplace_back(line); });
        ::_exit(body(lines) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// The file is made readable to everyone and the folder loses its write bits, so the child, perhaps
// under another user, can load the record but cannot create or rename files beside it.
TEST_F(ProgressionFileTest, AReadOnlyFolderKeepsTheFileAndSaysSo) {
    ASSERT_TRUE(ProgressionFile(folder).save(played(3)));
    const std::string good = bytes_of(file());
    ::chmod(file().c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    const int result = in_read_only_folder([&](const std::vector<std::string>& lines) {
        ProgressionFile store(folder);
        const std::optional<Metaprogression> loaded = store.load();
        if (!loaded || loaded->runs != 3) return false;
        Metaprogression more = *loaded;
        more.runs = 4;
        if (store.save(more)) return false;
        // Exactly one line is expected: the load succeeds silently and only the failed save
        // speaks.
        return lines.size() == 1 && lines[0].find("not saved") != std::string::npos &&
               lines[0].find("kept in memory") != std::string::npos;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bytes_of(file()), good);
}

TEST_F(ProgressionFileTest, ABadFileInAReadOnlyFolderIsNeitherMovedNorWrittenOver) {
    write(file(), "not a record");
    ::chmod(file().c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    const int result = in_read_only_folder([&](const std::vector<std::string>& lines) {
        ProgressionFile store(folder);
        if (store.load()) return false;
        if (store.save(played(1))) return false;
        // The order matters: the load reports the failed move first, then the save reports that it
        // wrote nothing.
        return lines.size() == 2 && lines[0].find("could not be moved aside") != std::string::npos &&
               lines[1].find("not saved") != std::string::npos;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bytes_of(file()), "not a record");
}

// A child saves as fast as it can; it is killed at a random moment. Whatever moment it was,
// the file (or, had the file gone, its backup) loads, and nothing was moved aside.
TEST_F(ProgressionFileTest, AProcessKilledDuringABurstOfSavesLeavesAFileThatLoads) {
    // The seed fixes the delays, but where in a save the kill lands still depends on scheduling.
    std::mt19937 moments(2026);
    // Carried across rounds: each child resumes from the record on disk and only counts up, so a
    // lower count later would mean that a finished save was lost.
    std::int64_t last_seen = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        // Must come before the kill below: a failed fork returns -1, and kill with -1 signals
        // every process the caller may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            set_console_sink({});
            ProgressionFile store(folder);
            Metaprogression record = store.load().value_or(played(0));
            for (;;) {
                // The hint list follows the count: 7 runs gives seven copies of "HINT_7", 49 gives
                // forty-nine, and 50 gives none.
                ++record.runs;
                // Records of different lengths, so that a torn write would show.
                record.used_hints.assign(static_cast<std::size_t>(record.runs % 50), "HINT_" + std::to_string(record.runs));
                store.save(record);
            }
        }
        // Waits 0 to 20 milliseconds; at the short end the child may die before its first save.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(moments)));
        ::kill(child, SIGKILL);
        // Waiting for the child's end ensures that nothing is still writing when the parent loads.
        int status = 0;
        ::waitpid(child, &status, 0);

        testing::ConsoleCapture console;
        const std::optional<Metaprogression> loaded = ProgressionFile(folder).load();
        // In early rounds a child may have died before writing anything, and then no record is
        // expected.
        if (fs::exists(file()) || fs::exists(backup_path(file()))) {
            ASSERT_TRUE(loaded) << "round " << round;
            EXPECT_GE(loaded->runs, last_seen) << "round " << round;
            last_seen = loaded->runs;
        }
        ASSERT_TRUE(aside().empty()) << "round " << round << ": " << (console.lines.empty() ? "" : console.lines[0]);
    }
    // Without this the test would pass even if no child had ever saved.
    EXPECT_GT(last_seen, 0);
}

// ---- The global state's load ----------------------------------------------------------------

using StoredProgressionTest = DataFolder;

TEST_F(StoredProgressionTest, AFirstStartWritesANewRecordAtOnce) {
    LocalService service(folder);
    StoredProgression store(folder, &service);
    const Metaprogression record = store.load_data();
    for (std::string_view name : kRequiredStats) EXPECT_EQ(record.stat(name), 0) << name;
    EXPECT_TRUE(record.find_unlock("Chill"));
    // Read through a separate object, which shows that load_data itself wrote the record, with no
    // save call from the test.
    EXPECT_EQ(ProgressionFile(folder).load(), record);
    EXPECT_TRUE(service.load_metaprogression());
}

TEST_F(StoredProgressionTest, WithoutAFileTheCloudCopyIsTakenWhole) {
    LocalService service(folder);
    Metaprogression cloud = played(9);
    // The single recording is a marker: it survives when the cloud copy is taken whole, but not
    // when it is merged into a file.
    cloud.history.push_back(Recording{});
    service.save_metaprogression(pack_json(cloud));
    StoredProgression store(folder, &service);
    const Metaprogression record = store.load_data();
    EXPECT_EQ(record.runs, 9);
    EXPECT_EQ(record.history.size(), 1u);
}

TEST_F(StoredProgressionTest, TheCloudCopyIsMergedIntoTheFile) {
    ASSERT_TRUE(ProgressionFile(folder).save(played(3)));
    LocalService service(folder);
    Metaprogression cloud = played(7);
    cloud.history.push_back(Recording{});
    service.save_metaprogression(pack_json(cloud));
    const Metaprogression record = StoredProgression(folder, &service).load_data();
    // The higher count wins: 7 from the cloud over 3 in the file.
    EXPECT_EQ(record.runs, 7);
    EXPECT_TRUE(record.history.empty());  // the file's own history
    EXPECT_EQ(record.last_board, "RedBoard");
}

TEST_F(StoredProgressionTest, ACloudCopyThatDoesNotReadAddsNothing) {
    ASSERT_TRUE(ProgressionFile(folder).save(played(3)));
    // The copy is planted by hand at the path where LocalService looks for it, since the service
    // is not used to write it.
    fs::create_directories(folder / "cloud");
    write(folder / "cloud" / "metaprogression", "[not");
    LocalService service(folder);
    testing::ConsoleCapture console;
    EXPECT_EQ(StoredProgression(folder, &service).load_data().runs, 3);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_NE(console.lines[0].find("cloud copy is not used"), std::string::npos);
}

TEST_F(StoredProgressionTest, TheLocalServiceKeepsEachAchievementOnce) {
    LocalService service(folder);
    service.unlock_achievement("first_win");
    service.unlock_achievement("speedster");
    service.unlock_achievement("first_win");
    // A new service reads the list from the folder, so it was stored and not just held in memory.
    // The repeated unlock neither adds an entry nor changes the order.
    EXPECT_EQ(LocalService(folder).achieved(), (std::vector<std::string>{"first_win", "speedster"}));
}

}  // namespace
}  // namespace tierfall::platform
