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
    if (!std::isfinite(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

namespace {
// The shortest text that reads back as the same float.
std::string JsonFloat(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

void Append(std::string& list, const std::string& item) {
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
    ++lineCount_;
    if (withDraw_)
        Append(lines_, "[" + JsonNumber(x1) + "," + JsonNumber(y1) + "," + JsonNumber(x2) + "," + JsonNumber(y2) +
                           "," + std::to_string(colour) + "," + JsonNumber(width) + "]");
}

void TraceWriter::OnImage(const std::string& image, int frame, double x, double y, const DrawState& s) {
    ++imageCount_;
    if (withDraw_)
        Append(images_, "[" + JsonString(image) + "," + std::to_string(frame) + "," + JsonNumber(x) + "," +
                            JsonNumber(y) + "," + JsonNumber(s.rotation) + "," + JsonNumber(s.scaleX) + "," +
                            JsonNumber(s.scaleY) + "," + JsonNumber(s.alpha) + "," + std::to_string(s.r) + "," +
                            std::to_string(s.g) + "," + std::to_string(s.b) + "," + std::to_string(s.blend) + "]");
}

void TraceWriter::EndFrame(int frame, int ms) {
    std::string state;
    for (const TracedValue& v : TracedValues()) {
        std::string value;
        switch (v.kind) {
            case TracedValue::Int: value = std::to_string(*static_cast<const int*>(v.value)); break;
            case TracedValue::Float: value = JsonNumber(*static_cast<const float*>(v.value)); break;
            case TracedValue::String: value = JsonString(*static_cast<const std::string*>(v.value)); break;
        }
        Append(state, JsonString(v.name) + ":" + value);
    }
    int n = 0;
    const ListInfo* lists = AllLists(n);
    for (int i = 0; i < n; ++i) Append(state, JsonString(lists[i].name) + ":" + std::to_string(lists[i].count()));
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"ms\":" + std::to_string(ms) + ",\"texts\":[" +
                       texts_ + "],\"sounds\":[" + sounds_ + "],\"lines\":" + std::to_string(lineCount_) +
                       ",\"images\":" + std::to_string(imageCount_);
    if (withDraw_) line += ",\"line_list\":[" + lines_ + "],\"image_list\":[" + images_ + "]";
    // The volume of every sound channel in use, by key (a key once).
    std::string volumes;
    std::set<std::string> seen;
    for (const SoundChannel& c : SoundChannels()) {
        if (!seen.insert(c.key).second) continue;
        Append(volumes, JsonString(c.key) + ":" + JsonFloat(HeadlessChannelVolume(c.channel)));
    }
    line += ",\"volumes\":{" + volumes + "}";
    line += ",\"state\":{" + state + "}}\n";
    std::fputs(line.c_str(), out_);
    texts_.clear();
    sounds_.clear();
    lines_.clear();
    images_.clear();
    lineCount_ = imageCount_ = 0;
}
