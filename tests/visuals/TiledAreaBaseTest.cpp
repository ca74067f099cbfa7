/*
 * Tests a component that turns a list of grid cells into one flat mesh, choosing each cell's
 * texture pattern by its missing neighbours and merging cells into larger quads. An area is
 * authored while inactive, then wakes, and gets its grid only when the map announces its size.
 * Rebuilds run at once through Apply or one step a frame through ApplySoft. The fixture reads a
 * finished mesh back as quads in cell units, to be compared with lists worked out by hand. Other
 * tests follow old meshes through fades and feed in bad tiles and patterns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ExtensionsCallbacks.h"
#include "visuals/BehaviourBase.h"
#include "visuals/TiledAreaBase.h"
#include "world/Map.h"
#include "world/map/MapSimple.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Type = TiledAreaBase::PatternType;
using Opt = TiledAreaBase::OptimizationType;

// The smallest tile an area accepts: it supplies nothing but its index, x + y * 8 on this map, so
// cell (2, 3) has the index 26.
struct Tile : TiledAreaBase::ITile {
    explicit Tile(int32_t i) : index(i) {}
    int32_t index;
    int32_t NodeInGridIndex() const override { return index; }
};

// One quad of a built mesh, in cell units (cell (x, y) spans x … x+1 and y … y+1) with its texture box.
struct Quad {
    int submesh;
    float x0, y0, x1, y1;
    float u0, u1, v0, v1;
};

// Split sides can end at thirds of a cell, such as 8 / 3, which a float holds only roughly, so
// quads are compared with a tolerance far below the size of a cell.
bool Near(float a, float b) {
    return std::abs(a - b) < 1e-4f;
}

// Has to stand in the same namespace as Quad, because the comparison of two vectors and the test
// macros find it by argument-dependent lookup.
bool operator==(const Quad& a, const Quad& b) {
    return a.submesh == b.submesh && Near(a.x0, b.x0) && Near(a.y0, b.y0) && Near(a.x1, b.x1) && Near(a.y1, b.y1) &&
           Near(a.u0, b.u0) && Near(a.u1, b.u1) && Near(a.v0, b.v0) && Near(a.v1, b.v1);
}

std::ostream& operator<<(std::ostream& out, const Quad& q) {
    return out << "{sub " << q.submesh << " cells " << q.x0 << "," << q.y0 << " .. " << q.x1 << "," << q.y1 << " uv "
               << q.u0 << ".." << q.u1 << " x " << q.v0 << ".." << q.v1 << "}";
}

// What a quad should be: the pattern's value (each test pattern's texture box is v … v+1 by 0 … 1), the cells it
// covers and its texture scale.
struct Block {
    int pattern;
    float x0, y0, x1, y1;
    int submesh = 0;
    float sx = 1.0f, sy = 1.0f;
    // Derives the texture box from the pattern's value alone: pattern 4 with sx = 2 gives u from 8
    // to 10, and sx = 0 collapses u to 0. The corners stay in cell units, the form in which Quads
    // returns them.
    Quad ToQuad() const { return {submesh, x0, y0, x1, y1, pattern * sx, (pattern + 1) * sx, 0.0f, sy}; }
};

// Brings both lists into one order, so a comparison does not depend on the sequence in which the
// area emits its quads. Submesh and lower-left corner are enough as a key because no two quads of
// a layer start at the same place.
std::vector<Quad> Sorted(std::vector<Quad> quads) {
    std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        return std::tie(a.submesh, a.y0, a.x0) < std::tie(b.submesh, b.y0, b.x0);
    });
    return quads;
}

constexpr int kSide = 8;  // the map is 8 x 8 cells around the origin, so cell (0, 0) starts at (-4, -4)

// An area on an 8 x 8 map whose patterns tell themselves apart by their texture boxes. Every kind has a pattern,
// the lone cell's 15 too, so a cell that a merge took into a block and still drew would show in the quads.
class TiledAreaBaseTest : public ::testing::Test {
protected:
    // The area wakes here with its default settings but without a grid. Each test calls
    // AnnounceGrid itself, so it can first move the map, add areas or try a rebuild too early.
    TiledAreaBaseTest() {
        MapSimple* grid = mapObject->AddComponent<MapSimple>();
        grid->mapWidth = kSide;
        grid->mapHeight = kSide;
        area = MakeArea("Area", [](TiledAreaBase&) {});
    }
    // The event is static and outlives the fixture, so handlers left in it would carry over into
    // the next test. This body runs before the members, the runtime among them, are destroyed.
    ~TiledAreaBaseTest() override { Map::onGridUpdate.Clear(); }

    // Makes new patterns on each call, so a test can change the Ratio or Tiling of one area's
    // patterns without touching another's. Pattern v spans u from v to v + 1, which lets a quad's
    // u tell which pattern drew it.
    static std::vector<std::shared_ptr<TiledAreaBase::Pattern>> Patterns(int count = TiledAreaBase::kPatternCount) {
        std::vector<std::shared_ptr<TiledAreaBase::Pattern>> list;
        for (int v = 0; v < count; ++v)
            list.push_back(std::make_shared<TiledAreaBase::Pattern>(engine::Rect(static_cast<float>(v), 0, 1, 1)));
        return list;
    }

    // Authored before the object wakes, as a scene would.
    TiledAreaBase* MakeArea(const std::string& name, const std::function<void(TiledAreaBase&)>& author) {
        engine::Object* object = engine::Object::Create(name);
        // While the object is inactive its components do not wake, so the material, the patterns
        // and the author's changes are all in place before the area first looks at them.
        object->SetActive(false);
        object->AddComponent<engine::MeshFilter>();
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* made = object->AddComponent<TiledAreaBase>();
        made->patterns = Patterns();
        author(*made);
        object->SetActive(true);
        return made;
    }

    // Reaches all listening areas, not just the newest, and each then empties its cell list, so
    // announce before applying tiles. The position passed is zero even when the map stands
    // elsewhere; the area has to take its centre from the map's transform. The two sizes must
    // agree with kSide.
    static void AnnounceGrid() { ExtensionsCallbacks::Execute(Map::onGridUpdate, Vector3(), 8.0f, 8.0f, 0.0f); }

    // Tiles for the cells of a rectangle, row by row from the bottom, each row from the left.
    static void AddRect(std::vector<Tile>& tiles, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                tiles.push_back(Tile(x + y * kSide));
    }
    // Inside the fixture Rect means this list of tiles, and the engine's rectangle has to be
    // written engine::Rect. Both corners are inclusive: Rect(1, 1, 3, 3) holds nine tiles.
    static std::vector<Tile> Rect(int x0, int y0, int x1, int y1) {
        std::vector<Tile> tiles;
        AddRect(tiles, x0, y0, x1, y1);
        return tiles;
    }
    // The result points into the given vector, which must outlive it and must not grow while it is
    // in use.
    static std::vector<const Tile*> Pointers(const std::vector<Tile>& tiles) {
        std::vector<const Tile*> list;
        for (const Tile& t : tiles)
            list.push_back(&t);
        return list;
    }

    Type At(const TiledAreaBase& a, int x, int y, int depth = 0) const {
        return a.Get(x, y)[static_cast<size_t>(depth)].Pattern;
    }
    std::shared_ptr<engine::Mesh> Shown(TiledAreaBase& a) const { return a.Filter()->SharedMesh(); }

    // Reads a mesh back on the assumption that each quad has four consecutive vertices and six
    // indices, and fails the test where the indices follow another pattern. Reducing the corners
    // to a bounding box loses their order, which is why that has a test of its own.
    static std::vector<Quad> Quads(const engine::Mesh& mesh) {
        std::vector<Quad> quads;
        for (int d = 0; d < mesh.SubMeshCount(); ++d) {
            const std::vector<int>& list = mesh.Triangles(d);
            EXPECT_EQ(list.size() % 6, 0u);
            // The bound skips an incomplete tail, so the reads stay in range even after the size
            // check above has failed.
            for (size_t i = 0; i + 6 <= list.size(); i += 6) {
                const int b = list[i];
                EXPECT_EQ(
                    std::vector<int>(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 6),
                    (std::vector<int>{b, b + 2, b + 1, b + 2, b + 3, b + 1}));
                // The lower limits start very high and the upper ones very low, so the first
                // vertex replaces them all.
                Quad q{d, 1e9f, 1e9f, -1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
                for (int k = b; k < b + 4; ++k) {
                    // The map is centred on the origin and half its side is 4, so adding 4 turns x
                    // = -3 into the cell border 1. For a map placed elsewhere the result would not
                    // be in cell units.
                    const Vector3 p = mesh.Vertices()[static_cast<size_t>(k)] + Vector3(4, 0, 4);
                    const Vector2 uv = mesh.UV()[static_cast<size_t>(k)];
                    q.x0 = std::min(q.x0, p.x), q.x1 = std::max(q.x1, p.x);
                    q.y0 = std::min(q.y0, p.z), q.y1 = std::max(q.y1, p.z);
                    q.u0 = std::min(q.u0, uv.x), q.u1 = std::max(q.u1, uv.x);
                    q.v0 = std::min(q.v0, uv.y), q.v1 = std::max(q.v1, uv.y);
                }
                quads.push_back(q);
            }
        }
        return quads;
    }

    // Every cell outside the area holds (Empty, 1, 1) on every layer.
    void ExpectClearOutside(const TiledAreaBase& a) const {
        // Taken from the area's own list: once that is empty, as after a new announcement, the
        // whole grid has to be clear.
        const std::set<int32_t> inside(a.currentList.begin(), a.currentList.end());
        for (int32_t i = 0; i < static_cast<int32_t>(a.grid.size()); ++i) {
            if (inside.count(i)) continue;
            for (const TiledAreaBase::GridElement& e : a.grid[static_cast<size_t>(i)]) {
                EXPECT_EQ(e.Pattern, Type::Empty) << "cell " << i;
                EXPECT_EQ(e.XScale, 1) << "cell " << i;
                EXPECT_EQ(e.YScale, 1) << "cell " << i;
            }
        }
    }

    // The lines of the areas (the map has its own about the camera it lacks here).
    std::vector<std::string> AreaErrors() const {
        std::vector<std::string> lines = log.Errors();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        std::erase_if(lines, [](const std::string& line) { return line.rfind("TiledAreaBase", 0) != 0; });
        return lines;
    }

    // Members are built in this order and destroyed in reverse, so the runtime exists before the
    // map object is created, and the log capture before an area wakes and reports anything.
    engine::Runtime runtime;
    engine::LogCapture log;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Ground");
    engine::Object* mapObject = engine::Object::Create("Map");
    TiledAreaBase* area = nullptr;
};

TEST_F(TiledAreaBaseTest, CreationCleansThePatternsAndMakesAHiddenCopyWithTheSharedMaterial) {
    TiledAreaBase* made = MakeArea("Cleaned", [](TiledAreaBase& a) {
        a.patterns[3] = std::make_shared<TiledAreaBase::Pattern>();  // set but without texture coordinates
    });
    // A dropped pattern leaves a null and does not shorten the table, because a pattern's index is
    // the kind of cell it draws.
    EXPECT_EQ(made->patterns.size(), 21u);
    EXPECT_EQ(made->patterns[3], nullptr);
    EXPECT_NE(made->patterns[2], nullptr);
    // The macro evaluates the message only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(AreaErrors().empty()) << AreaErrors().front();

    engine::Object* copy = made->HighlightPrefab.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Copy");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &made->Owner());
    ASSERT_NE(copy->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);
    ASSERT_NE(copy->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->SharedMaterial(), material);
    EXPECT_NE(copy->GetComponent<BehaviourBase>(), nullptr);
    EXPECT_FALSE(made->IsInitialized());
}

TEST_F(TiledAreaBaseTest, TheMapsGridAnnouncementSizesTheGridAroundTheMapsCentre) {
    // Half the map's side is 4, so the grid has to start at (10 - 4, 0, 5 - 4) = (6, 0, 1).
    mapObject->GetTransform().SetPosition({10, 0, 5});
    // The background needs a second layer in each cell, hence the depth of 2 expected below.
    TiledAreaBase* layered = MakeArea("Layered", [](TiledAreaBase& a) { a.BackgroundAsSubmesh = true; });
    AnnounceGrid();
    for (TiledAreaBase* a : {area, layered}) {
        ASSERT_TRUE(a->IsInitialized());
        EXPECT_EQ(a->widthReal, 8);
        EXPECT_EQ(a->depthReal, 8);
        EXPECT_EQ(a->grid.size(), 64u);
        EXPECT_EQ(a->startPosition, Vector3(6, 0, 1));
        ExpectClearOutside(*a);
    }
    EXPECT_EQ(area->gridDepth, 1);
    EXPECT_EQ(area->grid[0].size(), 1u);
    EXPECT_EQ(layered->gridDepth, 2);
    EXPECT_EQ(layered->grid[63].size(), 2u);

    const std::vector<Tile> tiles = Rect(1, 1, 2, 2);
    area->Apply(Pointers(tiles));
    const auto shown = Shown(*area);
    ASSERT_NE(shown, nullptr);
    // The last tile, cell (2, 2), goes in first and begins with its upper-right corner: 6 + 3 = 9
    // and 1 + 3 = 4.
    EXPECT_EQ(shown->Vertices()[0], Vector3(9, 0, 4)) << "the last cell's far corner";
    AnnounceGrid();
    EXPECT_TRUE(area->currentList.empty());
    ExpectClearOutside(*area);
    EXPECT_EQ(Shown(*area), shown) << "the mesh on show stays";
}

// A kind is the sum of a cell's open sides: 1 for the right, 2 for below, 4 for the left and 8 for
// above. The left end of a strip is open on three, 8 + 4 + 2 = 14, and a lone cell on all four,
// 15, which is also the value of Empty. Diagonals decide only when no side is open: all present
// gives Center, one missing an inner corner.
TEST_F(TiledAreaBaseTest, CellsAreClassifiedByTheirOpenSidesAndThenByTheirOpenDiagonals) {
    AnnounceGrid();
    struct Case {
        const char* shape;
        std::vector<Tile> tiles;
        std::vector<std::tuple<int, int, Type>> expected;
    };
    // Two rows of four cells with a 2 x 2 block on their left half. Cell (2, 2) has its four side
    // neighbours and lacks only the diagonal (3, 3), which makes it the inner corner.
    std::vector<Tile> ell = Rect(1, 1, 4, 2);
    AddRect(ell, 1, 3, 2, 4);
    const Case cases[] = {
        {"one cell", Rect(3, 3, 3, 3), {{3, 3, Type::Empty}}},
        {"a strip one cell wide",
         Rect(1, 2, 3, 2),
         {{1, 2, static_cast<Type>(14)}, {2, 2, static_cast<Type>(10)}, {3, 2, static_cast<Type>(11)}}},
        {"a column one cell wide", Rect(5, 1, 5, 3), {{5, 2, static_cast<Type>(5)}, {5, 1, static_cast<Type>(7)}}},
        {"a 3 x 3 square",
         Rect(1, 1, 3, 3),
         {{1, 1, Type::Corner90},
          {2, 1, Type::Border90},
          {3, 1, Type::Corner0},
          {1, 2, Type::Border180},
          {2, 2, Type::Center},
          {3, 2, Type::Border0},
          {1, 3, Type::Corner180},
          {2, 3, Type::Border270},
          {3, 3, Type::Corner270}}},
        {"an L two cells thick", ell, {{2, 2, Type::InvCorner90}, {1, 2, Type::Border180}, {4, 2, Type::Corner270}}},
        {"the whole map: the outermost ring is open towards the outside",
         Rect(0, 0, 7, 7),
         {{7, 3, Type::Border0},
          {3, 7, Type::Border270},
          {0, 3, Type::Border180},
          {3, 0, Type::Border90},
          {7, 7, Type::Corner270},
          {6, 6, Type::Center},
          {1, 1, Type::Center}}},
    };
    // A cell on the map's rim has to count its outward side as open under either setting, so both
    // passes expect the same kinds.
    for (bool emptyOutside : {true, false}) {
        area->EmptyOutsideBorders = emptyOutside;
        // Without merging, each cell can be read back with the kind it was given.
        area->OptimizeCenter = area->OptimizeSides = Opt::Tiled;
        for (const Case& c : cases) {
            area->Apply(Pointers(c.tiles));
            for (const auto& [x, y, type] : c.expected)
                EXPECT_EQ(At(*area, x, y), type) << c.shape << " at " << x << ", " << y;
            // One area takes all the shapes in turn, so this also shows that the cells of the
            // previous shape were cleared.
            ExpectClearOutside(*area);
        }
    }
    // The four inner corners, each from a 5 x 5 square missing one cell diagonal to its middle.
    struct Notch {
        int x, y;  // the missing cell of a 3 x 3 square at 1..3
        Type type;
    };
    for (const Notch n : {Notch{1, 1, Type::InvCorner270}, Notch{3, 1, Type::InvCorner180},
                          Notch{3, 3, Type::InvCorner90}, Notch{1, 3, Type::InvCorner0}}) {
        // In the 5 x 5 square cell (2, 2) keeps its four side neighbours, so the missing diagonal
        // alone decides its kind. Merging is still off from the loop above.
        std::vector<Tile> tiles = Rect(0, 0, 4, 4);
        std::erase_if(tiles, [&](const Tile& t) { return t.index == n.x + n.y * kSide; });
        area->Apply(Pointers(tiles));
        EXPECT_EQ(At(*area, 2, 2), n.type) << "notch at " << n.x << ", " << n.y;
    }
    EXPECT_TRUE(AreaErrors().empty()) << AreaErrors().front();
}

// The expected quads of small shapes under each way of merging, worked out by hand. Cells of a rectangle are
// listed row by row from the bottom, each row from the left, unless the case reverses them.
TEST_F(TiledAreaBaseTest, SmallShapesMergeIntoTheQuadsWorkedOutByHand) {
    struct Case {
        const char* what;
        std::vector<Tile> tiles;
        Opt center, sides;
        bool background;
        std::function<void(TiledAreaBase&)> tweak;
        std::vector<Block> blocks;
    };
    const auto none = [](TiledAreaBase&) {};
    const std::vector<Block> square3{{6, 1, 1, 2, 2},  {2, 2, 1, 3, 2}, {3, 3, 1, 4, 2},
                                     {4, 1, 2, 2, 3},  {0, 2, 2, 3, 3}, {1, 3, 2, 4, 3},
                                     {12, 1, 3, 2, 4}, {8, 2, 3, 3, 4}, {9, 3, 3, 4, 4}};
    std::vector<Block> square3WithBackground = square3;
    // On layer 1 with a scale of 3 x 3, u runs from 60 to 63 and v from 0 to 3: one repeat for
    // each cell covered.
    square3WithBackground.push_back({20, 1, 1, 4, 4, 1, 3, 3});
    // A 6 x 3 rectangle listed from its top-right cell back to its bottom-left one. In this order
    // a run of four side cells merges only two by two, while from left to right it becomes a
    // single quad.
    std::vector<Tile> square4Reversed = Rect(1, 1, 6, 3);
    std::reverse(square4Reversed.begin(), square4Reversed.end());

    // Each block gives the pattern, x0, y0, x1 and y1, then optionally the submesh and the texture
    // scale. In the 4 x 4 square the corners stay single quads, each side has a run of two cells
    // between them, and the centre is 2 x 2.
    const Case cases[] = {
        {"3 x 3, no merging: one quad a cell", Rect(1, 1, 3, 3), Opt::Tiled, Opt::Tiled, false, none, square3},
        {"3 x 3, no merging, with the background merged into one quad under it", Rect(1, 1, 3, 3), Opt::Tiled,
         Opt::Tiled, true, none, square3WithBackground},
        {"4 x 4, simple: the four centres become one quad of 2 x 2, each side one quad of 2",
         Rect(1, 1, 4, 4),
         Opt::OptimizedSimple,
         Opt::OptimizedSimple,
         false,
         none,
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 4, 2},
          {3, 4, 1, 5, 2},
          {4, 1, 2, 2, 4},
          {0, 2, 2, 4, 4},
          {1, 4, 2, 5, 4},
          {12, 1, 4, 2, 5},
          {8, 2, 4, 4, 5},
          {9, 4, 4, 5, 5}}},
        {"4 x 4, repeat: the texture repeats along the runs; a run of 2 under a ratio of 4 gets a scale of 0",
         Rect(1, 1, 4, 4),
         Opt::OptimizedRepeat,
         Opt::OptimizedRepeat,
         false,
         [](TiledAreaBase& a) {
             // The scale is the length of the run divided by Ratio, with ties rounded to the even
             // number. It goes to u on the vertical sides too: pattern 4, left at a ratio of 1,
             // gets u from 8 to 10 and keeps v from 0 to 1.
             a.patterns[2]->Ratio = 4.0f;  // 2 / 4 = 0.5, to the even 0
             a.patterns[8]->Ratio = 0.5f;  // 2 / 0.5 = 4
             a.patterns[1]->Ratio = 0.8f;  // 2 / 0.8 = 2.5, to the even 2
         },
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 4, 2, 0, 0, 1},
          {3, 4, 1, 5, 2},
          {4, 1, 2, 2, 4, 0, 2, 1},
          {0, 2, 2, 4, 4, 0, 2, 2},
          {1, 4, 2, 5, 4, 0, 2, 1},
          {12, 1, 4, 2, 5},
          {8, 2, 4, 4, 5, 0, 4, 1},
          {9, 4, 4, 5, 5}}},
        {"4 x 4, tiled: sides split into equal quads, at least one; centres as simple",
         Rect(1, 1, 4, 4),
         Opt::OptimizedTiled,
         Opt::OptimizedTiled,
         false,
         [](TiledAreaBase& a) {
             // Tiling times the length of the run gives the number of quads, each with the whole
             // texture box. Three quads over two cells are 2 / 3 wide and start at 2, 8 / 3 and 10
             // / 3. Sides left at a Tiling of 1 get one quad a cell.
             a.patterns[2]->Tiling = 1.5f;   // 1.5 x 2 = 3 quads
             a.patterns[8]->Tiling = 0.25f;  // 0.5, to the even 0: still one quad
         },
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 8.0f / 3, 2},
          {2, 8.0f / 3, 1, 10.0f / 3, 2},
          {2, 10.0f / 3, 1, 4, 2},
          {3, 4, 1, 5, 2},
          {4, 1, 2, 2, 3},
          {4, 1, 3, 2, 4},
          {0, 2, 2, 4, 4},
          {1, 4, 2, 5, 3},
          {1, 4, 3, 5, 4},
          {12, 1, 4, 2, 5},
          {8, 2, 4, 4, 5},
          {9, 4, 4, 5, 5}}},
        {"6 x 3, sides merged, centres not, visited right to left: only pairs merge",
         square4Reversed,
         Opt::Tiled,
         Opt::OptimizedSimple,
         false,
         none,
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 4, 2},
          {2, 4, 1, 6, 2},
          {3, 6, 1, 7, 2},
          {4, 1, 2, 2, 3},
          {0, 2, 2, 3, 3},
          {0, 3, 2, 4, 3},
          {0, 4, 2, 5, 3},
          {0, 5, 2, 6, 3},
          {1, 6, 2, 7, 3},
          {12, 1, 3, 2, 4},
          {8, 2, 3, 4, 4},
          {8, 4, 3, 6, 4},
          {9, 6, 3, 7, 4}}},
        {"6 x 3, the same from left to right: each side one quad",
         Rect(1, 1, 6, 3),
         Opt::Tiled,
         Opt::OptimizedSimple,
         false,
         none,
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 6, 2},
          {3, 6, 1, 7, 2},
          {4, 1, 2, 2, 3},
          {0, 2, 2, 3, 3},
          {0, 3, 2, 4, 3},
          {0, 4, 2, 5, 3},
          {0, 5, 2, 6, 3},
          {1, 6, 2, 7, 3},
          {12, 1, 3, 2, 4},
          {8, 2, 3, 6, 4},
          {9, 6, 3, 7, 4}}},
        {"4 x 4, simple, with the background: its texture scale is the block's size",
         Rect(1, 1, 4, 4),
         Opt::OptimizedSimple,
         Opt::Tiled,
         true,
         none,
         {{6, 1, 1, 2, 2},
          {2, 2, 1, 3, 2},
          {2, 3, 1, 4, 2},
          {3, 4, 1, 5, 2},
          {4, 1, 2, 2, 3},
          {4, 1, 3, 2, 4},
          {0, 2, 2, 4, 4},
          {1, 4, 2, 5, 3},
          {1, 4, 3, 5, 4},
          {12, 1, 4, 2, 5},
          {8, 2, 4, 3, 5},
          {8, 3, 4, 4, 5},
          {9, 4, 4, 5, 5},
          {20, 1, 1, 5, 5, 1, 4, 4}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TiledAreaBase* a = MakeArea("Case " + std::to_string(n++), [&](TiledAreaBase& made) {
            made.OptimizeCenter = c.center;
            made.OptimizeSides = c.sides;
            made.BackgroundAsSubmesh = c.background;
            c.tweak(made);
        });
        // The areas of earlier cases hear this too and lose their cell lists, which does no harm
        // because each case looks only at the area it has just made.
        AnnounceGrid();
        a->Apply(Pointers(c.tiles));
        const auto mesh = Shown(*a);
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->SubMeshCount(), c.background ? 2 : 1) << c.what;
        std::vector<Quad> expected;
        for (const Block& b : c.blocks)
            expected.push_back(b.ToQuad());
        EXPECT_EQ(Sorted(Quads(*mesh)), Sorted(expected)) << c.what;
        // The mesh's bounds have to equal the union of the blocks, moved from cell units to the
        // map's coordinates: cell border 1 becomes 1 - 4 = -3.
        Vector3 low(1e9f, 0, 1e9f), high(-1e9f, 0, -1e9f);
        for (const Block& b : c.blocks) {
            low = {std::min(low.x, b.x0 - 4), 0, std::min(low.z, b.y0 - 4)};
            high = {std::max(high.x, b.x1 - 4), 0, std::max(high.z, b.y1 - 4)};
        }
        EXPECT_EQ(mesh->GetBounds().Min(), low) << c.what;
        EXPECT_EQ(mesh->GetBounds().Max(), high) << c.what;
        ExpectClearOutside(*a);
    }
    EXPECT_TRUE(AreaErrors().empty()) << AreaErrors().front();
}

TEST_F(TiledAreaBaseTest, AQuadsCornersGoInFromTheLastAndItsTrianglesShareTheDiagonal) {
    // The box is 0.25 wide and 0.5 high, so exchanging u and v would show in the corners.
    area->patterns[2] = std::make_shared<TiledAreaBase::Pattern>(engine::Rect(0.5f, 0.25f, 0.25f, 0.5f));
    area->OptimizeSides = Opt::OptimizedTiled;
    area->patterns[2]->Tiling = 1.0f;
    AnnounceGrid();
    // The bottom side of a 4 x 3 area is one block of 2 split in two: the quad of tx = 1 comes first.
    const std::vector<Tile> tiles = Rect(1, 1, 4, 3);
    area->Apply(Pointers(tiles));
    const auto mesh = Shown(*area);
    ASSERT_NE(mesh, nullptr);
    // Tiles go in last first: (4,3), (3,3) (2,3), (1,3), (4,2) … (4,1), then the block ending at (3,1).
    std::vector<Vector3> vertices(mesh->Vertices().end() - 12, mesh->Vertices().end() - 4);
    std::vector<Vector2> uvs(mesh->UV().end() - 12, mesh->UV().end() - 4);
    const std::vector<Vector3> expectedVertices{
        {-1, 0, -2}, {-2, 0, -2}, {-1, 0, -3}, {-2, 0, -3},  // tx = 1: cell (2, 1)
        {0, 0, -2},  {-1, 0, -2}, {0, 0, -3},  {-1, 0, -3},  // tx = 0: cell (3, 1)
    };
    const std::vector<Vector2> corners{{0.75f, 0.75f}, {0.5f, 0.75f}, {0.75f, 0.25f}, {0.5f, 0.25f}};
    ASSERT_EQ(vertices.size(), expectedVertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(vertices[i].x, expectedVertices[i].x, 1e-5f) << i;
        EXPECT_NEAR(vertices[i].z, expectedVertices[i].z, 1e-5f) << i;
        EXPECT_EQ(vertices[i].y, 0.0f);
        EXPECT_EQ(uvs[i], corners[i % 4]) << i;
    }
    const int b = static_cast<int>(mesh->Vertices().size()) - 12;
    const std::vector<int>& list = mesh->Triangles(0);
    // Of the last 18 indices the final six belong to the corner cell (1, 1) and are left out. In
    // each quad the two triangles share the edge between b + 1 and b + 2.
    EXPECT_EQ(std::vector<int>(list.end() - 18, list.end() - 6),
              (std::vector<int>{b, b + 2, b + 1, b + 2, b + 3, b + 1, b + 4, b + 6, b + 5, b + 6, b + 7, b + 5}));
}

TEST_F(TiledAreaBaseTest, PatternsComeFromARectangleAndTurnAboutTheVerticalAxis) {
    // Ratio is the box's width over its height, 0.5 / 0.25 = 2. Texture coordinates and vertices
    // use the same corner order: lower left, lower right, upper left, upper right.
    TiledAreaBase::Pattern p(engine::Rect(0.25f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(p.UVs, (std::vector<Vector2>{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}}));
    EXPECT_EQ(p.Vertex[0], Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(p.Vertex[3], Vector3(0.5f, 0, 0.5f));
    EXPECT_FLOAT_EQ(p.Ratio, 2.0f);
    EXPECT_FLOAT_EQ(p.Tiling, 1.0f);
    TiledAreaBase::Pattern copy(p);
    // The midpoints of the sides have one nonzero coordinate each, so a turn the wrong way shows
    // as a flipped sign: (0.5, 0, 0) has to go to (0, 0, -0.5).
    copy.Vertex = {{0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}};
    EXPECT_EQ(&copy.Rotate(90.0f), &copy);
    // The x+1 side turns to the y-1 side, and so on round.
    const std::vector<Vector3> turned{{0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(copy.Vertex[i].x, turned[i].x, 1e-6f) << i;
        EXPECT_NEAR(copy.Vertex[i].z, turned[i].z, 1e-6f) << i;
    }
    EXPECT_EQ(p.Vertex[0], Vector3(-0.5f, 0, -0.5f)) << "the copy has arrays of its own";
    EXPECT_FALSE(TiledAreaBase::Pattern().IsInitialized());
}

TEST_F(TiledAreaBaseTest, ASoftRebuildEndsWithTheSameMeshAsApplyAndSwitchesOnlyAtItsLastStep) {
    TiledAreaBase* soft = MakeArea("Soft", [](TiledAreaBase& a) { a.BackgroundAsSubmesh = true; });
    area->BackgroundAsSubmesh = true;
    AnnounceGrid();
    std::vector<Tile> tiles = Rect(1, 1, 4, 2);
    AddRect(tiles, 1, 3, 2, 4);
    area->Apply(Pointers(tiles));
    // The soft area first shows another shape, so the comparison at the end also covers the
    // clearing of its old cells.
    const std::vector<Tile> before = Rect(5, 5, 6, 6);
    soft->Apply(Pointers(before));
    // Holding the old mesh keeps it alive, so a new mesh cannot get the same address and be taken
    // for it in the loop below.
    const auto old = Shown(*soft);
    ASSERT_NE(old, nullptr);

    ASSERT_EQ(soft->RebuildStepCount(), 11);
    soft->ApplySoft(Pointers(tiles));
    int frames = 0;
    // The limit of 40 frames ends the loop should the switch never come. Before the first step the
    // list still holds the four old cells, because ApplySoft waits a frame; from then on it holds
    // the twelve new ones.
    while (Shown(*soft) == old && frames < 40) {
        EXPECT_EQ(soft->currentList.size(), frames == 0 ? 4u : tiles.size()) << "frame " << frames;
        runtime.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, soft->RebuildStepCount()) << "one step a frame after a frame's wait, the switch the last";
    const auto built = Shown(*soft), applied = Shown(*area);
    ASSERT_NE(built, nullptr);
    // Compared unsorted, so both ways of rebuilding have to emit their quads in the same sequence.
    EXPECT_EQ(built->Vertices(), applied->Vertices());
    EXPECT_EQ(built->UV(), applied->UV());
    ASSERT_EQ(built->SubMeshCount(), 2);
    EXPECT_EQ(built->Triangles(0), applied->Triangles(0));
    EXPECT_EQ(built->Triangles(1), applied->Triangles(1));
    ExpectClearOutside(*soft);

    TiledAreaBase* plain = MakeArea("Plain", [](TiledAreaBase& a) { a.OptimizeCenter = a.OptimizeSides = Opt::Tiled; });
    AnnounceGrid();
    EXPECT_EQ(plain->RebuildStepCount(), 8) << "no merges asked for: their three steps are skipped";
}

TEST_F(TiledAreaBaseTest, ASoftRebuildStartedAgainStopsTheFirst) {
    AnnounceGrid();
    const std::vector<Tile> first = Rect(1, 1, 3, 3), second = Rect(4, 4, 6, 6);
    area->ApplySoft(Pointers(first));
    // Four frames are enough for the first rebuild to take its cell list but too few to reach the
    // switch, so the second one interrupts it midway.
    for (int i = 0; i < 4; ++i)
        runtime.Step(1.0f / 60.0f);
    area->ApplySoft(Pointers(second));
    for (int i = 0; i < 30; ++i)
        runtime.Step(1.0f / 60.0f);
    ASSERT_NE(Shown(*area), nullptr);
    // A 3 x 3 square gives nine quads with or without merging, since its centre and the runs
    // between its corners are one cell long.
    EXPECT_EQ(Quads(*Shown(*area)).size(), 9u);
    EXPECT_EQ(area->currentList.size(), 9u);
    EXPECT_EQ(At(*area, 2, 2), Type::Empty) << "the first area's cells were cleared";
    ExpectClearOutside(*area);
}

TEST_F(TiledAreaBaseTest, RepeatedRebuildsLeaveOnlyTheShownMeshAndTheFadingOne) {
    AnnounceGrid();
    const std::vector<Tile> shapes[] = {Rect(1, 1, 3, 3), Rect(2, 2, 5, 5), Rect(0, 0, 1, 6)};
    // Weak pointers watch the meshes without keeping them alive; shared ones would stop expired()
    // from ever becoming true.
    std::vector<std::weak_ptr<engine::Mesh>> made;
    for (int round = 0; round < 6; ++round) {
        area->Apply(Pointers(shapes[round % 3]));
        made.push_back(Shown(*area));
        // Without animation a replaced mesh has to go at once, so after each round only the newest
        // is left.
        for (size_t i = 0; i + 1 < made.size(); ++i)
            EXPECT_TRUE(made[i].expired()) << "round " << round << ", mesh " << i;
        EXPECT_EQ(area->prevMesh, nullptr);
    }

    TiledAreaBase* fading = MakeArea("Fading", [](TiledAreaBase& a) { a.DoAnimate = true; });
    AnnounceGrid();
    auto* renderer = fading->Owner().GetComponent<engine::MeshRenderer>();
    fading->Apply(Pointers(shapes[0]));
    std::weak_ptr<engine::Mesh> a = Shown(*fading);
    EXPECT_FALSE(fading->tempObj) << "nothing to fade from";
    fading->Apply(Pointers(shapes[1]));
    std::weak_ptr<engine::Mesh> b = Shown(*fading);
    ASSERT_FALSE(a.expired()) << "the old mesh fades out";
    engine::Object* copy = fading->tempObj.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->SharedMesh(), a.lock());
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    // After three frames the fade has begun but is not yet half done. Both renderers were given
    // the same shared material, so their different alphas show that each fades a material of its
    // own.
    const float alpha = renderer->OwnMaterial().GetColor().a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 0.5f);
    EXPECT_NEAR(copy->GetComponent<engine::MeshRenderer>()->OwnMaterial().GetColor().a, 1.0f - alpha, 1e-5f);

    // A second rebuild in the middle of the fade: the first old mesh goes, the copy shows the newer old one.
    fading->ApplySoft(Pointers(shapes[2]));
    for (int i = 0; i < fading->RebuildStepCount(); ++i)
        runtime.Step(1.0f / 60.0f);
    std::weak_ptr<engine::Mesh> c = Shown(*fading);
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(b.expired());
    EXPECT_EQ(fading->tempObj.Get(), copy) << "one copy serves every fade";
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->SharedMesh(), b.lock());
    EXPECT_TRUE(copy->ActiveSelf());
    // Thirty steps of 1 / 60 make half a second, by which time the fade has to be over.
    for (int i = 0; i < 30; ++i)
        runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(b.expired()) << "the fade's end destroys the old mesh";
    EXPECT_FALSE(c.expired());
    EXPECT_EQ(fading->prevMesh, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(renderer->OwnMaterial().GetColor().a, 1.0f);

    // Two plain rebuilds in one frame: the second fade takes over from the first.
    fading->Apply(Pointers(shapes[0]));
    std::weak_ptr<engine::Mesh> d = Shown(*fading);
    fading->Apply(Pointers(shapes[1]));
    std::weak_ptr<engine::Mesh> last = Shown(*fading);
    EXPECT_TRUE(c.expired());
    EXPECT_FALSE(d.expired()) << "the fading one";
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->SharedMesh(), d.lock());
    for (int i = 0; i < 30; ++i)
        runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(d.expired());
    EXPECT_EQ(fading->prevMesh, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());

    std::weak_ptr<engine::Mesh> shown = Shown(*area);
    engine::Destroy(&area->Owner());
    // The step lets the destruction take effect before the check. The other area's mesh has to
    // survive it.
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(shown.expired()) << "destruction destroys the shown mesh";
    EXPECT_FALSE(last.expired());
    EXPECT_TRUE(AreaErrors().empty()) << AreaErrors().front();
}

TEST_F(TiledAreaBaseTest, TilesOutsideTheGridAreLeftOutWithOneLine) {
    AnnounceGrid();
    std::vector<Tile> tiles = Rect(1, 1, 3, 3);
    // Valid indices run from 0 to 63, so 64 is the first past the end. A bad tile inside the list
    // shows that those after it are still taken, and the message names -9 because it comes first
    // in the list.
    tiles.insert(tiles.begin() + 2, Tile(-9));
    tiles.push_back(Tile(64));
    tiles.push_back(Tile(1000));
    area->Apply(Pointers(tiles));
    ASSERT_EQ(AreaErrors().size(), 1u);
    EXPECT_EQ(AreaErrors()[0],
              "TiledAreaBase on 'Area': 3 tiles lie outside the grid of 8 x 8 cells and are left out; the first has "
              "the index -9");
    EXPECT_EQ(area->currentList.size(), 9u);
    ASSERT_NE(Shown(*area), nullptr);
    EXPECT_EQ(Quads(*Shown(*area)).size(), 9u);
    EXPECT_EQ(At(*area, 2, 2), Type::Center);
    ExpectClearOutside(*area);
    // These positions would be the indices -1, 64 and 67; each reads as an empty cell instead of
    // reaching beyond the grid.
    EXPECT_EQ(area->Get(-1, 0)[0].Pattern, Type::Empty);
    EXPECT_EQ(area->Get(8, 7)[0].Pattern, Type::Empty);
    EXPECT_EQ(area->Get(3, 8)[0].Pattern, Type::Empty);
    area->EmptyOutsideBorders = false;
    // Layer 1 is read although this area's grid has only one layer, so the cell standing for the
    // outside needs an entry for the background too. With EmptyOutsideBorders off that cell reads
    // as Center.
    EXPECT_EQ(area->GetSafe(3, 8)[1].Pattern, Type::Center);
}

TEST_F(TiledAreaBaseTest, ARebuildBeforeTheGridExistsChangesNothing) {
    const std::vector<Tile> tiles = Rect(1, 1, 3, 3);
    area->Apply(Pointers(tiles));
    area->ApplySoft(Pointers(tiles));
    // Fifteen frames are more than the eleven steps of a rebuild with merging and a background, so
    // a soft rebuild that had started after all would have shown its mesh by now.
    for (int i = 0; i < 15; ++i)
        runtime.Step(1.0f / 60.0f);
    const std::string line =
        "TiledAreaBase on 'Area': a rebuild was asked for before the map announced its grid; "
        "nothing changes";
    EXPECT_EQ(AreaErrors(), (std::vector<std::string>{line, line}));
    EXPECT_EQ(Shown(*area), nullptr);
    EXPECT_TRUE(area->currentList.empty());
    EXPECT_TRUE(area->grid.empty());
}

TEST_F(TiledAreaBaseTest, AShortPatternsTableOrAShortPatternDrawsNothingForTheMissingKinds) {
    TiledAreaBase* shortTable = MakeArea("Short", [](TiledAreaBase& a) {
        // Kinds 0 to 4 stay, and pattern 1 keeps only three coordinates. Both are reported when
        // the area wakes, before there is a grid, and pattern 1 is replaced by null.
        a.patterns.resize(5);
        a.patterns[1]->UVs.pop_back();
    });
    EXPECT_EQ(AreaErrors(),
              (std::vector<std::string>{
                  "TiledAreaBase on 'Short': the patterns table has 5 entries, not 21; the missing kinds draw nothing",
                  "TiledAreaBase on 'Short': pattern 1 has fewer than four texture coordinates or vertices and draws "
                  "nothing"}));
    EXPECT_EQ(shortTable->patterns[1], nullptr);
    AnnounceGrid();
    shortTable->OptimizeCenter = shortTable->OptimizeSides = Opt::Tiled;
    const std::vector<Tile> tiles = Rect(1, 1, 3, 3);
    shortTable->Apply(Pointers(tiles));
    // Of the 3 x 3 square only the kinds 0, 2, 3 and 4 are left: the centre, the bottom and left sides and a corner.
    EXPECT_EQ(Sorted(Quads(*Shown(*shortTable))),
              Sorted({Block{2, 2, 1, 3, 2}.ToQuad(), Block{3, 3, 1, 4, 2}.ToQuad(), Block{4, 1, 2, 2, 3}.ToQuad(),
                      Block{0, 2, 2, 3, 3}.ToQuad()}));
    // A pattern shortened after creation is skipped as well.
    shortTable->patterns[0]->Vertex.resize(2);
    // Lengths are looked at during the rebuild as well as on waking, so only the centre's quad
    // goes and the other three remain.
    shortTable->Apply(Pointers(tiles));
    EXPECT_EQ(Quads(*Shown(*shortTable)).size(), 3u);
}

TEST_F(TiledAreaBaseTest, OneCellDrawsOnlyWhatTheTableHoldsForAnEmptyCell) {
    AnnounceGrid();
    const std::vector<Tile> one = Rect(2, 2, 2, 2);
    // A lone cell has the kind 15. With no pattern for it the area still shows a mesh, but one
    // without quads.
    area->patterns[15] = nullptr;
    area->Apply(Pointers(one));
    EXPECT_TRUE(Quads(*Shown(*area)).empty());
    area->patterns[15] = std::make_shared<TiledAreaBase::Pattern>(engine::Rect(15, 0, 1, 1));
    // The other 63 cells hold the same value, yet only one quad appears: cells are drawn because
    // they are in the list, not because of what the grid holds.
    area->Apply(Pointers(one));
    EXPECT_EQ(Quads(*Shown(*area)), (std::vector<Quad>{Block{15, 2, 2, 3, 3}.ToQuad()}));
}

TEST_F(TiledAreaBaseTest, DestroyedItNoLongerHearsTheMap) {
    engine::Destroy(&area->Owner());
    runtime.Step(1.0f / 60.0f);
    AnnounceGrid();
    // The fixture's area was the only listener, so once it is gone the event must have none.
    EXPECT_TRUE(Map::onGridUpdate.IsAbsent());
}

}  // namespace
