// Settings.dat: its byte layout, round trips, short files and failed saves.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/globals.h"
#include "settings/settings.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {
// The stream closes when this returns, so the bytes are on disk before a load or a child program
// opens the file. Binary mode keeps CR LF pairs and zero bytes as given.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs each test in a folder of its own, as the program's folder.
class SettingsFileTest : public ::testing::Test {
protected:
    // Gives the test an empty current folder, because the settings code and the helpers name
    // Settings.dat by relative path. The test name and process id keep parallel runs apart, and
    // the remove clears what an earlier run under the same id may have left.
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("varnol-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Has to come before LoadSettings below, which would otherwise look for Settings.dat in
        // the folder the tests were started from.
        fs::current_path(dir_);
        // The settings use rows 1 to 5, but Snapshot walks indices 0 to 99, so all three lists
        // need 100 entries.
        OnlineNames.assign(100, "");
        OnlineLevels.assign(100, "");
        OnlineScores.assign(100, "");
        LoadSettings();  // no file here: the defaults, and a file that may be saved
    }
    void TearDown() override {
        // Goes first because a test's read function may refer to locals of a test body that has
        // already ended, for instance after a failed ASSERT.
        SetFileReadFunction({});
        // Step out of the folder before it is deleted, so that the next test's SetUp finds a valid
        // current path.
        fs::current_path(old_);
        fs::remove_all(dir_);
        SetDefaultSettings();
    }
    // Every stored value, set to something other than its default.
    static void SetOddValues() {
        // The flags are the opposite of their defaults, so a field that was not loaded shows up in
        // a comparison. Text lengths matter too: several tests cut the file at offsets counted
        // from these values, such as 2 + 9 + 2 = 13 for the start of the integer after "ACE PILOT"
        // and its CR LF.
        FirstRun = 0;
        Fullscreen = 1;
        PlayerName = "ACE PILOT";
        PersonalBest = 123456;
        KeyLeft = 65;
        KeyRight = 68;
        KeyThrust = 87;
        KeyFire = 32;
        KeyPause = 80;
        JoyEnabled = 1;
        JoyButtonsSwapped = 1;
        JoyThrustButton = 0;
        JoyFireButton = 1;
        for (size_t n = 1; n <= 5; ++n) {
            // Row 1 becomes NAME1, 4, 1000 and row 5 becomes NAME5, 8, 5000. No two rows share a
            // text, so a row read into the wrong place is noticed.
            OnlineNames[n] = "NAME" + std::to_string(n);
            OnlineLevels[n] = std::to_string(n + 3);
            OnlineScores[n] = std::to_string(1000 * n);
        }
    }
    // The stored values as one comparable text.
    static std::string Snapshot() {
        // Brackets and separators keep an empty text, a single blank and a text that slid into the
        // next field distinguishable.
        std::ostringstream s;
        for (int v : {FirstRun, Fullscreen, PersonalBest, KeyLeft, KeyRight, KeyThrust, KeyFire, KeyPause,
                      JoyEnabled, JoyButtonsSwapped, JoyThrustButton, JoyFireButton})
            s << v << ",";
        s << "[" << PlayerName << "]";
        // Covers the rows outside 1 to 5 as well, so a load or a reset that writes past the stored
        // rows changes the result.
        for (size_t n = 0; n < 100; ++n) s << "[" << OnlineNames[n] << "|" << OnlineLevels[n] << "|" << OnlineScores[n] << "]";
        return s.str();
    }
    // LoadSettings, giving what it wrote to standard error.
    static std::string LoadCapturingStderr() {
        ::testing::internal::CaptureStderr();
        LoadSettings();
        return ::testing::internal::GetCapturedStderr();
    }

    // The folder to return to, and the test's own folder, which TearDown deletes.
    fs::path old_, dir_;
};

// The 154 bytes that close a saved file. Tests subtract its size to find where the values end, and
// one compares it byte for byte, so the odd wording has to stay exactly as the program writes it.
const std::string kTrailer =
    "\r\n\r\n"
    "Don't bother trying to changing any\r\n"
    "of these values, because they're not\r\n"
    "synced with the online server - only\r\n"
    "the latest in-game score is synced.\r\n";
}  // namespace

// The size adds up as 2 flag bytes, 9 for "unnamed" with CR LF, 4 for the integer and 9 single
// bytes, which makes 24; then five rows of 8 + 3 + 3 = 14 bytes, which makes 70; then the 154
// bytes of closing text.
TEST_F(SettingsFileTest, FirstRunFileIs248BytesInItsLayout) {
    FirstRun = 0;  // the notice was dismissed, nothing else changed
    SaveSettings();
    const std::string bytes = ReadAll("Settings.dat");
    ASSERT_EQ(bytes.size(), 248u);
    // The explicit length is needed because the literal holds zero bytes, at which a plain
    // conversion would stop. After the four zero bytes of the integer come the keys 37, 39, 164,
    // 162 and 19, then the joystick values 0, 0, 1, 0.
    const std::string head("\x00\x00unnamed\r\n\x00\x00\x00\x00\x25\x27\xA4\xA2\x13\x00\x00\x01\x00", 24);
    EXPECT_EQ(bytes.substr(0, 24), head);
    std::string rows;
    for (int n = 0; n < 5; ++n) rows += "noname\r\n \r\n0\r\n";
    EXPECT_EQ(bytes.substr(24, rows.size()), rows);
    EXPECT_EQ(bytes.substr(24 + rows.size()), kTrailer);
    // The temporary file must not outlive a successful save.
    EXPECT_FALSE(fs::exists("Settings.dat.tmp"));
}

TEST_F(SettingsFileTest, PersonalBestIsLittleEndian) {
    // 1000 is 0x03E8, so E8 is stored first. The negative cases pin the two's complement form,
    // with the sign bit in the fourth byte.
    const std::pair<int, std::string> cases[] = {
        {1000, std::string("\xE8\x03\x00\x00", 4)},
        {-1, std::string("\xFF\xFF\xFF\xFF", 4)},
        {INT_MIN, std::string("\x00\x00\x00\x80", 4)},
    };
    for (const auto& [value, stored] : cases) {
        PersonalBest = value;
        EXPECT_EQ(SettingsBytes().substr(11, 4), stored) << value;  // after 2 bytes and "unnamed\r\n"
    }
}

TEST_F(SettingsFileTest, SavedValuesReadBackWhole) {
    // Every byte value in every byte field, and 32-bit edge values.
    const int bests[] = {0, 1, 1000, -1, INT_MAX, INT_MIN, 99999999};
    // With 256 rounds, each field goes through every byte value.
    for (int k = 0; k < 256; ++k) {
        SetOddValues();
        int* bytes[] = {&FirstRun, &Fullscreen, &KeyLeft, &KeyRight, &KeyThrust, &KeyFire, &KeyPause,
                        &JoyEnabled, &JoyButtonsSwapped, &JoyThrustButton, &JoyFireButton};
        // The step of 23 gives the eleven fields different values within a round, so two swapped
        // fields cannot go unnoticed. For k = 255 the second field gets 278 & 255 = 22.
        for (int i = 0; i < 11; ++i) *bytes[i] = (k + 23 * i) & 255;
        PersonalBest = bests[k % 7];
        const std::string expected = Snapshot();
        const std::string file = SettingsBytes();
        // Reads from memory, which keeps the 256 rounds off the disk; the pass through the real
        // file follows once below.
        auto in = OpenMemoryRead(file.data(), file.size());
        ASSERT_TRUE(in && ReadSettings(*in) == SettingsRead::Whole);
        ASSERT_EQ(Snapshot(), expected) << k;
    }
    // And once through the file itself.
    SetOddValues();
    const std::string expected = Snapshot();
    SaveSettings();
    // Wipes the values in memory, so that what the snapshot shows afterwards can only have come
    // from the file.
    SetDefaultSettings();
    EXPECT_EQ(LoadCapturingStderr(), "");
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(SettingsFileTest, TextsOfEightBitCharactersReadBack) {
    SetOddValues();
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n') all.push_back(static_cast<char>(c));
    // 253 characters: 1 to 255 without CR and LF, which would be dropped. That stays under the
    // limit of 255, so nothing is cut.
    PlayerName = all;
    OnlineNames[3] = std::string(255, '\xE9');  // the longest text that is kept whole
    // An empty text still takes up its line in the file; without it the score of row 5 would be
    // read as the level.
    OnlineLevels[5] = "";
    const std::string expected = Snapshot();
    SaveSettings();
    SetDefaultSettings();
    LoadSettings();
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(SettingsFileTest, LineBreaksAndZeroBytesInTextsAreDroppedSoLaterFieldsStayInPlace) {
    SetOddValues();
    // The length 12 counts the CR, the LF and the zero byte; nine characters remain once those
    // three are dropped.
    PlayerName = std::string("TWO\r\nLINES\0X", 12);
    OnlineNames[1] = "A\nB";
    // The literal is split because "\000" would be read as one octal escape. In two pieces it
    // gives '5', a zero byte, '0', '0'.
    OnlineScores[2] = std::string("5\0" "00", 4);
    SaveSettings();
    SetDefaultSettings();
    LoadSettings();
    EXPECT_EQ(PlayerName, "TWOLINESX");
    EXPECT_EQ(OnlineNames[1], "AB");
    EXPECT_EQ(OnlineScores[2], "500");
    // The fields behind the altered texts prove the alignment: a line break left in the name would
    // end it early and shift the integer and the keys.
    EXPECT_EQ(PersonalBest, 123456);
    EXPECT_EQ(KeyPause, 80);
    EXPECT_EQ(OnlineScores[5], "5000");
}

TEST_F(SettingsFileTest, WithoutAFileEveryValueIsItsDefaultSilently) {
    // Puts other values in place first, since SetUp has already loaded the defaults and a load
    // that did nothing would pass.
    SetOddValues();
    EXPECT_EQ(LoadCapturingStderr(), "");
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(Fullscreen, 0);
    EXPECT_EQ(PlayerName, "unnamed");
    EXPECT_EQ(PersonalBest, 0);
    EXPECT_EQ((std::vector<int>{KeyLeft, KeyRight, KeyThrust, KeyFire, KeyPause}),
              (std::vector<int>{37, 39, 164, 162, 19}));
    EXPECT_EQ((std::vector<int>{JoyEnabled, JoyButtonsSwapped, JoyThrustButton, JoyFireButton}),
              (std::vector<int>{0, 0, 1, 0}));
    for (size_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(OnlineNames[n], "noname");
        EXPECT_EQ(OnlineLevels[n], " ");
        EXPECT_EQ(OnlineScores[n], "0");
    }
    // The rows next to 1 and 5 stay empty: the "noname" defaults go to the five stored rows alone.
    EXPECT_EQ(OnlineNames[0], "");
    EXPECT_EQ(OnlineNames[6], "");
}

TEST_F(SettingsFileTest, AFileThatEndsEarlyGivesDefaultsForWhatItLacksWithOneWarning) {
    SetOddValues();
    const std::string full = SettingsBytes();
    // Cuts in every kind of field before the online rows: a warning each
    // time, and the program goes on.
    for (size_t length : {0, 1, 6, 15, 20, 24, 25}) {
        WriteAll("Settings.dat", full.substr(0, length));
        EXPECT_EQ(LoadCapturingStderr(), "Settings.dat ends early: the settings it lacks take their defaults\n")
            << length;
    }
    // State after the last cut, 25 bytes: JoyEnabled came from the file, while JoyFireButton, the
    // one byte missing, fell back to 0. The online rows took their defaults as well.
    EXPECT_EQ(OnlineScores[5], "0");
    EXPECT_EQ(JoyEnabled, 1);
    EXPECT_EQ(JoyFireButton, 0);
    WriteAll("Settings.dat", "");
    LoadCapturingStderr();
    // Loads the empty file again over odd values, to show that the result does not depend on what
    // was in memory before.
    SetOddValues();
    LoadCapturingStderr();
    const std::string fromEmpty = Snapshot();
    SetDefaultSettings();
    EXPECT_EQ(fromEmpty, Snapshot());

    // Spot checks of which fields came from the file.
    WriteAll("Settings.dat", full.substr(0, 1));
    LoadCapturingStderr();
    EXPECT_EQ(FirstRun, 0);
    EXPECT_EQ(Fullscreen, 0);
    EXPECT_EQ(PlayerName, "unnamed");

    WriteAll("Settings.dat", full.substr(0, 6));  // 2 bytes + "ACE "
    LoadCapturingStderr();
    EXPECT_EQ(Fullscreen, 1);
    // A text cut short keeps the characters that were there; it does not fall back to "unnamed".
    EXPECT_EQ(PlayerName, "ACE ");
    EXPECT_EQ(PersonalBest, 0);

    WriteAll("Settings.dat", full.substr(0, 13 + 2));  // cut in the integer
    LoadCapturingStderr();
    EXPECT_EQ(PlayerName, "ACE PILOT");
    // A partly stored integer is discarded whole. 123456 is 0x0001E240, so the two bytes present
    // would otherwise give 0xE240, or 57920.
    EXPECT_EQ(PersonalBest, 0);
    EXPECT_EQ(KeyLeft, 37);
}

TEST_F(SettingsFileTest, AFileThatEndsInsideTheOnlineRowsLeavesTheMissingRowsEmptySilently) {
    SetOddValues();
    const std::string full = SettingsBytes();
    // From this length on, all single-byte fields are present, and a shorter file is accepted
    // without a warning. Missing online texts then become empty, unlike a cut one byte earlier,
    // which gives "noname", " " and "0".
    const size_t rows = 26;  // 2 bytes, "ACE PILOT\r\n", the integer, 9 bytes
    struct Cut {
        size_t length;
        size_t lastRow;  // the last row that the file reaches into
        const char* name;  // and what it holds
        const char* level;
        const char* score;
    };
    const Cut cuts[] = {
        {rows, 0, "", "", ""},                                       // right after the last byte field
        {rows + 3, 1, "NAM", "", ""},                                // inside the first name
        {rows + 7, 1, "NAME1", "", ""},                              // inside the first name's CR LF
        {rows + 16, 1, "NAME1", "4", "1000"},                        // all of row 1, nothing more
        {rows + 17, 2, "N", "", ""},                                 // one byte into row 2
        {full.size() - kTrailer.size() - 6, 5, "NAME5", "8", ""},  // row 5 without its score
    };
    for (const Cut& c : cuts) {
        SetOddValues();
        WriteAll("Settings.dat", full.substr(0, c.length));
        EXPECT_EQ(LoadCapturingStderr(), "") << c.length;
        EXPECT_EQ(PersonalBest, 123456);
        EXPECT_EQ(JoyFireButton, 1);
        for (size_t n = 1; n <= 5; ++n) {
            const std::string row = OnlineNames[n] + "|" + OnlineLevels[n] + "|" + OnlineScores[n];
            // Rows before the cut are expected whole, the row holding the cut as the table gives
            // it, and later rows as three empty texts.
            const std::string expected = n < c.lastRow    ? "NAME" + std::to_string(n) + "|" + std::to_string(n + 3) +
                                                                "|" + std::to_string(1000 * n)
                                         : n == c.lastRow ? std::string(c.name) + "|" + c.level + "|" + c.score
                                                          : "||";
            EXPECT_EQ(row, expected) << c.length << " row " << n;
        }
    }
}

TEST_F(SettingsFileTest, LongTextsKeepTheirFirst255CharactersAndLaterFieldsStayInPlace) {
    SetOddValues();
    const std::string expected = Snapshot();
    std::string file = SettingsBytes();
    // A name of a megabyte, and online texts just over the limit.
    file.replace(2, 9, std::string(1 << 20, 'N'));
    const std::string name3 = "NAME3\r\n";
    // The lone CR has no LF after it, so it must not end the text; if it did, the 300 b's would
    // become the level.
    file.replace(file.find(name3), name3.size() - 2, std::string(255, 'a') + "\r" + std::string(300, 'b'));
    const std::string score5 = "5000\r\n";
    // One character over the limit, the smallest excess that must be cut. The position is searched
    // for because the earlier replacements have moved the row.
    file.replace(file.find(score5), score5.size() - 2, std::string(256, '7'));
    WriteAll("Settings.dat", file);
    SetDefaultSettings();
    EXPECT_EQ(LoadCapturingStderr(), "");
    EXPECT_EQ(PlayerName, std::string(255, 'N'));
    EXPECT_EQ(OnlineNames[3], std::string(255, 'a'));  // a CR dropped counts for nothing
    EXPECT_EQ(OnlineScores[5], std::string(255, '7'));
    // Put the three shortened texts back, so that one comparison covers all the other fields.
    PlayerName = "ACE PILOT";
    OnlineNames[3] = "NAME3";
    OnlineScores[5] = "5000";
    EXPECT_EQ(Snapshot(), expected);
}

// A Settings.dat that is there but cannot be read: mode 000 and another
// user's, a folder, a FIFO. Each case runs the load, a change and the save in
// a child process (as the user "nobody" when the tests run as root, for whom
// mode bits do not count), which an alarm ends should anything block.
TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsNamedAndNeverReplaced) {
    // The child inherits these values through fork, so defaults in its snapshot mean that the load
    // really reset them.
    SetOddValues();
    const std::string bytes = SettingsBytes();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> unchanged;
        const char* reason;
    };
    const Case cases[] = {
        {"mode 000",
         [&] {
             WriteAll("Settings.dat", bytes);
             ::chmod("Settings.dat", 0);
             // Root gives the file to another user, so that the child, after changing its user id,
             // is not the owner either.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown("Settings.dat", 1, 1), 0);
             }
         },
         [&] {
             // Masking with 07777 drops the file type bits and leaves the permission bits, which
             // must still be zero.
             struct stat st {};
             return ::stat("Settings.dat", &st) == 0 && (st.st_mode & 07777) == 0 && ReadAll("Settings.dat") == bytes;
         },
         "Permission denied"},
        {"folder", [] { fs::create_directories("Settings.dat/inside"); },
         [] { return fs::is_directory("Settings.dat/inside"); }, "a folder, not a file"},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("Settings.dat", 0644), 0); },
         [] { return fs::is_fifo("Settings.dat"); }, "not a regular file"},
    };
    // Lets the child's user create files here. The save then has to be refused by the program
    // itself and not merely fail for lack of folder permissions.
    fs::permissions(dir_, fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("Settings.dat");
        c.make();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(20);
            // Both outputs are opened before the user id changes, while the process still has its
            // rights. The exit codes 10, 11 and 12 tell the parent which step of the setup failed.
            const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int values = ::open("values.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0 || values < 0 || ::dup2(err, 2) < 0) ::_exit(10);
            // The order matters: after setuid the process could no longer change its groups.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(11);
            LoadSettings();
            const std::string loaded = Snapshot();
            // The child's globals are its own copy, so the loaded values reach the parent through
            // a file. The child then leaves by _exit, which skips the test framework's cleanup in
            // this second process.
            if (::write(values, loaded.data(), loaded.size()) != static_cast<ssize_t>(loaded.size())) ::_exit(12);
            PlayerName = "SOMEONE ELSE";
            SaveSettings();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // If the alarm ended a blocked child, it did not exit normally, and the message names the
        // signal.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // The first line comes from the load, the second from the refused save.
        EXPECT_EQ(ReadAll("stderr.txt"),
                  std::string("Settings.dat cannot be read (") + c.reason +
                      "): the game runs on the default settings and leaves the file as it is\n"
                      "Settings.dat was not read at start-up, so the settings are not saved over it\n");
        SetDefaultSettings();
        EXPECT_EQ(ReadAll("values.txt"), Snapshot());
        EXPECT_TRUE(c.unchanged());
        EXPECT_FALSE(fs::exists("Settings.dat.tmp"));
        // Ready for the next case, whose child must again start from values other than the
        // defaults.
        SetOddValues();
    }
}

// A read that fails with an input/output error, once or from then on, at
// every place of the file that the load reads: in the bytes, the name, the
// integer, the keys and each online row. The reads come 7 bytes at a time, so
// read n fails at byte 7 (n - 1).
TEST_F(SettingsFileTest, AReadErrorAnywhereIsTakenAsAFileThatCannotBeRead) {
    SetOddValues();
    const std::string odd = Snapshot();
    const std::string bytes = SettingsBytes();
    // Division by 7 rounded up. The odd values take 26 + 80 = 106 bytes, so (106 + 6) / 7 = 16
    // reads are needed to reach the last score.
    const size_t reads = (bytes.size() - kTrailer.size() + 6) / 7;  // those that reach the last value
    SetDefaultSettings();
    const std::string defaults = Snapshot();
    WriteAll("Settings.dat", bytes);

    // Shared with the read function by reference: calls counts the reads of one load, failAt picks
    // the one that fails, with 0 for none, and lasting makes the later ones fail too.
    int calls = 0, failAt = 0;
    bool lasting = false;
    SetFileReadFunction([&](int fd, void* buffer, size_t size) -> ssize_t {
        ++calls;
        if (failAt > 0 && (calls == failAt || (lasting && calls > failAt))) {
            errno = EIO;
            return -1;
        }
        // At most 7 bytes a call, so fields straddle reads and a short read must not be taken for
        // the end of the file.
        return ::read(fd, buffer, std::min<size_t>(size, 7));
    });
    // Without a failure the short reads change nothing.
    EXPECT_EQ(LoadCapturingStderr(), "");
    EXPECT_EQ(Snapshot(), odd);
    // Confirms that the load goes through this function often enough for each failAt below to be
    // reached.
    ASSERT_GT(calls, static_cast<int>(reads) - 1);

    // The first pass fails a single read, after which reading would work again; the load must
    // still give up and not carry on with a gap.
    for (bool last : {false, true}) {
        for (size_t n = 1; n <= reads; ++n) {
            SCOPED_TRACE((last ? "from read " : "read ") + std::to_string(n));
            calls = 0;
            failAt = static_cast<int>(n);
            lasting = last;
            SetOddValues();
            EXPECT_EQ(LoadCapturingStderr(),
                      "Settings.dat cannot be read (Input/output error): the game runs on the default settings"
                      " and leaves the file as it is\n");
            // Fields read before the failure must not survive: even when the last read fails, with
            // nearly all values already in, the result is the plain defaults.
            EXPECT_EQ(Snapshot(), defaults);
            PlayerName = "SOMEONE ELSE";
            ::testing::internal::CaptureStderr();
            SaveSettings();
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "Settings.dat was not read at start-up, so the settings are not saved over it\n");
            EXPECT_EQ(ReadAll("Settings.dat"), bytes);
            EXPECT_FALSE(fs::exists("Settings.dat.tmp"));
        }
    }
    // The function refers to locals of this test, so it is taken out before they go.
    SetFileReadFunction({});
}

TEST_F(SettingsFileTest, TheWarningLinesAreNeverRead) {
    SetOddValues();
    const std::string expected = Snapshot();
    const std::string full = SettingsBytes();
    const size_t values = full.size() - kTrailer.size();
    // Nothing after the last score, some other text, and the usual text with more behind it must
    // all load alike, and without the warning for a file that ends early.
    for (const std::string& tail : {std::string(), std::string("edited by hand\r\n"), kTrailer + "more"}) {
        WriteAll("Settings.dat", full.substr(0, values) + tail);
        SetDefaultSettings();
        EXPECT_EQ(LoadCapturingStderr(), "");
        EXPECT_EQ(Snapshot(), expected);
    }
}

TEST_F(SettingsFileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    SetOddValues();
    SaveSettings();
    const std::string old = ReadAll("Settings.dat");
    // A changed value makes the new file differ from the old one, so the comparison below would
    // show a replacement.
    PlayerName = "SOMEONE ELSE";

    // Something in the way of the temporary file.
    fs::create_directory("Settings.dat.tmp");
    ::testing::internal::CaptureStderr();
    SaveSettings();
    std::string err = ::testing::internal::GetCapturedStderr();
    // Checks for the message only, not the whole output.
    EXPECT_NE(err.find("Settings.dat could not be saved"), std::string::npos) << err;
    EXPECT_EQ(ReadAll("Settings.dat"), old);
    // Clears the first obstacle, so that the next save gets as far as replacing Settings.dat.
    fs::remove("Settings.dat.tmp");

    // Something in the way of the file itself.
    fs::remove("Settings.dat");
    fs::create_directories("Settings.dat/inside");
    ::testing::internal::CaptureStderr();
    SaveSettings();
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Settings.dat could not be saved"), std::string::npos) << err;
    // The folder and its content must survive the failed replacement, and the temporary file
    // written for it must be gone.
    EXPECT_TRUE(fs::is_directory("Settings.dat/inside"));
    EXPECT_FALSE(fs::exists("Settings.dat.tmp"));
}

TEST_F(SettingsFileTest, WholeProgramStartsAfterAnEmptyFileWithOneWarning) {
    WriteAll("Settings.dat", "");
    // The shell opens stderr.txt in the current folder, which is the same one that --dir names.
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir_.string() +
                            " --frames 3 --trace trace.jsonl 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll("stderr.txt"), "Settings.dat ends early: the settings it lacks take their defaults\n");
    const std::string trace = ReadAll("trace.jsonl");
    // These two defaults are not zero, so finding them shows that the defaults were really set and
    // not just zeroed memory.
    EXPECT_NE(trace.find("\"KeyThrust\":164"), std::string::npos);
    EXPECT_NE(trace.find("\"JoyThrustButton\":1"), std::string::npos);
}

TEST_F(SettingsFileTest, WholeProgramRunsOnTheDefaultsBesideAFifoAndLeavesItThere) {
    // It used to wait for a writer before the first frame.
    ASSERT_EQ(::mkfifo("Settings.dat", 0644), 0);
    WriteAll("input.txt", "5 press 13\n30 press 27\n60 press 27\n70 press 89\n");
    // Should the program hang, timeout stops it and returns a status other than 0, so the test
    // fails instead of blocking the run.
    const std::string cmd = "timeout 60 " + std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir_.string() +
                            " --frames 3000 --input input.txt --trace trace.jsonl 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = ReadAll("stderr.txt");
    EXPECT_NE(err.find("Settings.dat cannot be read (not a regular file)"), std::string::npos) << err;
    // This line appears only if the program gets as far as saving, which is why the scripted keys
    // take it all the way to a normal quit.
    EXPECT_NE(err.find("Settings.dat was not read at start-up, so the settings are not saved over it"),
              std::string::npos)
        << err;
    EXPECT_NE(ReadAll("trace.jsonl").find("\"FirstRun\":1"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo("Settings.dat"));
    EXPECT_FALSE(fs::exists("Settings.dat.tmp"));
}

TEST_F(SettingsFileTest, FirstRunWritesA248ByteFileAtQuitAndTheNextRunKeepsIt) {
    // Dismiss the first-run notice, skip the intro, quit from the main menu.
    WriteAll("input.txt", "5 press 13\n30 press 27\n60 press 27\n70 press 89\n");
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir_.string() +
                            " --frames 3000 --input input.txt --trace trace.jsonl 2>stderr.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string first = ReadAll("Settings.dat");
    ASSERT_EQ(first.size(), 248u);
    // Dismissing the notice cleared the flag, and the save at quit stored it.
    EXPECT_EQ(first[0], 0);  // FirstRun
    EXPECT_EQ(ReadAll("stderr.txt"), "");
    EXPECT_NE(ReadAll("trace.jsonl").find("\"FirstRun\":1"), std::string::npos);

    // The next run starts without the notice and writes the same file back
    // (without the line that was added to it by hand).
    WriteAll("Settings.dat", first + "a note\r\n");
    // The same command reads this file again. There is no notice to dismiss this time, so the keys
    // just skip the intro and quit.
    WriteAll("input.txt", "5 press 27\n40 press 27\n50 press 89\n");
    status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll("trace.jsonl").find("\"FirstRun\":1"), std::string::npos);
    // Saving writes the file anew from the values in memory, so the added line does not come back.
    EXPECT_EQ(ReadAll("Settings.dat"), first);
}

TEST_F(SettingsFileTest, KeysAndScreenModeChangedOnTheOptionsScreenAreSavedAtQuit) {
    // Notice, intro, Tab for the options, F1, F2 with five answers, Escape, then quit.
    WriteAll("input.txt",
             "5 press 13\n30 press 27\n60 press 9\n80 press 112\n90 press 113\n"
             "200 press 65\n201 press 68\n202 press 87\n203 press 32\n204 press 80\n"
             "210 press 27\n230 press 27\n240 press 89\n");
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir_.string() +
                            " --frames 3000 --input input.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The program ran as a separate process, so this one's globals know nothing of its changes;
    // they are reset and then filled from the file it left.
    SetDefaultSettings();
    EXPECT_EQ(LoadCapturingStderr(), "");
    EXPECT_EQ(Fullscreen, 1);
    // The five answers land in the order they were asked for: left, right, thrust, fire, pause.
    // None equals the default of its key.
    EXPECT_EQ((std::vector<int>{KeyLeft, KeyRight, KeyThrust, KeyFire, KeyPause}),
              (std::vector<int>{65, 68, 87, 32, 80}));
}
