/*
 * Turns one entry of the picture list into pixels. Draw rounds the size, creates the image and
 * picks a painter by shape, with Box, Disc and Diamond sharing DrawRimmed. A pixel that a painter
 * skips keeps what the new image held, which is how corners and gaps stay unpainted. Except for
 * the two tile sheets, each picture then goes through DrawLabel, which has to run last because
 * painting replaces pixels instead of blending them. No state outlives a call.
 */
#include "app/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/PixelFont.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlaceholderArt, engine::DataObject)

namespace {

using engine::Color32;
using engine::Image;

constexpr double kPi = 3.14159265358979323846;

// Takes three fifths of each channel and keeps the alpha: 200 becomes 120, and applied twice, as
// for the panel's rim, 72. The product is computed as an int, so 255 * 3 doesn't wrap.
Color32 Darker(Color32 c) {
    auto shade = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 5); };
    return {shade(c.r), shade(c.g), shade(c.b), c.a};
}

// Replaces the pixel, alpha included, without a range test of its own, so callers must keep x and
// y within the picture.
void Put(Image& image, int x, int y, Color32 c) {
    uint8_t* pixel = image.At(x, y);
    pixel[0] = c.r, pixel[1] = c.g, pixel[2] = c.b, pixel[3] = c.a;
}

// The right and bottom edges are exclusive and the rectangle is clipped to the picture, so callers
// may pass coordinates beyond it. A rectangle with right <= left or bottom <= top paints nothing.
void FillRect(Image& image, int left, int top, int right, int bottom, Color32 c) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.Width()); ++x)
            Put(image, x, y, c);
}

// How far inside the shape a pixel's centre lies, in pixels; negative outside. The rim is where it is below the
// rim's width.
double Inside(PlaceholderArt::Shape shape, double x, double y, double w, double h) {
    // Each shape is symmetric about both axes, so the distances from the middle fold four
    // quadrants into one.
    const double dx = std::abs(x - w / 2), dy = std::abs(y - h / 2);
    switch (shape) {
        // The shorter side is the diameter: a 64 by 32 picture gets a centred disc of radius 16.
        case PlaceholderArt::Shape::Disc:
            return std::min(w, h) / 2 - std::hypot(dx, dy);
        // In the middle of a 64 by 64 picture this yields 1 / hypot(1/32, 1/32), about 22.6
        // pixels, the distance to a slanted side and not the 32 to a tip. That keeps the rim
        // equally wide along the sides.
        case PlaceholderArt::Shape::Diamond:
            // Distance to the edge |dx|/(w/2) + |dy|/(h/2) = 1, measured along its normal.
            return (1.0 - dx / (w / 2) - dy / (h / 2)) / std::hypot(2 / w, 2 / h);
        case PlaceholderArt::Shape::Panel: {
            const double r = std::min(w, h) / 6;
            // Offsets from the centre of the corner's circle. Only where both are positive does
            // the rounding apply; elsewhere the nearest straight edge counts. In a 60 by 60 panel
            // r is 10, and the corner pixel has qx = qy = 9.5, so it lies about 3.4 pixels
            // outside.
            const double qx = dx - (w / 2 - r), qy = dy - (h / 2 - r);
            if (qx > 0 && qy > 0) return r - std::hypot(qx, qy);
            return std::min({w / 2 - dx, h / 2 - dy});
        }
        default:
            // A pixel centre is at least half a pixel from the border, so a box has no outside
            // pixels.
            return std::min({w / 2 - dx, h / 2 - dy});
    }
}

// A nine-sliced interface frame: a thin dark rim, a band of the accent colour as wide as the slices' border, and
// a face of the colour.
void DrawPanel(Image& image, const PlaceholderArt::Picture& picture) {
    const double w = image.Width(), h = image.Height();
    // Both widths count from the outer edge. With a shorter side of 64 the rim is 2 and the band
    // 12, which leaves 10 pixels of accent visible. The minimum of 1 keeps a rim on small panels.
    const double rim = std::max(1.0, std::floor(std::min(w, h) / 24));
    const double band = std::floor(std::min(w, h) / 5);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const double inside = Inside(picture.shape, x + 0.5, y + 0.5, w, h);
            if (inside <= 0) continue;
            Put(image, x, y,
                inside < rim    ? Darker(Darker(picture.accent))
                : inside < band ? picture.accent
                                : picture.color);
        }
    }
}

void DrawRimmed(Image& image, const PlaceholderArt::Picture& picture) {
    const double w = image.Width(), h = image.Height();
    // A shorter side of 64 gives a rim of 2 pixels; below 64 it stays at 1.
    const double rim = std::max(1.0, std::floor(std::min(w, h) / 32));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const double inside = Inside(picture.shape, x + 0.5, y + 0.5, w, h);
            if (inside <= 0) continue;
            Put(image, x, y, inside < rim ? Darker(picture.color) : picture.color);
        }
    }
}

// Proportions of the town's first house, 64 pixels a side.
void DrawHouse(Image& image, const PlaceholderArt::Picture& picture) {
    const int w = image.Width(), h = image.Height();
    // Multiplying before dividing keeps the proportions in whole numbers: px(27) in a picture 32
    // wide is 27 * 32 / 64 = 13.
    auto px = [w](int v) { return v * w / 64; };
    auto py = [h](int v) { return v * h / 64; };
    const int roofTop = py(6), eaves = py(30);
    for (int y = roofTop; y < eaves; ++y) {
        // The added 1 makes the last row reach t = 1 and so the full width. At 64 pixels the roof
        // has 24 rows, from half = 1 at the top to half = 32 at the eaves. If both heights round
        // to the same row, the loop is skipped and nothing is divided by zero.
        const double t = (y - roofTop + 1.0) / (eaves - roofTop);
        const int half = static_cast<int>(std::lround(t * w / 2));
        FillRect(image, w / 2 - half, y, w / 2 + half, y + 1, picture.accent);
    }
    FillRect(image, px(10), eaves, px(54), py(62), picture.color);
    // Door and windows come after the walls, which would otherwise cover them.
    FillRect(image, px(27), py(42), px(37), py(62), Darker(picture.accent));  // door
    constexpr Color32 kGlass{140, 200, 240, 255};
    FillRect(image, px(14), py(36), px(24), py(46), kGlass);  // windows
    FillRect(image, px(40), py(36), px(50), py(46), kGlass);
}

void DrawHills(Image& image, const PlaceholderArt::Picture& picture) {
    const int w = image.Width(), h = image.Height();
    for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) / w;
        // Rows count downwards, so a smaller ridge means a higher hill. The two waves add up to at
        // most 0.09, which keeps the ridge between 0.59 and 0.77 of the height.
        const double ridge =
            h * (0.68 - 0.06 * std::sin(2 * kPi * (u * 1.3 + 0.1)) - 0.03 * std::sin(2 * kPi * u * 3.7));
        for (int y = 0; y < h; ++y)
            Put(image, x, y, y + 0.5 < ridge ? picture.color : picture.accent);
    }
}

// One road tile in its square, in picture coordinates: u to the right and v upwards, 0 … 1 over the tile.
struct RoadTile {
    bool up = false, down = false, left = false, right = false;
    bool zebra = false, rails = false;
};

// The position in this array is the tile's column in the sheet, so reordering entries moves tiles
// in the picture. All seven show only if the picture is at least seven times as wide as high, such
// as 448 by 64.
constexpr RoadTile kRoadTiles[] = {
    {.up = true},                                             // end
    {.up = true, .down = true},                               // straight
    {.up = true, .right = true},                              // turn
    {.up = true, .left = true, .right = true},                // junction
    {.up = true, .down = true, .left = true, .right = true},  // crossroads
    {.up = true, .down = true, .zebra = true},                // pedestrian crossing
    {.up = true, .down = true, .rails = true},                // railway crossing
};

// The first matching test decides the colour, so their order is the layering: rails, pavement,
// stripes, bare middle, centre lines, carriageway. The pixel argument is one pixel's size in tile
// units and keeps line widths constant at any tile size.
Color32 RoadTilePixel(const RoadTile& tile, double u, double v, double pixel, const PlaceholderArt::Picture& picture) {
    constexpr Color32 kPaint{250, 250, 245, 255}, kRail{84, 70, 58, 255};
    constexpr double kHalf = 0.3;  // half the carriageway's width
    const double du = u - 0.5, dv = v - 0.5;
    const bool acrossU = std::abs(du) <= kHalf, acrossV = std::abs(dv) <= kHalf;
    const bool middle = acrossU && acrossV;
    // An arm runs from the tile's middle to an edge, and the middle square joins the arms. The end
    // tile's road therefore stops at dv = -0.3, not at the centre.
    const bool vertical = acrossU && ((tile.up && dv >= 0) || (tile.down && dv <= 0));
    const bool horizontal = acrossV && ((tile.right && du >= 0) || (tile.left && du <= 0));
    // Tested before the pavement so that the two rails cross the tile's whole width, not just the
    // road.
    if (tile.rails && (std::abs(std::abs(dv) - 0.12) <= pixel)) return kRail;
    if (!middle && !vertical && !horizontal) return picture.accent;
    // Stripes four pixels wide across the carriageway, along the road.
    if (tile.zebra && std::abs(dv) <= 0.2)
        return static_cast<int>(std::floor(u / (4 * pixel))) % 2 == 0 ? kPaint : picture.color;
    // A turn counts too, having one arm of each direction; an end or a straight does not.
    const bool junction = (tile.left || tile.right) && (tile.up || tile.down);
    // Where roads meet the centre lines stop.
    if (junction && middle) return picture.color;
    // Even eighths of the tile are painted, such as v from 0.75 to 0.875, and the gap around the
    // middle cuts the dash that starts at 0.5 back to 0.6.
    if (vertical && std::abs(du) <= pixel && std::abs(dv) > 0.1 && static_cast<int>(std::floor(v * 8)) % 2 == 0)
        return kPaint;
    if (horizontal && std::abs(dv) <= pixel && std::abs(du) > 0.1 && static_cast<int>(std::floor(u * 8)) % 2 == 0)
        return kPaint;
    return picture.color;
}

void DrawRoadTiles(Image& image, const PlaceholderArt::Picture& picture) {
    const int side = image.Height();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int index = x / side;
            // Columns to the right of the last tile stay unpainted; without this test they would
            // index past the array.
            if (index >= static_cast<int>(std::size(kRoadTiles))) continue;
            // Image rows run down while v runs up: in a tile of 64 the top row has v = 1 - 0.5 /
            // 64, about 0.992.
            const double u = (x % side + 0.5) / side, v = 1.0 - (y + 0.5) / side;
            Put(image, x, y, RoadTilePixel(kRoadTiles[index], u, v, 1.0 / side, picture));
        }
    }
}

// How far inside the ground a point of an area tile lies, in tile widths (u to the right, v upwards); the rim is
// the outermost 0.15 of it. A side's rim ends 0.15 from its open edge, and the corners join the same lines.
double AreaTileInside(int tile, double u, double v) {
    // The formulas agree where tiles meet. At v >= 0.5 the corner gives 0.35 - (u - 0.5), which is
    // the side's 0.85 - u, so in both the rim covers u from 0.70 to 0.85. Changing one distance
    // means changing the others.
    switch (tile) {
        case 1:  // open at the right
            return 0.85 - u;
        case 2:  // open at the right and the bottom, rounded about the tile's middle
            return 0.35 - std::hypot(std::max(u - 0.5, 0.0), std::max(0.5 - v, 0.0));
        case 3:  // only the top-left diagonal open
            return std::hypot(u, 1.0 - v) - 0.15;
        default:
            return 1.0;
    }
}

void DrawAreaTiles(Image& image, const PlaceholderArt::Picture& picture) {
    const int side = image.Height();
    const Color32 light = picture.color, dark = Darker(Darker(picture.color));
    // Seven parts light to one part dark, for a faint checker: a channel of 200 has a dark of 72
    // and a shade of (1400 + 72) / 8 = 184.
    const Color32 shade{static_cast<uint8_t>((light.r * 7 + dark.r) / 8),
                        static_cast<uint8_t>((light.g * 7 + dark.g) / 8),
                        static_cast<uint8_t>((light.b * 7 + dark.b) / 8), light.a};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int tile = x / side;
            if (tile > 4) continue;
            const double u = (x % side + 0.5) / side, v = 1.0 - (y + 0.5) / side;
            // Four squares a side, an even number, so the pattern continues unbroken from one tile
            // to its neighbour.
            const bool checker = (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 == 0;
            // The background must be handled before AreaTileInside, which would treat tile 4 as
            // plain ground.
            if (tile == 4) {
                Put(image, x, y, checker ? Darker(picture.accent) : picture.accent);
                continue;
            }
            const double inside = AreaTileInside(tile, u, v);
            if (inside <= 0) continue;
            Put(image, x, y, inside < 0.15 ? picture.accent : checker ? light : shade);
        }
    }
}

void DrawLabel(Image& image, const PlaceholderArt::Picture& picture) {
    if (picture.label.empty()) return;
    // Grows the scale while the next step still fits three quarters of the width and a third of
    // the height. For "1" on 64 by 64, scale 3 is 21 high and fits, while 4 would need 28. The
    // scale never drops below 1, so a long label can overhang and is clipped by the font.
    int scale = 1;
    while (PixelFont::Width(picture.label, scale + 1) <= image.Width() * 3 / 4 &&
           PixelFont::Height(scale + 1) <= image.Height() / 3)
        ++scale;
    const Color32 c = picture.color;
    // The weights sum to 1000, so the threshold is a brightness of 140 out of 255. Grey 200 gives
    // 200000 and gets dark ink. Only the main colour is judged, even where the label covers the
    // accent.
    const bool light = c.r * 299 + c.g * 587 + c.b * 114 > 140'000;
    const Color32 ink = light ? Color32{32, 32, 32, 255} : Color32{255, 255, 255, 255};
    PixelFont::Draw(image, picture.label, (image.Width() - PixelFont::Width(picture.label, scale)) / 2,
                    (image.Height() - PixelFont::Height(scale)) / 2, scale, ink);
}

}  // namespace

void PlaceholderArt::Picture::Describe(engine::ClassBuilder<Picture>& c) {
    c.Field("name", &Picture::name)
        .Field("size", &Picture::size)
        .Field("shape", &Picture::shape)
        .Field("color", &Picture::color)
        .Field("accent", &Picture::accent)
        .Field("label", &Picture::label);
}

// The index in names becomes the enum value, so both lists must keep the same order. Matching is
// exact, including case, and an unknown name gives nullopt.
std::optional<int64_t> ReadEnumName(std::type_identity<PlaceholderArt::Shape>, std::string_view name) {
    constexpr std::string_view names[] = {"Box",   "Disc",  "Diamond",   "House",
                                          "Hills", "Panel", "RoadTiles", "AreaTiles"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

engine::Image PlaceholderArt::Draw(const Picture& picture) {
    Image image(static_cast<int>(std::lround(picture.size.x)), static_cast<int>(std::lround(picture.size.y)));
    if (image.Empty()) return image;
    switch (picture.shape) {
        case Shape::House:
            DrawHouse(image, picture);
            break;
        case Shape::Hills:
            DrawHills(image, picture);
            break;
        case Shape::Panel:
            DrawPanel(image, picture);
            break;
        case Shape::RoadTiles:
            DrawRoadTiles(image, picture);
            // Tile sheets skip the label, which would be centred across the row and spoil the
            // tiles.
            return image;
        case Shape::AreaTiles:
            DrawAreaTiles(image, picture);
            return image;
        default:
            DrawRimmed(image, picture);
            break;
    }
    DrawLabel(image, picture);
    return image;
}
