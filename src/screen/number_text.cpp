#include "screen/number_text.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace vorka {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers are written and read with a point whatever the player's locale
// says: the C library's printf and strtod use the locale's decimal mark
// (a comma in fi_FI), so the point is swapped for it on the way in and back
// on the way out. Only the mark differs: neither groups digits.
std::string_view LocaleDecimalMark() {
    const char* mark = std::localeconv()->decimal_point;
    return mark != nullptr && *mark != '\0' ? std::string_view(mark) : std::string_view(".");
}

std::string WithPoint(const char* printed) {
    std::string text(printed);
    const std::string_view mark = LocaleDecimalMark();
    if (mark != ".")
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), ".");
    return text;
}

double ReadWithPoint(std::string text) {
    const std::string_view mark = LocaleDecimalMark();
    if (mark != ".")
        if (const auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, mark);
    return std::strtod(text.c_str(), nullptr);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A radix number after "&H" or "&O". Values that fit 16 bits are read as the
// signed 16-bit number they spell, as the old integer type did (&HFFFF is -1).
double RadixValue(std::string_view digits, int radix, std::size_t& used) {
    double value = 0;
    used = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        ++used;
    }
    if (value <= 0xFFFF && value >= 0x8000) value -= 0x10000;
    return value;
}

// Reads the decimal grammar from the front: sign, digits, point, digits,
// exponent. Returns the characters used (0 when no digit was seen).
std::size_t ReadDecimal(std::string_view s, double& value) {
    std::string normal;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && IsDigit(s[i])) { normal.push_back(s[i++]); digits = true; }
    if (i < s.size() && s[i] == '.') {
        normal.push_back(s[i++]);
        while (i < s.size() && IsDigit(s[i])) { normal.push_back(s[i++]); digits = true; }
    }
    if (!digits) {
        value = 0;
        return 0;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && IsDigit(s[j])) { exponent.push_back(s[j++]); expDigits = true; }
        if (expDigits) {
            normal += exponent;
            i = j;
        } else {
            i = j;  // "3E" and "3E-" read as 3: the letter is part of the number's text
        }
    }
    value = ReadWithPoint(std::move(normal));
    return i;
}

}  // namespace

double NumberValue(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    if (!s.empty() && s[0] == '&') {
        // Only &H and &O are prefixes; "&7", "&Q" or a lone "&" have no number in front.
        std::size_t used = 0;
        if (s.size() >= 2 && (s[1] == 'H' || s[1] == 'h')) return RadixValue(std::string_view(s).substr(2), 16, used);
        if (s.size() >= 2 && (s[1] == 'O' || s[1] == 'o')) return RadixValue(std::string_view(s).substr(2), 8, used);
        return 0;
    }
    double value = 0;
    ReadDecimal(s, value);
    return value;
}

std::optional<double> WholeNumber(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return std::nullopt;
    if (s.size() >= 3 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        std::size_t used = 0;
        const int radix = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        double value = RadixValue(s.substr(2), radix, used);
        if (used == 0 || used != s.size() - 2 || !std::isfinite(value)) return std::nullopt;
        return value;
    }
    double value = 0;
    const std::size_t used = ReadDecimal(s, value);
    if (used == 0 || used != s.size()) return std::nullopt;
    const char last = s.back();
    if (last == 'E' || last == 'e' || last == 'D' || last == 'd' || last == '+' || last == '-')
        return std::nullopt;  // an exponent without digits is no number as a whole
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NumberText(double value, bool single) {
    if (single) value = static_cast<float>(value);
    std::string digits;
    const double magnitude = std::fabs(value);
    if (magnitude == std::floor(magnitude) && magnitude < (single ? 1e7 : 1e16)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", magnitude);
        digits = WithPoint(buf);
    } else {
        char buf[48];
        std::snprintf(buf, sizeof buf, single ? "%.7G" : "%.16G", magnitude);
        digits = WithPoint(buf);
        if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);  // .5, not 0.5
        // Exponents with two digits at least, as the old printer wrote them.
        auto e = digits.find('E');
        if (e != std::string::npos && e + 2 < digits.size() && digits.size() - (e + 2) < 2)
            digits.insert(e + 2, "0");
    }
    return std::string(value < 0 ? "-" : " ") + digits + " ";
}

std::string FormatPicture(std::string_view picture, const std::vector<double>& values) {
    struct Field {
        std::size_t start, length;
        int decimals;
    };
    std::vector<Field> fields;
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] != '#') { ++i; continue; }
        const std::size_t start = i;
        while (i < picture.size() && picture[i] == '#') ++i;
        int decimals = 0;
        if (i + 1 < picture.size() && picture[i] == '.' && picture[i + 1] == '#') {
            ++i;
            while (i < picture.size() && picture[i] == '#') { ++i; ++decimals; }
        }
        fields.push_back({start, i - start, decimals});
    }
    std::string out;
    if (fields.empty()) return std::string(picture);
    std::size_t pos = 0;  // where the literal text before the next field starts
    std::size_t next = 0;
    for (double value : values) {
        const Field& f = fields[next];
        out.append(picture.substr(pos, f.start - pos));
        const double scale = std::pow(10.0, f.decimals);
        double rounded = std::round(value * scale) / scale;
        if (rounded == 0) rounded = 0;  // no "-0.00"
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", f.decimals, rounded);
        std::string number = WithPoint(buf);
        if (number.size() > f.length)
            out += "%" + number;
        else
            out += std::string(f.length - number.size(), ' ') + number;
        pos = f.start + f.length;
        if (++next == fields.size()) {
            // The picture is used again from the start for further values.
            out.append(picture.substr(pos));
            pos = 0;
            next = 0;
        }
    }
    if (pos != 0 || next != 0) out.append(picture.substr(pos, fields[next].start - pos));
    return out;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace vorka
