/*
 * Gathers what a frame draws and plays as ready-made JSON fragments, then writes one JSON object
 * per line. The On... calls append to the lists while the frame runs, and OnClear drops the
 * drawing but keeps the sounds. EndFrame joins the lists with the channel volumes and the game
 * state, writes the line and empties the lists, so it has to come after the frame's last drawing
 * call.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "audio/sound.h"
#include "core/entities.h"
#include "core/globals.h"
#include "platform/headless/headless.h"

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned: a signed char would make bytes from 0x80 up negative and spoil both the
    // test and the hex digits.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c >= 0x80) {
                    // Characters are single bytes (Latin-1).
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    // JSON has no way to write infinity or NaN, so null takes their place.
    if (!std::isfinite(v)) return "null";
    char buf[40];
    // Nine significant digits tell any two floats apart; a double with more digits is rounded.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

namespace {
// The shortest text that reads back as the same float.
std::string JsonFloat(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    // Tries 6 to 9 digits and stops at the first text that reads back equal: 0.1f gives "0.1",
    // where JsonNumber would give 0.100000001. Nine digits are enough for every finite float, so
    // the last try needs no fallback.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

void Append(std::string& list, const std::string& item) {
    // The comma goes before an item, and an empty list means that this is the first.
    if (!list.empty()) list += ',';
    list += item;
}
}  // namespace

void TraceWriter::OnText(const char* font, double column, double row, const std::string& text) {
    Append(texts_, "[" + JsonString(font) + "," + JsonNumber(column) + "," + JsonNumber(row) + "," +
                       JsonString(text) + "]");
}

void TraceWriter::OnSound(const std::string& key) { Append(sounds_, JsonString(key)); }

void TraceWriter::OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) {
    // Counted even when the details are not recorded, so the totals in the trace do not depend on
    // withDraw_.
    ++lineCount_;
    if (withDraw_)
        Append(lines_, "[" + JsonNumber(x1) + "," + JsonNumber(y1) + "," + JsonNumber(x2) + "," + JsonNumber(y2) +
                           "," + std::to_string(colour) + "," + JsonNumber(width) + "]");
}

void TraceWriter::OnImage(const std::string& image, int frame, double x, double y, const DrawState& s) {
    ++imageCount_;
    // The fields have no names in the output, so readers depend on this order: image, frame,
    // position, rotation, scales, alpha, colour, blend.
    if (withDraw_)
        Append(images_, "[" + JsonString(image) + "," + std::to_string(frame) + "," + JsonNumber(x) + "," +
                            JsonNumber(y) + "," + JsonNumber(s.rotation) + "," + JsonNumber(s.scaleX) + "," +
                            JsonNumber(s.scaleY) + "," + JsonNumber(s.alpha) + "," + std::to_string(s.r) + "," +
                            std::to_string(s.g) + "," + std::to_string(s.b) + "," + std::to_string(s.blend) + "]");
}

// A frame lists only what it shows: a screen opened inside another's frame
// clears what that frame drew before. Sounds stay: they were played.
void TraceWriter::OnClear() {
    texts_.clear();
    lines_.clear();
    images_.clear();
    lineCount_ = imageCount_ = 0;
}

void TraceWriter::EndFrame(int frame, int ms) {
    // Written piece by piece into one string: a trace line per frame must stay
    // cheap, also in the sanitizer build.
    std::string& line = line_;
    // The member string is emptied and filled again for each frame instead of building a new one.
    line.clear();
    char buf[48];
    auto number = [&](long long v) {
        std::snprintf(buf, sizeof buf, "%lld", v);
        line += buf;
    };
    auto key = [&](const char* name) {
        line += '"';
        line += name;  // names are plain identifiers
        line += "\":";
    };
    line += "{\"frame\":";
    number(frame);
    line += ",\"ms\":";
    number(ms);
    line += ",\"texts\":[";
    line += texts_;
    line += "],\"sounds\":[";
    line += sounds_;
    line += "],\"lines\":";
    number(lineCount_);
    line += ",\"images\":";
    number(imageCount_);
    if (withDraw_) {
        line += ",\"line_list\":[";
        line += lines_;
        line += "],\"image_list\":[";
        line += images_;
        line += "]";
    }
    // The volume of every sound channel in use, by key (a key once).
    line += ",\"volumes\":{";
    bool first = true;
    std::set<std::string> seen;
    for (const SoundChannel& c : SoundChannels()) {
        // When several channels share a key, the first one in the list supplies the volume; a
        // second entry would repeat a name within the object.
        if (!seen.insert(c.key).second) continue;
        if (!first) line += ',';
        first = false;
        line += JsonString(c.key);
        line += ':';
        line += JsonFloat(HeadlessChannelVolume(c.channel));
    }
    line += "},\"state\":{";
    // One flag serves both the traced values and the list counts after them, because they share
    // the "state" object.
    first = true;
    for (const TracedValue& v : TracedValues()) {
        if (!first) line += ',';
        first = false;
        key(v.name);
        // The value is an untyped pointer, so the kind must match the variable's real type or the
        // cast reads it wrongly.
        switch (v.kind) {
            case TracedValue::Int: number(*static_cast<const int*>(v.value)); break;
            case TracedValue::Float: line += JsonNumber(*static_cast<const float*>(v.value)); break;
            case TracedValue::String: line += JsonString(*static_cast<const std::string*>(v.value)); break;
        }
    }
    int n = 0;
    const ListInfo* lists = AllLists(n);
    for (int i = 0; i < n; ++i) {
        if (!first) line += ',';
        first = false;
        key(lists[i].name);
        number(lists[i].count());
    }
    line += "}}\n";
    std::fputs(line.c_str(), out_);
    // Emptied after writing, sounds included, so the next frame starts with nothing.
    texts_.clear();
    sounds_.clear();
    lines_.clear();
    images_.clear();
    lineCount_ = imageCount_ = 0;
}
