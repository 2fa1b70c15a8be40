#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/globals.h"

const char* const SettingsFileName = "Settings.dat";

namespace {
constexpr int kOnlineRows = 5;
constexpr size_t kFirstOnlineField = 13;  // fields 1 to 13: bytes, the name and the integer
// A text keeps its first 255 characters; the rest of its line is skipped, so
// the later fields stay in place and a huge line costs no memory.
constexpr size_t kMaxTextChars = 255;
// The file is there but could not be read: it is never replaced.
bool gLeaveFile = false;

// One stored value: its form in the file, where it lives, its default.
struct Field {
    enum Form { Byte, Int, Line } form;
    int* number;
    std::string* text;
    int defaultNumber;
    const char* defaultText;
};

void EnsureOnlineArrays() {
    for (auto* rows : {&OnlineNames, &OnlineLevels, &OnlineScores})
        if (rows->size() < 100) rows->resize(100);
}

// The stored values in file order.
std::vector<Field> Layout() {
    EnsureOnlineArrays();
    std::vector<Field> fields = {
        {Field::Byte, &FirstRun, nullptr, 1, nullptr},
        {Field::Byte, &Fullscreen, nullptr, 0, nullptr},
        {Field::Line, nullptr, &PlayerName, 0, "unnamed"},
        {Field::Int, &PersonalBest, nullptr, 0, nullptr},
        {Field::Byte, &KeyLeft, nullptr, 37, nullptr},      // cursor left
        {Field::Byte, &KeyRight, nullptr, 39, nullptr},     // cursor right
        {Field::Byte, &KeyThrust, nullptr, 164, nullptr},   // left Alt
        {Field::Byte, &KeyFire, nullptr, 162, nullptr},     // left Control
        {Field::Byte, &KeyPause, nullptr, 19, nullptr},     // Pause
        {Field::Byte, &JoyEnabled, nullptr, 0, nullptr},
        {Field::Byte, &JoyButtonsSwapped, nullptr, 0, nullptr},
        {Field::Byte, &JoyThrustButton, nullptr, 1, nullptr},
        {Field::Byte, &JoyFireButton, nullptr, 0, nullptr},
    };
    for (size_t n = 1; n <= kOnlineRows; ++n) {
        fields.push_back({Field::Line, nullptr, &OnlineNames[n], 0, "noname"});
        fields.push_back({Field::Line, nullptr, &OnlineLevels[n], 0, " "});
        fields.push_back({Field::Line, nullptr, &OnlineScores[n], 0, "0"});
    }
    return fields;
}

// Written after the values, never read.
const char* const kTrailer[] = {
    "\r\n",
    "Don't bother trying to changing any",
    "of these values, because they're not",
    "synced with the online server - only",
    "the latest in-game score is synced.",
};

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

// A stored text cannot hold CR, LF or a 0 byte: any of them would end the
// line early on reading and shift every later field.
std::string Storable(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0') s.push_back(c);
    return s;
}
}  // namespace

void SetDefaultSettings() {
    for (const Field& f : Layout()) {
        if (f.form == Field::Line) *f.text = f.defaultText;
        else *f.number = f.defaultNumber;
    }
}

namespace {
// The fields from the stream in order; false when it ended before the online rows.
bool ReadFields(TStream& in) {
    const std::vector<Field> fields = Layout();
    try {
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            switch (f.form) {
                case Field::Byte: *f.number = in.ReadByte(); break;
                case Field::Int: *f.number = in.ReadInt(); break;
                case Field::Line:
                    // The online rows may be cut short: what is missing reads
                    // as empty text, which is no error.
                    if (i < kFirstOnlineField && in.Eof()) return false;
                    *f.text = in.ReadLine(kMaxTextChars);
                    break;
            }
        }
    } catch (const StreamReadError&) {
        return false;
    }
    return true;
}

// A line on standard error about the file.
void Warn(const std::string& what) {
    std::fprintf(stderr, "%s %s\n", SettingsFileName, what.c_str());
    std::fflush(stderr);
}
}  // namespace

SettingsRead ReadSettings(TStream& in) {
    SetDefaultSettings();
    const bool whole = ReadFields(in);
    // A failed read looks like the end of the file to what was being read,
    // and the reads after it may go on from anywhere: nothing read is trusted.
    if (in.ReadError() != 0) {
        SetDefaultSettings();
        return SettingsRead::Failed;
    }
    return whole ? SettingsRead::Whole : SettingsRead::EndedEarly;
}

std::string SettingsBytes() {
    std::string out;
    for (const Field& f : Layout()) {
        switch (f.form) {
            case Field::Byte: out.push_back(static_cast<char>(*f.number & 255)); break;
            case Field::Int: {
                const auto v = static_cast<uint32_t>(*f.number);
                for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
                break;
            }
            case Field::Line: AppendLine(out, Storable(*f.text)); break;
        }
    }
    for (const char* line : kTrailer) AppendLine(out, line);
    return out;
}

int LoadSettings() {
    bool missing = false;
    std::string error;
    auto in = OpenRegularFileRead(SettingsFileName, missing, error);
    gLeaveFile = false;
    if (!in) {
        SetDefaultSettings();
        gLeaveFile = !missing;
    } else {
        switch (ReadSettings(*in)) {
            case SettingsRead::Whole: break;
            case SettingsRead::EndedEarly:  // a field cut short keeps its default, like every field after it
                Warn("ends early: the settings it lacks take their defaults");
                break;
            case SettingsRead::Failed:
                gLeaveFile = true;
                error = std::strerror(in->ReadError());
                break;
        }
        CloseStream(in);
    }
    if (gLeaveFile)
        Warn("cannot be read (" + error + "): the game runs on the default settings and leaves the file as it is");
    return 0;
}

int SaveSettings() {
    if (gLeaveFile) {
        Warn("was not read at start-up, so the settings are not saved over it");
        return 0;
    }
    std::string error;
    if (!ReplaceFileContents(SettingsFileName, SettingsBytes(), error))
        Warn("could not be saved, the old settings are kept: " + error);
    return 0;
}

namespace {
VARNOL_TRACE(JoyButtonsSwapped);  // the pad's two buttons are traced with the ship's controls
}  // namespace
