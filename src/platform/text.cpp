/*
 * Formats numbers and dates and cuts, pads and replaces text in byte strings. Each function
 * returns a new result and leaves its arguments alone, and they share no changing state. They work
 * alone, except that FormatCurrentDate reads the local day and leaves its layout to FormatDate.
 */
#include "platform/text.h"

#include <cstdio>
#include <ctime>

std::string IntToString(int v) { return std::to_string(v); }

std::string FloatToString(double v) {
    char buf[64];
    // The # keeps the point and trailing zeros: 1.5 becomes 1.50000000.
    std::snprintf(buf, sizeof buf, "%#.9g", v);
    return buf;
}

std::string LowerCase(const std::string& s) {
    std::string out = s;
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Capitals lie 32 below their small letters; 215 is the multiplication sign, which would
        // become the division sign.
        if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215)) ch = static_cast<char>(c + 32);
    }
    return out;
}

std::string SubstringAt(const std::string& s, int position, int length) {
    long start = static_cast<long>(position) - 1;
    // The end is taken before start is clamped, so position 0, length 3 of "abcdef" gives "ab".
    long end = start + length;
    if (start < 0) start = 0;
    if (end > static_cast<long>(s.size())) end = static_cast<long>(s.size());
    if (end <= start) return "";
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::string RightAlignText(const std::string& s, int n) {
    if (n <= 0) return "";
    size_t len = static_cast<size_t>(n);
    if (s.size() >= len) return s.substr(s.size() - len);
    return std::string(len - s.size(), ' ') + s;
}

std::string ReplaceAll(const std::string& s, const std::string& find, const std::string& with) {
    // An empty find would match without advancing, and the loop would not end.
    if (find.empty()) return s;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(find, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += with;
        // Inserted text is not searched again: "aa" to "b" turns "aaa" into "ba".
        pos = hit + find.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

int CompareStrings(const std::string& a, const std::string& b) { return a.compare(b); }

std::string StripDirAndExt(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot of the bare name counts: "a.b/c.tar.gz" gives "c.tar".
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FormatDate(int day, int month, int year) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %s %d", day, kMonths[(month - 1) % 12], year);
    return buf;
}

std::string FormatCurrentDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}
