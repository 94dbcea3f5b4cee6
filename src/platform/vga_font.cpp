// fonts-pc ships the VGA ROM font as a TrueType outline whose contours trace
// the ROM's pixels, so sampling the outline at each pixel centre gives the
// ROM bitmap back exactly. Only what such a font uses is read: the table
// directory, the Unicode character map, simple and composite glyphs with
// their quadratic curves. Every read is bounds-checked, so a short or
// garbled file ends as a clear message.
#include "platform/vga_font.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "screen/cp437.hpp"

namespace vorka::window {

namespace {

// Coordinates are in font units with y growing upward. They are doubles because implied midpoints
// and curve pieces can fall between whole units.
struct Point {
    double x = 0;
    double y = 0;
};

// A straight piece with a direction: Winding counts upward and downward crossings with opposite
// signs, so swapping a and b would change which areas count as filled.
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
    // The narrowing cast brings the sign back: 0xFFF0 is read as 65520 and becomes -16.
    std::int32_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::int32_t S8(std::size_t at) const { return static_cast<std::int8_t>(U8(at)); }
    std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }

private:
    // Compares n with the bytes left instead of testing at + n, which could wrap around for a huge
    // offset. The first test keeps the subtraction from going below zero.
    void Need(std::size_t at, std::size_t n) const {
        if (at > bytes_.size() || n > bytes_.size() - at) throw std::out_of_range("past the end");
    }
    std::vector<std::uint8_t> bytes_;
};

// The constructor finds the tables, the pixel size and the character map. After that nothing
// changes, so Draw can be called for one character after another. Draw goes from character to
// glyph index, from index to edges, and from edges to sampled pixels.
class TrueType {
public:
    explicit TrueType(FontBytes bytes) : f_(std::move(bytes)) {
        const std::uint32_t tables = f_.U16(4);
        for (std::uint32_t i = 0; i < tables; ++i) {
            // The directory follows a 12-byte header and has 16 bytes an entry, with the tag first
            // and the table's offset at byte 8. Entry 2 therefore starts at byte 44.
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
        // Zero means not found. It can't be a real table's place, because the file's own header
        // lies there.
        if (!head_ || !hhea_ || !maxp_ || !cmap_ || !loca_ || !glyf_)
            throw std::out_of_range("a table is missing");
        longLoca_ = f_.S16(head_ + 50) != 0;
        glyphCount_ = f_.U16(maxp_ + 4);
        ascender_ = f_.S16(hhea_ + 4);
        const std::int32_t descender = f_.S16(hhea_ + 6);
        // The line from ascender to descender is cut into 16 pixel rows. An ascender of 1536 and a
        // descender of -512 give 2048 / 16 = 128 units a pixel.
        pixel_ = (ascender_ - descender) / 16.0;
        if (pixel_ <= 0) throw std::out_of_range("no line height");
        FindCharacterMap();
    }

    // A character the font lacks gets index 0 and so is drawn as the font's glyph 0. An empty
    // outline leaves all 16 rows at zero.
    Glyph Draw(char32_t cp) const {
        std::vector<Edge> edges;
        Outline(GlyphIndex(cp), 0, Transform{}, edges);
        Glyph glyph{};
        for (int row = 0; row < 16; ++row) {
            // Rows go down from the ascender while y grows upward, and the half steps to the
            // pixel's centre. With 128 units a pixel and an ascender of 1536, row 0 is sampled at
            // 1472 and row 15 at -448.
            const double y = ascender_ - (row + 0.5) * pixel_;
            for (int col = 0; col < 8; ++col) {
                const double x = (col + 0.5) * pixel_;
                // Any non-zero winding is ink, so overlapping contours of the same direction stay
                // filled while an inner one of the opposite direction cuts a hole. Column 0 lands
                // in the high bit.
                if (Winding(edges, x, y) != 0) glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> col);
            }
        }
        return glyph;
    }

private:
    // The defaults make the identity, which is what Draw starts from. The letters of each factor
    // name the input axis first and the output axis second: yx is what y adds to x.
    struct Transform {
        double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
        Point Apply(Point p) const { return {xx * p.x + yx * p.y + dx, xy * p.x + yy * p.y + dy}; }
    };

    // Takes exactly four letters and the closing zero, and packs them with the first letter
    // highest, the same order in which U32 reads a tag from the file.
    static constexpr std::uint32_t Tag(const char (&s)[5]) {
        return (static_cast<std::uint32_t>(s[0]) << 24) | (static_cast<std::uint32_t>(s[1]) << 16) |
               (static_cast<std::uint32_t>(s[2]) << 8) | static_cast<std::uint32_t>(s[3]);
    }

    void FindCharacterMap() {
        const std::uint32_t count = f_.U16(cmap_ + 2);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = cmap_ + 4 + 8 * static_cast<std::size_t>(i);
            const std::uint32_t platform = f_.U16(entry);
            const std::uint32_t encoding = f_.U16(entry + 2);
            const std::size_t sub = cmap_ + f_.U32(entry + 4);
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            const std::uint32_t format = f_.U16(sub);
            // The first usable format 4 map is kept until a format 12 map turns up, which replaces
            // it because it can also hold characters above 0xFFFF.
            if (unicode && (format == 4 || format == 12) && (!map_ || format == 12)) {
                map_ = sub;
                mapFormat_ = format;
            }
        }
        if (!map_) throw std::out_of_range("no Unicode character map");
    }

    std::uint32_t GlyphIndex(char32_t cp) const {
        if (mapFormat_ == 12) {
            const std::uint32_t groups = f_.U32(map_ + 12);
            for (std::uint32_t g = 0; g < groups; ++g) {
                const std::size_t at = map_ + 16 + 12 * static_cast<std::size_t>(g);
                const std::uint32_t first = f_.U32(at);
                // A group holds its first and last character and the glyph of the first. For a
                // group 0x41 to 0x5A starting at glyph 36, character 0x43 gives 36 + 2 = 38.
                if (cp >= first && cp <= f_.U32(at + 4)) return f_.U32(at + 8) + (cp - first);
            }
            return 0;
        }
        if (cp > 0xFFFF) return 0;
        // The file stores twice the number of segments. Four parallel arrays of 16-bit values
        // follow, with two bytes of padding after the first: for 3 segments they start at 14, 22,
        // 28 and 34 from map_.
        const std::size_t segments = f_.U16(map_ + 6) / 2;
        const std::size_t ends = map_ + 14;
        const std::size_t starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments;
        const std::size_t ranges = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            // Segments are sorted by their last character, so the first one that reaches cp is the
            // sole candidate. If it starts after cp, the character falls in a gap and has no
            // glyph.
            if (f_.U16(ends + 2 * s) < cp) continue;
            const std::uint32_t start = f_.U16(starts + 2 * s);
            if (start > cp) return 0;
            const std::uint32_t delta = f_.U16(deltas + 2 * s);
            const std::uint32_t range = f_.U16(ranges + 2 * s);
            // The delta works modulo 65536, which lets it act as a negative number: 65 + 65507 =
            // 65572, which wraps to glyph 36.
            if (range == 0) return (cp + delta) & 0xFFFF;
            // The range offset is counted from the place of its own entry in the file, hence the
            // ranges + 2 * s in the sum.
            const std::uint32_t glyph = f_.U16(ranges + 2 * s + range + 2 * (cp - start));
            return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
        }
        return 0;
    }

    // The short form stores half the offset in 16 bits, so a stored 50 means byte 100 of the glyph
    // table.
    std::size_t GlyphOffset(std::uint32_t index) const {
        return longLoca_ ? f_.U32(loca_ + 4 * static_cast<std::size_t>(index))
                         : 2 * static_cast<std::size_t>(f_.U16(loca_ + 2 * static_cast<std::size_t>(index)));
    }

    void Outline(std::uint32_t index, int depth, const Transform& t, std::vector<Edge>& edges) const {
        // The depth limit ends the recursion when a composite glyph refers to itself, directly or
        // through others. A bad index draws nothing instead of failing the whole font.
        if (index >= glyphCount_ || depth > 8) return;
        const std::size_t start = GlyphOffset(index);
        // A glyph's length is the distance to the next entry, so the offset table needs one entry
        // more than there are glyphs.
        if (GlyphOffset(index + 1) <= start) return;  // an empty glyph, such as the blank
        const std::size_t at = glyf_ + start;
        const std::int32_t contours = f_.S16(at);
        // A negative contour count marks a composite glyph. Its parts begin after the 10-byte
        // header, which holds the count and the bounding box.
        if (contours < 0)
            Components(at + 10, depth, t, edges);
        else
            Contours(at, contours, t, edges);
    }

    // Walks the list of parts and sends each one back through Outline, so a part may itself be
    // composite. Since the flags decide how long each record is, at must move past every field
    // present, or the next part would be read from the wrong place.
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
            // A signed fixed-point number with 14 fraction bits: 0x4000 is 1.0 and 0x2000 is 0.5.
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
            // The part's shift goes through the parent's transform too: under a parent that
            // doubles everything, a shift of 3 units becomes 6.
            const Point offset = t.Apply({part.dx, part.dy});
            both.dx = offset.x;
            both.dy = offset.y;
            Outline(index, depth + 1, both, edges);
            // This flag says that another part follows; without it the list ends here.
            if (!(flags & 0x0020)) return;
        }
    }

    void Contours(std::size_t at, std::int32_t contours, const Transform& t, std::vector<Edge>& edges) const {
        std::vector<std::uint32_t> ends;
        for (std::int32_t c = 0; c < contours; ++c) ends.push_back(f_.U16(at + 10 + 2 * static_cast<std::size_t>(c)));
        // Each entry of ends is the index of a contour's last point, so the last entry plus one is
        // the number of points in the glyph.
        const std::size_t points = contours == 0 ? 0 : ends.back() + 1;
        std::size_t p = at + 10 + 2 * static_cast<std::size_t>(contours);
        p += 2 + f_.U16(p);  // past the hinting instructions
        std::vector<std::uint8_t> flags;
        while (flags.size() < points) {
            const auto flag = static_cast<std::uint8_t>(f_.U8(p++));
            flags.push_back(flag);
            // A set repeat bit is followed by a count of further points with the same flag. The
            // size test keeps a long count from running past the glyph's points.
            if (flag & 0x08)
                for (std::uint32_t r = f_.U8(p++); r > 0 && flags.size() < points; --r) flags.push_back(flag);
        }
        std::vector<Point> xy(points);
        // Coordinates are stored as steps from the previous point, all x values before all y
        // values, and both calls move the shared p, so x must be read first. With shortBit set the
        // step is one byte and sameBit is its sign; otherwise sameBit means no step and no bytes.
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
        coordinates(0x02, 0x10, &Point::x);
        coordinates(0x04, 0x20, &Point::y);

        std::size_t first = 0;
        for (std::uint32_t end : ends) {
            // Contours must follow one another and stay inside the point list, since the loops
            // below index flags and xy with these numbers.
            if (end < first || end >= points) throw std::out_of_range("bad contour");
            std::vector<std::pair<Point, bool>> ring;  // with the implied on-curve midpoints
            for (std::size_t i = first; i <= end; ++i) {
                const std::size_t next = i == end ? first : i + 1;
                const bool on = flags[i] & 1;
                ring.emplace_back(t.Apply(xy[i]), on);
                // Two neighbouring control points imply a curve point halfway: (0,0) and (4,2)
                // give (2,1). Once these are added, a control point in the ring is always followed
                // by a point on the curve.
                if (!on && !(flags[next] & 1)) {
                    const Point a = t.Apply(xy[i]), b = t.Apply(xy[next]);
                    ring.emplace_back(Point{(a.x + b.x) / 2, (a.y + b.y) / 2}, true);
                }
            }
            first = end + 1;
            auto onCurve = std::find_if(ring.begin(), ring.end(), [](const auto& q) { return q.second; });
            if (onCurve == ring.end()) continue;
            // Starting on the curve gives the first piece a known beginning. The order round the
            // ring, and with it the direction, stays as it was.
            std::rotate(ring.begin(), onCurve, ring.end());
            const std::size_t n = ring.size();
            Point current = ring[0].first;
            // The index runs up to n and wraps to 0, which adds the closing edge back to the
            // start. If the last point is a control point, its curve already ends at ring[0] and
            // the step of 2 leaves the loop.
            for (std::size_t i = 1; i <= n;) {
                const auto& [q, on] = ring[i % n];
                if (on) {
                    edges.push_back({current, q});
                    current = q;
                    ++i;
                    continue;
                }
                const Point r = ring[(i + 1) % n].first;
                Point last = current;
                for (int s = 1; s <= 8; ++s) {  // the curve as eight straight pieces
                    const double u = s / 8.0, v = 1 - u;
                    // The quadratic curve from current to r with q as control point. At s = 4 the
                    // weights are a quarter, a half and a quarter; at s = 8 the piece ends on r
                    // itself, so no gap is left.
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

    // Counts the edges that cross the height y to the right of the point, plus one going up and
    // minus one going down. An edge includes its lower end but not its upper one, so a corner
    // exactly at y isn't counted twice, and level edges don't count.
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
    std::size_t map_ = 0;
    std::uint32_t mapFormat_ = 0;
    bool longLoca_ = false;
    std::uint32_t glyphCount_ = 0;
    std::int32_t ascender_ = 0;
    double pixel_ = 1;
};

}  // namespace

// Tries the two fixed directories before walking whole font trees, which is slower. The error
// codes keep a missing or unreadable directory from throwing.
std::optional<std::string> FindVgaFont() {
    namespace fs = std::filesystem;
    std::vector<fs::path> places = {"/usr/share/fonts/pc", "/usr/share/fonts/truetype/pc"};
    for (const auto& place : places) {
        std::error_code ec;
        if (fs::is_regular_file(place / kFontFile, ec)) return (place / kFontFile).string();
    }
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) roots.push_back(fs::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    for (const auto& root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
        // A failed step ends the walk of this root, and the search goes on with the next one.
        for (; !ec && it != end; it.increment(ec))
            if (it->path().filename() == kFontFile && it->is_regular_file(ec)) return it->path().string();
    }
    return std::nullopt;
}

// Read errors inside TrueType arrive as std::out_of_range and leave as std::runtime_error with the
// path, so callers have one kind of exception to expect for a bad file.
VgaFont LoadVgaFont(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the font file " + path);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        const TrueType font{FontBytes(std::move(bytes))};
        VgaFont vga;
        // The table is ordered by CP437 byte, so each byte is turned into its Unicode character
        // before the font is asked for it.
        for (int b = 0; b < 256; ++b) vga.glyphs[static_cast<std::size_t>(b)] = font.Draw(kCp437ToUnicode[static_cast<std::size_t>(b)]);
        return vga;
    } catch (const std::out_of_range& e) {
        throw std::runtime_error("the font file " + path + " is damaged (" + e.what() + ")");
    }
}

}  // namespace vorka::window
