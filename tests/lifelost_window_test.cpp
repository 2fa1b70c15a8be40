// The frame that goes on after a lost life, as a window shows it: rendered by
// varnol-headless with OpenGL on SDL's offscreen driver (whose back buffer
// keeps the last frame, as many drivers do), it holds on black exactly what
// the trace lists for it, each text once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "core/assets.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "render/gridtext.h"

#include "test_files.h"
#include "trace_recorder.h"

namespace fs = std::filesystem;

namespace {
struct TracedText {
    std::string font;
    float column, row;
    std::string text;
};

struct TracedFrame {
    int frame = 0, lives = 0, lines = 0, images = 0;
    std::vector<TracedText> texts;
};

std::optional<TracedFrame> ParseFrame(const std::string& line) {
    static const std::regex head(R"re(^\{"frame":(\d+),.*?"lines":(\d+),"images":(\d+),)re");
    static const std::regex texts(R"re("texts":\[(.*?)\],"sounds")re");
    static const std::regex text(R"re(\["(\w+)",([-0-9.e]+),([-0-9.e]+),"([^"]*)"\])re");
    static const std::regex lives(R"re("Lives":(-?\d+))re");
    std::smatch m;
    TracedFrame f;
    if (!std::regex_search(line, m, head)) return std::nullopt;
    f.frame = std::stoi(m[1]);
    f.lines = std::stoi(m[2]);
    f.images = std::stoi(m[3]);
    if (!std::regex_search(line, m, lives)) return std::nullopt;
    f.lives = std::stoi(m[1]);
    if (!std::regex_search(line, m, texts)) return std::nullopt;
    const std::string list = m[1];
    for (auto it = std::sregex_iterator(list.begin(), list.end(), text); it != std::sregex_iterator(); ++it)
        f.texts.push_back({(*it)[1], std::stof((*it)[2]), std::stof((*it)[3]), (*it)[4]});
    return f;
}

// Runs varnol-headless in its own folder; the trace's frames, or none when it failed.
std::vector<TracedFrame> RunHeadless(const fs::path& dir, const std::string& args) {
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    // The system's OpenGL driver leaves allocations behind at exit.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' " +
                            VARNOL_HEADLESS_EXE + " --dir " + dir.string() + " --trace " + trace.string() + " " +
                            args + " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    std::vector<TracedFrame> frames;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return frames;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto f = ParseFrame(line);
        if (!f) return {};
        frames.push_back(std::move(*f));
    }
    return frames;
}

std::vector<uint8_t> ReadPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, rgba) || w != 1024 ||
        h != 768)
        rgba.clear();
    return rgba;
}

class LifeLostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video driver";
        SetScreenDevice(nullptr);
        LoadBuiltInImagesOnce();  // the fonts' pixels, made into textures here
        screen_ = std::make_unique<GLScreen>(true);
        screen_->Open(1024, 768, false, "test");
        if (!screen_->IsOpen()) GTEST_SKIP() << "no offscreen screen";
        for (ImageHandle font : {ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue}) screen_->UploadImage(*font);
        SetScreenDevice(screen_.get());
    }
    void TearDown() override {
        SetScreenDevice(nullptr);
        // The textures go with this screen.
        for (ImageHandle font : {ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue}) font->deviceData = nullptr;
        screen_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The frame's texts alone, drawn on black as the game draws them.
    std::vector<uint8_t> TextsOnBlack(const std::vector<TracedText>& texts) {
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(kBlendAdditive);
        SetDrawRotation(0);
        SetDrawScale(1, 1);
        Cls();
        for (const TracedText& t : texts) {
            if (t.font == "red") DrawGridText(t.text, t.column, t.row);
            if (t.font == "green") DrawGridTextGreen(t.text, t.column, t.row);
            if (t.font == "cyan") DrawGridTextCyan(t.text, t.column, t.row);
            if (t.font == "blue") DrawGridTextBlue(t.text, t.column, t.row);
        }
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(screen_->Capture(rgba, w, h));
        return rgba;
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations_;  // the driver's own, kept past the end
#endif
    std::unique_ptr<GLScreen> screen_;
};

TEST_F(LifeLostWindow, FrameAfterTheSequenceShowsOnlyWhatItDraws) {
    struct Case {
        const char* name;
        std::string args;
        std::string limit;  // a frame count past the first lost life, if the run goes on
        std::vector<std::string> texts;  // what the frame after it lists
    };
    const std::string cityKeys = std::string(VARNOL_SOURCE_DIR) + "/tools/city_shots.txt";
    const Case cases[] = {
        // The ship waits in the first wave until an enemy rams it: the HUD.
        {"wave", "--scene game", "--frames 3000", {"score:00000000", "lives:03", "bonus:4100"}},
        // A guardian shot at the city: nothing.
        {"city", "--scene city --input " + cityKeys, "", {}},
    };
    const fs::path root = TestFolder("lifelost-window");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = RunHeadless(root / c.name / "trace", c.args + " " + c.limit);
        ASSERT_FALSE(frames.empty());
        // The first frame with one life less is the one the sequence returned into.
        size_t after = 1;
        while (after < frames.size() && frames[after].lives == frames[after - 1].lives) ++after;
        ASSERT_LT(after, frames.size()) << "no life lost";
        const TracedFrame& f = frames[after];
        std::vector<std::string> listed;
        for (const TracedText& t : f.texts) listed.push_back(t.text);
        ASSERT_EQ(listed, c.texts);
        EXPECT_EQ(f.lines, 0);

        const fs::path shots = root / c.name / "shots";
        const std::string n = std::to_string(f.frame);
        ASSERT_EQ(RunHeadless(root / c.name / "shot", c.args + " --frames " + n + " --shots " + shots.string() +
                                                          " --shot-frames " + n)
                      .size(),
                  static_cast<size_t>(f.frame));
        char file[32];
        std::snprintf(file, sizeof file, "%06d.png", f.frame);
        const std::vector<uint8_t> shown = ReadPng(shots / file);
        const std::vector<uint8_t> expected = TextsOnBlack(f.texts);
        ASSERT_EQ(shown.size(), expected.size());
        // Colour by colour: none of the sequence's texts, fragments or rays,
        // nothing of the play field, no text over another.
        int worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            const int d = std::abs(shown[i] - expected[i]);
            worst = std::max(worst, d);
            differing += d > 2;
        }
        EXPECT_LE(worst, 2) << differing << " colour values differ";
    }
}
}  // namespace
