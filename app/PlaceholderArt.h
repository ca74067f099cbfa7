#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/DataObject.h"
#include "engine/core/Vector2.h"
#include "engine/image/Image.h"
#include "engine/reflect/ClassBuilder.h"

// The list of placeholder pictures, content/art/placeholders.json: each picture's file, size, flat shape, colours
// and short label, from which `town_game art` draws it. A picture the game needs is a line here, not a drawing.
//
//     {"class": "PlaceholderArt", "pictures": [
//         {"name": "art/icons/coin.png", "size": [64, 64], "shape": "Disc", "color": "#F2C230", "label": "1"}]}
class PlaceholderArt : public engine::DataObject {
public:
    // Box fills the picture; Disc and Diamond stand inside it; House is walls of the colour with a door and windows
    // under a roof of the accent colour; Hills is a sky of the colour over hills of the accent colour. The first three
    // have a darker rim. Panel is a rounded interface frame: a dark rim, a band of the accent colour and a face of
    // the colour. RoadTiles is a row of square road tiles of the picture's height on a pavement of the accent colour,
    // the carriageway of the colour: an end, a straight, a turn, a junction, a crossroads, a pedestrian crossing and
    // a railway crossing, each with its road leaving through the top (the turn and the junction also to the right,
    // the junction and the crossroads to the left, the straights and the crossroads through the bottom).
    // AreaTiles is a row of square ground tiles of the picture's height for the tiled areas: a centre, a side open
    // to the right, a corner open to the right and the bottom, an inner corner whose top-left diagonal is open, and
    // a background; the ground is a checker of the colour, the rim of the accent colour, and beyond the rim nothing.
    enum class Shape { Box, Disc, Diamond, House, Hills, Panel, RoadTiles, AreaTiles };

    struct Picture {
        std::string name;  // from the content folder, ending in .png
        engine::Vector2 size{64.0f, 64.0f};
        Shape shape = Shape::Box;
        engine::Color32 color{200, 200, 200, 255};
        engine::Color32 accent{190, 60, 50, 255};
        std::string label;  // a few letters or digits, drawn as large as fits
        static void Describe(engine::ClassBuilder<Picture>& c);
    };

    std::vector<Picture> pictures;

    static void Describe(engine::ClassBuilder<PlaceholderArt>& c) { c.Field("pictures", &PlaceholderArt::pictures); }

    // The picture's pixels; the same every time for the same entry.
    static engine::Image Draw(const Picture& picture);
};

std::optional<int64_t> ReadEnumName(std::type_identity<PlaceholderArt::Shape>, std::string_view name);
