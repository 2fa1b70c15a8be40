// Files for the tests: folders of their own in the temporary folder, each
// removed when the test that asked for it passes (a failing test keeps its
// folders and says where they are), and a file's bytes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace test_folder {
class Cleaner : public ::testing::EmptyTestEventListener {
public:
    std::set<std::filesystem::path> made;

    void OnTestEnd(const ::testing::TestInfo& test) override {
        for (const std::filesystem::path& dir : made) {
            std::error_code ignored;
            if (test.result()->Failed()) std::cerr << "kept " << dir.string() << "\n";
            else std::filesystem::remove_all(dir, ignored);
        }
        made.clear();
    }
};

inline Cleaner& TheCleaner() {
    static Cleaner* const cleaner = [] {
        auto* c = new Cleaner;
        ::testing::UnitTest::GetInstance()->listeners().Append(c);  // GoogleTest owns it from here on
        return c;
    }();
    return *cleaner;
}
}  // namespace test_folder

// The path of the folder "varnol-NAME-PID" in the temporary folder (or in
// `parent`), to be removed at the end of the test; the caller makes it.
inline std::filesystem::path TestFolder(const std::string& name,
                                        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    const std::filesystem::path dir = parent / ("varnol-" + name + "-" + std::to_string(getpid()));
    test_folder::TheCleaner().made.insert(dir);
    return dir;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
