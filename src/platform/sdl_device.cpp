/*
 * Shows the game's screen in an SDL window and turns window events into the game's input. At the
 * start the VGA font is found and its outlines are sampled into 8×16 bitmaps, one for each CP437
 * byte. Present copies the frame and composes the changed cells into a picture of colour indexes;
 * Upload turns that picture into a texture through the palette, and Render scales the texture into
 * the window. WaitInput handles the events and also wakes up to switch blinking cells. There is no
 * thread of its own, so repainting and blinking depend on the game calling these methods.
 */
#include "platform/sdl_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "screen/cp437.hpp"

namespace vorka {

namespace window {

// --- the font ---
//
// fonts-pc ships the VGA ROM font as a TrueType outline whose contours trace
// the ROM's pixels, so sampling the outline at each pixel centre gives the
// ROM bitmap back exactly.

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// The direction from a to b matters: Winding counts upward and downward edges with opposite signs.
struct Edge {
    Point a;
    Point b;
};

// Big-endian reads that refuse to leave the file.
class FontBytes {
public:
    explicit FontBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint32_t U8(std::size_t at) const { Need(at, 1); return bytes_[at]; }
    std::uint32_t U16(std::size_t at) const {
        Need(at, 2);
        return (static_cast<std::uint32_t>(bytes_[at]) << 8) | bytes_[at + 1];
    }
    // The cast to 16 bits brings the sign back: 0xFFFE is read as -2.
    std::int32_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::int32_t S8(std::size_t at) const { return static_cast<std::int8_t>(U8(at)); }
    std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }

private:
    void Need(std::size_t at, std::size_t n) const {
        // Compares without adding at and n, a sum that could wrap around for a huge offset.
        // LoadVgaFont catches this exception and reports the file as damaged.
        if (at > bytes_.size() || n > bytes_.size() - at) throw std::out_of_range("past the end");
    }
    std::vector<std::uint8_t> bytes_;
};

// Reads just as much of a TrueType file as drawing needs. The constructor locates the tables and
// the character map; Draw then goes from code point to glyph number to outline to bitmap. Members
// ending in _ that name a table hold its offset in the file.
class TrueType {
public:
    explicit TrueType(FontBytes bytes) : f_(std::move(bytes)) {
        const std::uint32_t tables = f_.U16(4);
        for (std::uint32_t i = 0; i < tables; ++i) {
            // The directory follows a header of 12 bytes, with 16 bytes for each table: the tag
            // comes first and the offset 8 bytes later.
            const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
            const std::uint32_t tag = f_.U32(entry);
            const std::uint32_t offset = f_.U32(entry + 8);
            if (tag == Tag("head")) head_ = offset;
            if (tag == Tag("hhea")) hhea_ = offset;
            if (tag == Tag("maxp")) maxp_ = offset;
            if (tag == Tag("cmap")) cmap_ = offset;
            if (tag == Tag("loca")) loca_ = offset;
            if (tag == Tag("glyf")) glyf_ = offset;
        }
        // An offset of 0 can stand for a missing table, because the file's header lies there.
        if (!head_ || !hhea_ || !maxp_ || !cmap_ || !loca_ || !glyf_)
            throw std::out_of_range("a table is missing");
        longLoca_ = f_.S16(head_ + 50) != 0;
        glyphCount_ = f_.U16(maxp_ + 4);
        ascender_ = f_.S16(hhea_ + 4);
        const std::int32_t descender = f_.S16(hhea_ + 6);
        // The line height is divided into the 16 rows of a VGA character. An ascender of 1536 and
        // a descender of -512 give 2048 / 16 = 128 font units for each pixel.
        pixel_ = (ascender_ - descender) / 16.0;
        if (pixel_ <= 0) throw std::out_of_range("no line height");
        // Comes last because it needs cmap_.
        FindCharacterMap();
    }

    // A code point without a glyph gets index 0, the font's own sign for a missing character, and
    // is not an error.
    Glyph Draw(char32_t cp) const {
        std::vector<Edge> edges;
        Outline(GlyphIndex(cp), 0, Transform{}, edges);
        Glyph glyph{};
        for (int row = 0; row < 16; ++row) {
            // Font coordinates grow upwards, so rows are counted down from the ascender. With 128
            // units to a pixel and an ascender of 1536, row 0 is sampled at 1472, half a pixel
            // below the top.
            const double y = ascender_ - (row + 0.5) * pixel_;
            for (int col = 0; col < 8; ++col) {
                const double x = (col + 0.5) * pixel_;
                // The leftmost pixel goes into the highest bit, which is the order ComposeCell
                // reads them in.
                if (Winding(edges, x, y) != 0) glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> col);
            }
        }
        return glyph;
    }

private:
    // The defaults leave a point where it is, so a simple glyph passes through unchanged.
    struct Transform {
        double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
        Point Apply(Point p) const { return {xx * p.x + yx * p.y + dx, xy * p.x + yy * p.y + dy}; }
    };

    // Takes exactly four letters and the closing zero, and packs them as the file does: "head"
    // becomes 0x68656164.
    static constexpr std::uint32_t Tag(const char (&s)[5]) {
        return (static_cast<std::uint32_t>(s[0]) << 24) | (static_cast<std::uint32_t>(s[1]) << 16) |
               (static_cast<std::uint32_t>(s[2]) << 8) | static_cast<std::uint32_t>(s[3]);
    }

    // Format 12 is preferred wherever it stands in the list, since format 4 cannot hold code
    // points above 0xFFFF. Among several of format 4 the first is kept.
    void FindCharacterMap() {
        const std::uint32_t count = f_.U16(cmap_ + 2);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = cmap_ + 4 + 8 * static_cast<std::size_t>(i);
            const std::uint32_t platform = f_.U16(entry);
            const std::uint32_t encoding = f_.U16(entry + 2);
            const std::size_t sub = cmap_ + f_.U32(entry + 4);
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            const std::uint32_t format = f_.U16(sub);
            if (unicode && (format == 4 || format == 12) && (!map_ || format == 12)) {
                map_ = sub;
                mapFormat_ = format;
            }
        }
        if (!map_) throw std::out_of_range("no Unicode character map");
    }

    // Returns 0 when the font has no glyph for the character, in both formats.
    std::uint32_t GlyphIndex(char32_t cp) const {
        if (mapFormat_ == 12) {
            const std::uint32_t groups = f_.U32(map_ + 12);
            for (std::uint32_t g = 0; g < groups; ++g) {
                const std::size_t at = map_ + 16 + 12 * static_cast<std::size_t>(g);
                const std::uint32_t first = f_.U32(at);
                // A group maps a run of characters to a run of glyphs: if it starts at 0x2500 with
                // glyph 40, then 0x2502 is glyph 42.
                if (cp >= first && cp <= f_.U32(at + 4)) return f_.U32(at + 8) + (cp - first);
            }
            return 0;
        }
        if (cp > 0xFFFF) return 0;
        // The file stores twice the number of segments. Four arrays of that length follow one
        // another, with an unused word after the first, hence the extra 2 in starts.
        const std::size_t segments = f_.U16(map_ + 6) / 2;
        const std::size_t ends = map_ + 14;
        const std::size_t starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments;
        const std::size_t ranges = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            // Segments are sorted by their last character, so the first one that ends at or after
            // cp is the sole candidate. If it starts later than cp, the character is missing.
            if (f_.U16(ends + 2 * s) < cp) continue;
            const std::uint32_t start = f_.U16(starts + 2 * s);
            if (start > cp) return 0;
            const std::uint32_t delta = f_.U16(deltas + 2 * s);
            const std::uint32_t range = f_.U16(ranges + 2 * s);
            // The sum wraps at 16 bits, which lets a delta act as a negative number: 0x41 with
            // delta 0xFFE3 gives 36.
            if (range == 0) return (cp + delta) & 0xFFFF;
            // The range value counts bytes from the place where it is itself stored, so that
            // position is part of the sum.
            const std::uint32_t glyph = f_.U16(ranges + 2 * s + range + 2 * (cp - start));
            return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
        }
        return 0;
    }

    // The short form of the table stores half the offset in 16 bits, hence the doubling.
    std::size_t GlyphOffset(std::uint32_t index) const {
        return longLoca_ ? f_.U32(loca_ + 4 * static_cast<std::size_t>(index))
                         : 2 * static_cast<std::size_t>(f_.U16(loca_ + 2 * static_cast<std::size_t>(index)));
    }

    // Adds the glyph's edges to the list, already transformed. Components calls back into this for
    // each part, and the depth limit stops a font whose glyphs refer to each other in a circle.
    void Outline(std::uint32_t index, int depth, const Transform& t, std::vector<Edge>& edges) const {
        if (index >= glyphCount_ || depth > 8) return;
        const std::size_t start = GlyphOffset(index);
        // The entry after a glyph's own marks its end, so equal offsets mean there is no outline.
        if (GlyphOffset(index + 1) <= start) return;  // an empty glyph, such as the blank
        const std::size_t at = glyf_ + start;
        // A negative count marks a glyph put together from others. Both forms begin after 10
        // bytes: this count and the four numbers of the bounding box.
        const std::int32_t contours = f_.S16(at);
        if (contours < 0)
            Components(at + 10, depth, t, edges);
        else
            Contours(at, contours, t, edges);
    }

    // Reads the parts one after another; how many bytes each takes depends on its flags, so at has
    // to move exactly past every optional field. Flag 0x0020 says that another part follows.
    void Components(std::size_t at, int depth, const Transform& t, std::vector<Edge>& edges) const {
        for (;;) {
            const std::uint32_t flags = f_.U16(at);
            const std::uint32_t index = f_.U16(at + 2);
            at += 4;
            Transform part;
            if (flags & 0x0001) {
                part.dx = f_.S16(at);
                part.dy = f_.S16(at + 2);
                at += 4;
            } else {
                part.dx = f_.S8(at);
                part.dy = f_.S8(at + 1);
                at += 2;
            }
            if (!(flags & 0x0002)) part.dx = part.dy = 0;  // anchored by points: not in pixel fonts
            // A fixed-point number with 14 bits after the point: 0x4000 is 1.0 and 0x2000 is 0.5.
            auto f2dot14 = [&](std::size_t p) { return f_.S16(p) / 16384.0; };
            if (flags & 0x0008) {
                part.xx = part.yy = f2dot14(at);
                at += 2;
            } else if (flags & 0x0040) {
                part.xx = f2dot14(at);
                part.yy = f2dot14(at + 2);
                at += 4;
            } else if (flags & 0x0080) {
                part.xx = f2dot14(at);
                part.xy = f2dot14(at + 2);
                part.yx = f2dot14(at + 4);
                part.yy = f2dot14(at + 6);
                at += 8;
            }
            Transform both;  // the part's transform, then the parent's
            both.xx = t.xx * part.xx + t.yx * part.xy;
            both.xy = t.xy * part.xx + t.yy * part.xy;
            both.yx = t.xx * part.yx + t.yx * part.yy;
            both.yy = t.xy * part.yx + t.yy * part.yy;
            // The shift goes through the parent's transform but not through the part's own scale,
            // so a scaled part still lands where the parent puts it.
            const Point offset = t.Apply({part.dx, part.dy});
            both.dx = offset.x;
            both.dy = offset.y;
            Outline(index, depth + 1, both, edges);
            if (!(flags & 0x0020)) return;
        }
    }

    void Contours(std::size_t at, std::int32_t contours, const Transform& t, std::vector<Edge>& edges) const {
        std::vector<std::uint32_t> ends;
        for (std::int32_t c = 0; c < contours; ++c) ends.push_back(f_.U16(at + 10 + 2 * static_cast<std::size_t>(c)));
        // The last contour's end is the index of the last point, so the number of points is one
        // more.
        const std::size_t points = contours == 0 ? 0 : ends.back() + 1;
        std::size_t p = at + 10 + 2 * static_cast<std::size_t>(contours);
        p += 2 + f_.U16(p);  // past the hinting instructions
        std::vector<std::uint8_t> flags;
        // Flags are packed: bit 0x08 says that the next byte holds the number of further copies.
        // The test against points keeps a wrong count from making the list longer than the
        // coordinates.
        while (flags.size() < points) {
            const auto flag = static_cast<std::uint8_t>(f_.U8(p++));
            flags.push_back(flag);
            if (flag & 0x08)
                for (std::uint32_t r = f_.U8(p++); r > 0 && flags.size() < points; --r) flags.push_back(flag);
        }
        std::vector<Point> xy(points);
        // Coordinates are stored as steps from the previous point. A short step is one byte whose
        // sign is in sameBit; otherwise sameBit means no change and no bytes. Steps of 5, none and
        // -2 give 5, 5 and 3.
        auto coordinates = [&](int shortBit, int sameBit, double Point::*axis) {
            double value = 0;
            for (std::size_t i = 0; i < points; ++i) {
                if (flags[i] & shortBit) {
                    const double d = f_.U8(p++);
                    value += (flags[i] & sameBit) ? d : -d;
                } else if (!(flags[i] & sameBit)) {
                    value += f_.S16(p);
                    p += 2;
                }
                xy[i].*axis = value;
            }
        };
        // All the x values come before the y values in the file, and both calls move the same p,
        // so they cannot change places.
        coordinates(0x02, 0x10, &Point::x);
        coordinates(0x04, 0x20, &Point::y);

        std::size_t first = 0;
        for (std::uint32_t end : ends) {
            // Contours must follow one another and stay inside the point list; without this check
            // a damaged file would lead to reads past flags and xy.
            if (end < first || end >= points) throw std::out_of_range("bad contour");
            std::vector<std::pair<Point, bool>> ring;  // with the implied on-curve midpoints
            for (std::size_t i = first; i <= end; ++i) {
                const std::size_t next = i == end ? first : i + 1;
                const bool on = flags[i] & 1;
                ring.emplace_back(t.Apply(xy[i]), on);
                // Between two neighbouring control points the format leaves out the curve point
                // halfway: (0,0) and (4,2) imply one at (2,1).
                if (!on && !(flags[next] & 1)) {
                    const Point a = t.Apply(xy[i]), b = t.Apply(xy[next]);
                    ring.emplace_back(Point{(a.x + b.x) / 2, (a.y + b.y) / 2}, true);
                }
            }
            first = end + 1;
            auto onCurve = std::find_if(ring.begin(), ring.end(), [](const auto& q) { return q.second; });
            if (onCurve == ring.end()) continue;
            // Begins the ring at a point on the curve. As midpoints have been filled in, each
            // control point now has a curve point on both sides, which the loop below counts on.
            std::rotate(ring.begin(), onCurve, ring.end());
            const std::size_t n = ring.size();
            Point current = ring[0].first;
            // Runs up to n, so that i % n comes back to the first point and closes the contour.
            // When the last point is a control point, the curve step itself ends at the first one.
            for (std::size_t i = 1; i <= n;) {
                const auto& [q, on] = ring[i % n];
                if (on) {
                    edges.push_back({current, q});
                    current = q;
                    ++i;
                    continue;
                }
                // q is the control point of a quadratic curve from current to r. Since r is used
                // up here as well, i moves on by two.
                const Point r = ring[(i + 1) % n].first;
                Point last = current;
                for (int s = 1; s <= 8; ++s) {  // the curve as eight straight pieces
                    const double u = s / 8.0, v = 1 - u;
                    const Point b{v * v * current.x + 2 * u * v * q.x + u * u * r.x,
                                  v * v * current.y + 2 * u * v * q.y + u * u * r.y};
                    edges.push_back({last, b});
                    last = b;
                }
                current = r;
                i += 2;
            }
        }
    }

    // Counts the edges crossing a horizontal line from the point to the right: upward ones add 1,
    // downward ones take 1 away. A hole is drawn the other way round, so inside it the two cancel
    // to 0. The lower end of an edge belongs to it and the upper end does not, so a corner shared
    // by two edges is not counted twice.
    static int Winding(const std::vector<Edge>& edges, double x, double y) {
        int winding = 0;
        for (const Edge& e : edges) {
            const double side = (e.b.x - e.a.x) * (y - e.a.y) - (x - e.a.x) * (e.b.y - e.a.y);
            if (e.a.y <= y) {
                if (e.b.y > y && side > 0) ++winding;
            } else if (e.b.y <= y && side < 0) {
                --winding;
            }
        }
        return winding;
    }

    FontBytes f_;
    std::size_t head_ = 0, hhea_ = 0, maxp_ = 0, cmap_ = 0, loca_ = 0, glyf_ = 0;
    // The start of the chosen character map, with 0 meaning that none has been found yet.
    std::size_t map_ = 0;
    std::uint32_t mapFormat_ = 0;
    bool longLoca_ = false;
    std::uint32_t glyphCount_ = 0;
    std::int32_t ascender_ = 0;
    // Font units to one VGA pixel, in both directions.
    double pixel_ = 1;
};

}  // namespace

std::optional<std::string> FindVgaFont() {
    namespace fs = std::filesystem;
    std::vector<fs::path> places = {"/usr/share/fonts/pc", "/usr/share/fonts/truetype/pc"};
    // The usual places are tried by name first, which spares the walk through whole font
    // directories below.
    for (const auto& place : places) {
        std::error_code ec;
        if (fs::is_regular_file(place / kFontFile, ec)) return (place / kFontFile).string();
    }
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty variable is treated like an unset one; otherwise "fonts" would be looked for
    // relative to the current directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) roots.push_back(fs::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    for (const auto& root : roots) {
        std::error_code ec;
        // Errors go into ec instead of being thrown, so a directory that does not exist is passed
        // over and the next root is tried.
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (it->path().filename() == kFontFile && it->is_regular_file(ec)) return it->path().string();
    }
    return std::nullopt;
}

VgaFont LoadVgaFont(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the font file " + path);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        const TrueType font{FontBytes(std::move(bytes))};
        VgaFont vga;
        // Stored by CP437 byte, so a cell's character can index the table directly.
        for (int b = 0; b < 256; ++b) vga.glyphs[static_cast<std::size_t>(b)] = font.Draw(kCp437ToUnicode[static_cast<std::size_t>(b)]);
        return vga;
    } catch (const std::out_of_range& e) {
        throw std::runtime_error("the font file " + path + " is damaged (" + e.what() + ")");
    }
}

// --- colours, layout, keys, blinking ---

std::uint32_t EgaRgb(std::uint8_t ega) {
    // Each component has a strong bit worth 0xAA and a weak bit worth 0x55. Value 20 has bits 4
    // and 2 set: full weak green and strong red, so 0xAA5500, the EGA brown.
    auto level = [ega](int primary, int secondary) {
        return static_cast<std::uint32_t>(((ega >> primary) & 1) * 0xAA + ((ega >> secondary) & 1) * 0x55);
    };
    return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

// Prefers a whole-number scale, so that each picture pixel covers a square of equal size, and
// centres the result: 640×400 in 1400×900 gets scale 2, 1280×800 at (60, 50). A window or picture
// without area gives the default rectangle.
PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureRect rect;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return rect;
    rect.scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (rect.scale >= 1) {
        rect.width = pictureWidth * rect.scale;
        // The window is smaller than the picture, so it is shrunk with its proportions kept, and
        // scale stays 0. Comparing products avoids rounding: 640×400 in a window of 320×400
        // becomes 320×200.
        rect.height = pictureHeight * rect.scale;
    } else if (static_cast<long>(windowWidth) * pictureHeight < static_cast<long>(windowHeight) * pictureWidth) {
        rect.width = windowWidth;
        rect.height = static_cast<int>(static_cast<long>(windowWidth) * pictureHeight / pictureWidth);
    } else {
        rect.height = windowHeight;
        rect.width = static_cast<int>(static_cast<long>(windowHeight) * pictureWidth / pictureHeight);
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

std::vector<std::string> KeysOfText(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The loop has no step of its own and depends on DecodeUtf8 moving i forward, for
        // malformed bytes too.
        const auto cp = DecodeUtf8(utf8, i);
        // Control characters are dropped here because KeyDown delivers Enter, Esc, Tab and
        // Backspace; letting them through would give the key twice.
        if (!cp || *cp < 0x20 || *cp == 0x7F) continue;
        const auto byte = UnicodeToCp437(*cp);
        // CP437 also has pictures at the bytes below 0x20. Sent as keys, they would look like
        // control characters to the game.
        if (!byte || *byte < 0x20) continue;
        keys.emplace_back(1, static_cast<char>(*byte));
    }
    return keys;
}

// Depends on the clock alone, so cells drawn at different moments blink together.
bool BlinkShown(std::int64_t nowMicros) { return (nowMicros / kBlinkHalfPeriodMicros) % 2 == 0; }

std::int64_t NextBlinkChange(std::int64_t nowMicros) {
    // Lies after nowMicros even when that falls exactly on a change, so WaitInput does not ask for
    // a wait of zero length.
    return (nowMicros / kBlinkHalfPeriodMicros + 1) * kBlinkHalfPeriodMicros;
}

}  // namespace window

// --- the device ---

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kCursorFirstLine = 14;

std::int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

Input KeyInput(std::string key) { return Input{Input::Kind::Key, std::move(key), 0}; }

}  // namespace

struct SdlDevice::Impl {
    window::VgaFont font;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Lets the destructor undo just what was done. A throwing constructor still destroys impl_, so
    // ~Impl cleans up after a half-finished start.
    bool videoStarted = false;

    bool haveFrame = false;
    bool graphics = false;
    int rows = kTextRows;
    // Sized for the tallest mode from the start, so a change of rows does not resize it. The pixel
    // buffers work the same way.
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kGraphicsRows) * kColumns);
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    // The composed picture as colour indexes; the palette is applied on upload.
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;
    int cursorCol = 0;
    // When this is 0, neither ServeBlink nor WaitInput bothers with the blink clock.
    int blinkingCells = 0;
    bool blinkShown = true;
    // Set when the picture or palette has changed since the last upload. A mere repaint of the
    // window finds it false and reuses the texture.
    bool textureStale = true;
    std::uint64_t frames = 0;
    // One text event can carry several characters while WaitInput returns one key, so the rest
    // wait here.
    std::deque<std::string> pendingKeys;

    ~Impl() {
        // In this order because the texture belongs to the renderer and the renderer to the
        // window.
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int PictureHeight() const { return rows * kCellHeight; }

    // Redraws one cell of the picture from the stored state. It does not set textureStale, so the
    // caller has to.
    void ComposeCell(int r, int c) {
        const Cell& cell = cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
        const window::Glyph& glyph = font.glyphs[cell.ch];
        const std::uint8_t bg = cell.bg & 7;
        std::uint8_t fg = cell.fg & 15;
        // In the hidden half of a blink the glyph takes the background's colour. Graphics modes
        // have no blinking and no cursor.
        if (!graphics && cell.fg >= 16 && !blinkShown) fg = bg;
        const bool cursor = !graphics && r == cursorRow && c == cursorCol;
        for (int y = 0; y < kCellHeight; ++y) {
            const std::size_t line = static_cast<std::size_t>(r * kCellHeight + y) * kPixelWidth +
                                     static_cast<std::size_t>(c * kCellWidth);
            // The cursor's lines use the cell's plain foreground below, so the cursor stays
            // visible while the character under it is blinked off.
            const bool cursorLine = cursor && y >= kCursorFirstLine;
            const std::uint8_t bits = cursorLine ? 0xFF : glyph[static_cast<std::size_t>(y)];
            for (int x = 0; x < kCellWidth; ++x) {
                // Three layers: glyph bits on top, then the cell background, then in graphics
                // modes the pixel plane, which shows through where the background is colour 0.
                std::uint8_t colour = bg;
                if (bits & (0x80 >> x))
                    colour = cursorLine ? (cell.fg & 15) : fg;
                else if (graphics && bg == 0)
                    colour = pixels[line + static_cast<std::size_t>(x)] & 15;
                picture[line + static_cast<std::size_t>(x)] = colour;
            }
        }
    }

    void ComposeAll() {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) ComposeCell(r, c);
        textureStale = true;
    }

    void ComposeBlinking() {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].fg >= 16) ComposeCell(r, c);
        textureStale = true;
    }

    void Upload() {
        std::array<std::uint32_t, 16> argb{};
        // Built anew at each upload, which is why a palette change needs a new upload but no new
        // composing. The top byte makes the pixel opaque.
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | window::EgaRgb(palette[i] & 63);
        void* target = nullptr;
        int pitch = 0;
        // On failure textureStale stays set, so the next Render tries again.
        if (SDL_LockTexture(texture, nullptr, &target, &pitch) != 0) return;
        for (int y = 0; y < PictureHeight(); ++y) {
            // pitch is the length of a texture row in bytes and may be longer than the visible
            // pixels, so rows are located by it.
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * pitch);
            const std::uint8_t* in = picture.data() + static_cast<std::size_t>(y) * kPixelWidth;
            for (int x = 0; x < kPixelWidth; ++x) out[x] = argb[in[x]];
        }
        SDL_UnlockTexture(texture);
        textureStale = false;
    }

    PictureRect Rect() const {
        int w = 0, h = 0;
        // The size in real pixels, which on a high-density display is larger than the window size
        // SDL reports.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return window::FitPicture(w, h, kPixelWidth, PictureHeight());
    }

    // Draws the window's back buffer; the caller shows or reads it.
    void Render() {
        if (textureStale) Upload();
        // Clears to black first: this fills the borders beside the picture and is the whole
        // content until the first frame arrives.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (!haveFrame) return;
        const PictureRect rect = Rect();
        // The texture has the height of the tallest mode, so just the part used by the current
        // rows is shown; 25 rows take the top 400 lines.
        const SDL_Rect source{0, 0, kPixelWidth, PictureHeight()};
        const SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
        SDL_RenderCopy(renderer, texture, &source, &place);
    }

    void Draw() {
        Render();
        SDL_RenderPresent(renderer);
        ++frames;
    }

    // Draws when the phase has really flipped, so calling it on each turn of the waiting loop
    // costs little.
    void ServeBlink(std::int64_t now) {
        if (blinkingCells == 0) return;
        const bool shown = window::BlinkShown(now);
        if (shown == blinkShown) return;
        blinkShown = shown;
        ComposeBlinking();
        Draw();
    }

    void ToggleFullScreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // An empty result means that the event was dealt with here or does not matter, and the caller
    // goes on waiting.
    std::optional<Input> Translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                return Input{Input::Kind::Quit, {}, 0};
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return Input{Input::Kind::Quit, {}, 0};
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        Draw();  // the picture is needed again, perhaps at another scale
                        return std::nullopt;
                    default:
                        return std::nullopt;
                }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                textureStale = true;
                Draw();
                return std::nullopt;
            case SDL_TEXTINPUT: {
                // New text goes behind the keys already waiting and the oldest key is returned, so
                // the typing order is kept.
                for (auto& key : window::KeysOfText(event.text.text)) pendingKeys.push_back(std::move(key));
                if (pendingKeys.empty()) return std::nullopt;
                std::string key = std::move(pendingKeys.front());
                pendingKeys.pop_front();
                return KeyInput(std::move(key));
            }
            case SDL_KEYDOWN:
                return KeyDown(event.key.keysym);
            default:
                return std::nullopt;
        }
    }

    std::optional<Input> KeyDown(const SDL_Keysym& key) {
        const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
        // Tested before the plain Enter below, so that switching to full screen does not also send
        // Enter to the game.
        if ((key.mod & KMOD_ALT) && enter) {
            ToggleFullScreen();
            return std::nullopt;
        }
        if ((key.mod & KMOD_CTRL) && key.sym == SDLK_c) return Input{Input::Kind::Quit, {}, 130};
        if (enter) return KeyInput("\r");
        switch (key.sym) {
            // The length is given because the key starts with a zero byte; without it the string
            // would end there and be empty.
            case SDLK_UP: return KeyInput(std::string("\0H", 2));
            case SDLK_DOWN: return KeyInput(std::string("\0P", 2));
            case SDLK_LEFT: return KeyInput(std::string("\0K", 2));
            case SDLK_RIGHT: return KeyInput(std::string("\0M", 2));
            case SDLK_BACKSPACE: return KeyInput("\b");
            case SDLK_ESCAPE: return KeyInput("\x1b");
            case SDLK_TAB: return KeyInput("\t");
            default: return std::nullopt;  // characters arrive as text
        }
    }
};

// Loads the font before opening anything, so a missing font shows up as an error and not as a
// window that flashes by.
SdlDevice::SdlDevice(SdlOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    const auto fontPath = window::FindVgaFont();
    if (!fontPath)
        throw std::runtime_error("the window needs the VGA font " + std::string(window::kFontFile) +
                                 " of Debian's fonts-pc package (sudo apt-get install fonts-pc)");
    d.font = window::LoadVgaFont(*fontPath);

    // Ctrl-C in the terminal the game was started from ends it the plain way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    d.videoStarted = true;
    // Without a display SDL falls back to drawing into memory, and the game
    // would run where nobody can see it; only someone who asked for that gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked))
        throw std::runtime_error("cannot open a window: there is no display (DISPLAY or WAYLAND_DISPLAY is not set)");

    int scale = options.scale;
    if (scale <= 0) {
        // Starts as the size of one picture, so if SDL cannot tell the screen's size the result
        // falls back to scale 1.
        SDL_Rect usable{0, 0, kPixelWidth, kPixelHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame.
        scale = std::max(1, std::min(usable.w * 9 / 10 / kPixelWidth, usable.h * 9 / 10 / kPixelHeight));
    }
    d.window = SDL_CreateWindow("VORKA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPixelWidth * scale,
                                kPixelHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(d.window, kPixelWidth / 2, kPixelHeight / 2);
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
    // Accepts drawing by the processor when no accelerated renderer can be had.
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    // Streaming access is what allows Upload to lock the texture, and the format matches the words
    // it writes.
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPixelWidth,
                                  kPixelHeight);
    if (!d.texture) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeNearest);
    // Turns on the text events through which characters arrive; KeyDown handles just the special
    // keys.
    SDL_StartTextInput();
    d.Draw();
}

// Written here, where Impl is complete, because the unique_ptr has to be able to destroy it.
SdlDevice::~SdlDevice() = default;

void SdlDevice::Present(const Frame& frame, std::span<const CellRun> /*changed*/) {
    Impl& d = *impl_;
    const int rows = std::clamp(frame.rows, 1, kGraphicsRows);
    // A frame may carry fewer cells than its rows need; then just those present are compared and
    // copied.
    const std::size_t count = std::min(frame.cells.size(), static_cast<std::size_t>(rows) * kColumns);
    const bool reshaped = !d.haveFrame || frame.modeChanged || rows != d.rows || frame.graphics != d.graphics;
    // Pixels of an unexpected size are ignored, since copying them could run past the buffer.
    const bool pixelsNew = frame.graphics && (frame.pixelsChanged || reshaped) && frame.pixels.size() == d.pixels.size();
    if (pixelsNew) std::copy(frame.pixels.begin(), frame.pixels.end(), d.pixels.begin());
    // Cells left over from the previous mode must not show, nor count as equal to the new ones.
    if (reshaped) std::fill(d.cells.begin(), d.cells.end(), Cell{});

    const int oldRow = d.cursorRow, oldCol = d.cursorCol;
    d.haveFrame = true;
    d.graphics = frame.graphics;
    d.rows = rows;
    d.cursorRow = frame.cursorRow;
    d.cursorCol = frame.cursorCol;
    const bool recoloured = d.palette != frame.palette;
    d.palette = frame.palette;

    std::vector<std::size_t> dirty;
    for (std::size_t i = 0; i < count; ++i) {
        if (d.cells[i] == frame.cells[i]) continue;
        d.cells[i] = frame.cells[i];
        dirty.push_back(i);
    }
    // Counted after the copying above, so it describes the new frame.
    d.blinkingCells = d.graphics ? 0 : static_cast<int>(std::count_if(d.cells.begin(), d.cells.begin() + static_cast<std::ptrdiff_t>(count), [](const Cell& c) { return c.fg >= 16; }));
    const bool phase = window::BlinkShown(MonotonicMicros());
    const bool phaseChanged = phase != d.blinkShown;
    // Stored before any composing, because ComposeCell reads it.
    d.blinkShown = phase;

    if (reshaped || pixelsNew) {
        d.ComposeAll();
    } else {
        if (phaseChanged && d.blinkingCells > 0) d.ComposeBlinking();
        for (std::size_t i = 0; i < dirty.size(); ++i)
            d.ComposeCell(static_cast<int>(dirty[i] / kColumns), static_cast<int>(dirty[i] % kColumns));
        // The old place is composed again to wipe the cursor's lines and the new place to draw
        // them. Either may lie outside the picture, where there is no cell to compose.
        if (oldRow != d.cursorRow || oldCol != d.cursorCol) {
            auto inside = [&](int r, int c) { return r >= 0 && r < d.rows && c >= 0 && c < kColumns; };
            if (inside(oldRow, oldCol)) d.ComposeCell(oldRow, oldCol);
            if (inside(d.cursorRow, d.cursorCol)) d.ComposeCell(d.cursorRow, d.cursorCol);
            d.textureStale = true;
        }
        // A changed palette needs the upload alone, since the picture holds colour indexes.
        if (!dirty.empty() || recoloured) d.textureStale = true;
    }
    d.Draw();
}

// Waits until a key or a quit request, or until the time is up. Events that already arrived are
// served even with a timeout of 0; a negative timeout has no deadline.
std::optional<Input> SdlDevice::WaitInput(int timeoutMs) {
    Impl& d = *impl_;
    if (!d.pendingKeys.empty()) {
        std::string key = std::move(d.pendingKeys.front());
        d.pendingKeys.pop_front();
        return KeyInput(std::move(key));
    }
    const std::int64_t deadline = timeoutMs < 0 ? -1 : MonotonicMicros() + static_cast<std::int64_t>(timeoutMs) * 1000;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (auto input = d.Translate(event)) return input;
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        if (deadline >= 0 && now >= deadline) return std::nullopt;
        // The sleep ends at the deadline or at the next blink change, whichever comes first; -1
        // means that neither exists and an event alone ends it.
        std::int64_t until = deadline;
        if (d.blinkingCells > 0) {
            const std::int64_t blink = window::NextBlinkChange(now);
            until = until < 0 ? blink : std::min(until, blink);
        }
        // Rounds up to whole milliseconds, so 1500 microseconds wait for 2 ms; rounding down would
        // wake too early and turn the loop once more for nothing.
        const bool got = until < 0 ? SDL_WaitEvent(&event) == 1
                                   : SDL_WaitEventTimeout(&event, static_cast<int>((until - now + 999) / 1000)) == 1;
        if (got)
            if (auto input = d.Translate(event)) return input;
    }
}

std::int64_t SdlDevice::MonotonicMicros() { return SteadyMicros(); }

double SdlDevice::SecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
    // Local time with the fraction added: 01:02:03.5 gives 3723.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(micros) / 1e6;
}

void SdlDevice::StartTone(double /*hertz*/, int /*milliseconds*/) {}

void SdlDevice::Beep() {}

Snapshot SdlDevice::TakeSnapshot() {
    Impl& d = *impl_;
    // Draws afresh and reads the pixels before presenting, because the back buffer's content is
    // undefined after SDL_RenderPresent.
    d.Render();
    Snapshot shot;
    SDL_GetRendererOutputSize(d.renderer, &shot.width, &shot.height);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), shot.width * 4) != 0)
        throw std::runtime_error(std::string("cannot read the window back: ") + SDL_GetError());
    SDL_RenderPresent(d.renderer);
    ++d.frames;
    shot.rgb.resize(argb.size());
    // Drops the alpha byte and leaves 0xRRGGBB.
    std::transform(argb.begin(), argb.end(), shot.rgb.begin(), [](std::uint32_t p) { return p & 0xFFFFFFu; });
    return shot;
}

// In the renderer's real pixels, the same units as a snapshot's width and height, so it tells
// where the picture lies in one.
PictureRect SdlDevice::Picture() const { return impl_->Rect(); }

std::uint32_t SdlDevice::WindowId() const { return SDL_GetWindowID(impl_->window); }

std::uint64_t SdlDevice::FramesDrawn() const { return impl_->frames; }

}  // namespace vorka
