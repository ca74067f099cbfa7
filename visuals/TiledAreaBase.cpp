/*
 * Turns a list of cell indexes into one ground mesh of patterned quads. The map's grid
 * announcement sizes the grid and must come before a rebuild, which otherwise only logs an error.
 * ApplyCells runs the steps within the call, ApplySoftCells spreads them over frames; both hand
 * one Build from step to step. The steps mark the cells, choose each pattern from the empty
 * neighbours, merge equal neighbours where allowed, and write the quads. The finished mesh then
 * replaces the old one, which can fade out on a separate object.
 */
#include "visuals/TiledAreaBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "visuals/BehaviourBase.h"
#include "visuals/SpriteTools.h"
#include "world/map/MapSimple.h"

REGISTER_CLASS(TiledAreaBase, engine::Behaviour)
REGISTER_ROOT_CLASS(TiledAreaBase::Pattern)

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using PatternType = TiledAreaBase::PatternType;
using OptimizationType = TiledAreaBase::OptimizationType;
using GridElement = TiledAreaBase::GridElement;

// Shared answers for cells beyond the grid. They carry two layers, as many as the deepest grid
// has, so a caller may index either layer.
const std::vector<GridElement> TiledAreaBase::emptyElement{{PatternType::Empty, 1, 1}, {PatternType::Empty, 1, 1}};
const std::vector<GridElement> TiledAreaBase::centerElement{{PatternType::Center, 1, 1}, {PatternType::Center, 1, 1}};

namespace {

// Whole numbers with halves to the even one.
float Nearest(float value) {
    return std::nearbyint(value);
}

// A repeat count from a float: at least one, and within what a quad loop can sensibly run.
int RepeatCount(float value) {
    // With Nearest, 2.5 gives 2 and 3.5 gives 4. The negated comparison also sends NaN to 1, and
    // the cap keeps the cast to int within range.
    const float nearest = Nearest(value);
    if (!(nearest >= 1.0f)) return 1;
    return static_cast<int>(std::min(nearest, 1.0e6f));
}

bool IsSide(PatternType type, PatternType a, PatternType b) {
    return type == a || type == b;
}

}  // namespace

// ---- Pattern ----

TiledAreaBase::Pattern::Pattern(const engine::Sprite* sprite) : Pattern(SpriteTools::UVs(sprite)) {}

// Corners run low x low z, high x low z, low x high z, high x high z, with the same index in UVs
// and Vertex. CreateMesh's triangle indexes depend on this order.
TiledAreaBase::Pattern::Pattern(engine::Rect rect)
    : UVs{{rect.XMin(), rect.YMin()},
          {rect.XMax(), rect.YMin()},
          {rect.XMin(), rect.YMax()},
          {rect.XMax(), rect.YMax()}},
      Vertex{{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}},
      Ratio(rect.width / rect.height) {}

// Turns the corners about the vertical axis and leaves the UVs, so the picture turns with the
// quad. Turns add up: two calls with 90 make 180.
TiledAreaBase::Pattern& TiledAreaBase::Pattern::Rotate(float degrees) {
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, degrees, 0.0f);
    for (size_t i = Vertex.size(); i-- > 0;)
        Vertex[i] = turn * Vertex[i];
    return *this;
}

void TiledAreaBase::Pattern::Describe(engine::ClassBuilder<Pattern>& c) {
    c.Field("UVs", &Pattern::UVs).Field("Vertex", &Pattern::Vertex).Field("Ratio", &Pattern::Ratio);
    c.Field("Tiling", &Pattern::Tiling);
}

// ---- set-up ----

TiledAreaBase::TiledAreaBase(const TiledAreaBase& other)
    : engine::Behaviour(other),
      patterns(other.patterns),
      OptimizeCenter(other.OptimizeCenter),
      OptimizeSides(other.OptimizeSides),
      BackgroundAsSubmesh(other.BackgroundAsSubmesh),
      DoAnimate(other.DoAnimate),
      EmptyOutsideBorders(other.EmptyOutsideBorders),
      HighlightPrefab(other.HighlightPrefab) {}

// The grid handler captures this object, so the subscription must not outlive it, even if
// OnDestroy did not run.
TiledAreaBase::~TiledAreaBase() {
    Map::onGridUpdate.Unsubscribe(gridToken_);
}

void TiledAreaBase::Describe(engine::ClassBuilder<TiledAreaBase>& c) {
    c.Field("patterns", &TiledAreaBase::patterns)
        .Field("OptimizeCenter", &TiledAreaBase::OptimizeCenter)
        .Field("OptimizeSides", &TiledAreaBase::OptimizeSides)
        .Field("BackgroundAsSubmesh", &TiledAreaBase::BackgroundAsSubmesh)
        .Field("DoAnimate", &TiledAreaBase::DoAnimate)
        .Field("EmptyOutsideBorders", &TiledAreaBase::EmptyOutsideBorders)
        .Field("HighlightPrefab", &TiledAreaBase::HighlightPrefab);
}

// Looked up on first use and kept; as long as the reference is empty, each call searches again, so
// callers must handle null.
engine::MeshFilter* TiledAreaBase::Filter() {
    if (!filter_) filter_ = Owner().GetComponent<engine::MeshFilter>();
    return filter_.Get();
}

void TiledAreaBase::Awake() {
    gridToken_ = Map::onGridUpdate.Subscribe([this](Vector3 center, float mapWidth, float mapDepth, float angle) {
        UpdateGrid(center, mapWidth, mapDepth, angle);
    });
    CleanPatterns();
    if (!HighlightPrefab) MakeHighlightPrefab();
}

// Makes the table fit for PatternFor. Uninitialized entries are dropped silently, since a kind may
// be left blank, while half-filled ones are logged. A short table is only reported, because
// PatternFor treats an index past its end as no pattern.
void TiledAreaBase::CleanPatterns() {
    if (patterns.size() < kPatternCount)
        engine::Log::Error("TiledAreaBase on '" + Owner().Name() + "': the patterns table has " +
                           std::to_string(patterns.size()) + " entries, not " + std::to_string(kPatternCount) +
                           "; the missing kinds draw nothing");
    for (size_t i = patterns.size(); i-- > 0;) {
        if (!patterns[i]) continue;
        if (!patterns[i]->IsInitialized()) {
            patterns[i] = nullptr;
        } else if (!patterns[i]->IsComplete()) {
            // Its quad would read past the corners it has.
            engine::Log::Error("TiledAreaBase on '" + Owner().Name() + "': pattern " + std::to_string(i) +
                               " has fewer than four texture coordinates or vertices and draws nothing");
            patterns[i] = nullptr;
        }
    }
}

// Builds the object that shows the outgoing mesh during a fade. It is inactive, at the owner's
// position and with the owner's shared material, and serves only as a template:
// SwitchMeshesRoutine instantiates it.
void TiledAreaBase::MakeHighlightPrefab() {
    engine::Object* copy = engine::Object::Create("Copy");
    copy->SetActive(false);
    copy->SetParent(&Owner(), true);
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->AddComponent<engine::MeshFilter>();
    auto* renderer = copy->AddComponent<engine::MeshRenderer>();
    if (auto* own = Owner().GetComponent<engine::MeshRenderer>()) renderer->SetSharedMaterial(own->SharedMaterial());
    copy->AddComponent<BehaviourBase>();
    HighlightPrefab = copy;
}

void TiledAreaBase::OnDestroy() {
    Map::onGridUpdate.Unsubscribe(gridToken_);
    // The emptied token keeps the destructor from passing the old one a second time.
    gridToken_ = {};
    if (engine::MeshFilter* filter = Filter(); filter && filter->SharedMesh()) filter->SetSharedMesh(nullptr);
    DropMesh(prevMesh);
}

void TiledAreaBase::DestroyObject(engine::Object* object) {
    if (object) engine::Destroy(object);
}

// ---- the grid ----

void TiledAreaBase::UpdateGrid(Vector3 /*center*/, float /*mapWidth*/, float /*mapDepth*/, float /*angle*/) {
    // The announced values are ignored; size and centre are read from the town grid itself. The
    // mesh on show stays until the next rebuild.
    const MapSimple* map = MapSimple::Instance();
    if (!map) {
        engine::Log::Error("TiledAreaBase on '" + Owner().Name() + "': the map announced its grid without a town grid");
        return;
    }
    // Layer 0 holds the pattern and layer 1 the background, each becoming a submesh. The count is
    // fixed here, so a changed BackgroundAsSubmesh gets its second layer only with the next
    // announcement.
    gridDepth = BackgroundAsSubmesh ? 2 : 1;
    const IntPair size = map->Size();
    width = widthReal = std::max(size.Left, 0);
    depthReal = std::max(size.Right, 0);
    // Negative sizes were raised to zero, so the product is valid and a map without extent simply
    // gives an empty grid.
    grid.assign(static_cast<size_t>(widthReal) * static_cast<size_t>(depthReal),
                std::vector<GridElement>(static_cast<size_t>(gridDepth)));
    gridMade_ = true;
    // The low corner of cell 0: on a 10 x 8 map it lies 5 units in x and 4 in z below the centre.
    // Cell x, y has the index x + y * widthReal.
    startPosition = map->Center() - Vector3(width * 0.5f, 0.0f, depthReal * 0.5f);
    widthSize = {1.0f, 0.0f, 0.0f};
    heightSize = {0.0f, 0.0f, 1.0f};
    ResetCurrentList();
}

// Null for a cell or layer that does not exist. The steps lean on this when an announcement
// shrinks the grid between two frames of a soft rebuild.
TiledAreaBase::GridElement* TiledAreaBase::Element(int32_t nodeIndex, int32_t depth) {
    if (nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= grid.size()) return nullptr;
    std::vector<GridElement>& cell = grid[static_cast<size_t>(nodeIndex)];
    if (depth < 0 || static_cast<size_t>(depth) >= cell.size()) return nullptr;
    return &cell[static_cast<size_t>(depth)];
}

// Clears only the cells of the last list, so the cost follows the area and not the map. That works
// as long as currentList names the cells the steps wrote to. Indexes are checked because the grid
// may have been replaced since.
void TiledAreaBase::ResetCurrentList() {
    for (int32_t cell : currentList)
        if (cell >= 0 && static_cast<size_t>(cell) < grid.size())
            for (GridElement& element : grid[static_cast<size_t>(cell)])
                element.Reset(PatternType::Empty);
    currentList.clear();
}

void TiledAreaBase::ApplyToNode(int32_t nodeIndex, PatternType type, int32_t depth) {
    if (GridElement* element = Element(nodeIndex, depth)) element->Pattern = type;
}

// Outside counts as empty here whatever EmptyOutsideBorders says, so a tile on the map's edge gets
// a border there.
const std::vector<GridElement>& TiledAreaBase::Get(int32_t x, int32_t y) const {
    if (!InGrid(x, y)) return emptyElement;
    return grid[static_cast<size_t>(x + y * widthReal)];
}

const std::vector<GridElement>& TiledAreaBase::GetSafe(int32_t x, int32_t y) const {
    if (InGrid(x, y)) return grid[static_cast<size_t>(x + y * widthReal)];
    return EmptyOutsideBorders ? emptyElement : centerElement;
}

// ---- the rebuild ----

bool TiledAreaBase::CanRebuild() const {
    // Set by the first successful UpdateGrid. Without it the grid has no cells, and every tile
    // would be thrown out as lying outside.
    if (gridMade_) return true;
    engine::Log::Error("TiledAreaBase on '" + Owner().Name() +
                       "': a rebuild was asked for before the map announced its grid; nothing changes");
    return false;
}

std::vector<TiledAreaBase::Step> TiledAreaBase::Steps() const {
    std::vector<Step> steps{&TiledAreaBase::TakeTiles, &TiledAreaBase::MarkTiles, &TiledAreaBase::ClassifyTiles};
    // Merging is left out only when centre and sides are both tiled and there is no background.
    // That makes 8 steps without it and 11 with it.
    if (OptimizeCenter != OptimizationType::Tiled || OptimizeSides != OptimizationType::Tiled || BackgroundAsSubmesh)
        steps.insert(steps.end(), {&TiledAreaBase::MergeRows, &TiledAreaBase::MergeColumns, &TiledAreaBase::Pause});
    steps.insert(steps.end(), {&TiledAreaBase::SizeVertices, &TiledAreaBase::SizeUVs, &TiledAreaBase::SizeTriangles,
                               &TiledAreaBase::CreateMeshes, &TiledAreaBase::FinishMesh});
    return steps;
}

int TiledAreaBase::RebuildStepCount() const {
    return static_cast<int>(Steps().size());
}

// Runs the whole chain before returning, so the new mesh is already in the filter when the caller
// goes on.
void TiledAreaBase::ApplyCells(std::vector<int32_t> cells) {
    if (!CanRebuild()) return;
    Build build{.cells = std::move(cells)};
    for (Step step : Steps())
        (this->*step)(build);
}

void TiledAreaBase::ApplySoftCells(std::vector<int32_t> cells) {
    if (!CanRebuild()) return;
    // Stops an earlier soft rebuild, so that two of them do not write to the grid in turns. A
    // running fade stops too.
    StopAllRoutines();
    StartRoutine(ApplyRoutine(std::move(cells)));
}

engine::Routine TiledAreaBase::ApplyRoutine(std::vector<int32_t> cells) {
    // The build lives in the routine and carries the half-made mesh from frame to frame. The step
    // list is taken once, so changed options cannot alter the sequence midway.
    Build build{.cells = std::move(cells)};
    const std::vector<Step> steps = Steps();
    // One wait here and one before each later step make as many waits as RebuildStepCount returns:
    // 11 steps, 11 frames.
    co_await engine::Wait::NextFrame();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) co_await engine::Wait::NextFrame();
        (this->*steps[i])(build);
    }
}

void TiledAreaBase::TakeTiles(Build& build) {
    // Must come before currentList is replaced, since the old list tells which cells to clear.
    ResetCurrentList();
    // An index beyond the grid would write outside it: such tiles are left out.
    int outside = 0;
    int32_t firstOutside = 0;
    std::erase_if(build.cells, [&](int32_t cell) {
        if (cell >= 0 && static_cast<size_t>(cell) < grid.size()) return false;
        if (outside++ == 0) firstOutside = cell;
        return true;
    });
    if (outside > 0)
        engine::Log::Error("TiledAreaBase on '" + Owner().Name() + "': " + std::to_string(outside) +
                           " tiles lie outside the grid of " + std::to_string(widthReal) + " x " +
                           std::to_string(depthReal) + " cells and are left out; the first has the index " +
                           std::to_string(firstOutside));
    currentList = build.cells;
}

// Marks the whole area before the next step looks at neighbours; a tile not yet marked would pass
// for empty and give its neighbour a false border.
void TiledAreaBase::MarkTiles(Build& build) {
    for (int32_t cell : build.cells) {
        ApplyToNode(cell, PatternType::Center, 0);
        if (BackgroundAsSubmesh) ApplyToNode(cell, PatternType::Background, 1);
    }
}

// Classifying can overwrite patterns in place because neighbours are only asked whether they are
// empty, and no tile is turned empty here. For the same reason the merges, which do empty cells,
// have to follow.
void TiledAreaBase::ClassifyTiles(Build& build) {
    for (int32_t cell : build.cells)
        CalculateType(cell);
}

void TiledAreaBase::CalculateType(int32_t nodeIndex) {
    GridElement* element = Element(nodeIndex, 0);
    if (!element || widthReal <= 0) return;
    const int32_t x = nodeIndex % widthReal, y = nodeIndex / widthReal;
    auto empty = [](const std::vector<GridElement>& cell) { return cell[0].Pattern == PatternType::Empty; };
    // One bit for each empty side: 1 for x + 1, 2 for y - 1, 4 for x - 1, 8 for y + 1. With x + 1
    // and y - 1 empty the sum is 3.
    int32_t open = 0;
    if (empty(Get(x + 1, y))) open |= 1;
    if (empty(Get(x, y - 1))) open |= 2;
    if (empty(Get(x - 1, y))) open |= 4;
    if (empty(Get(x, y + 1))) open |= 8;
    if (open != 0) {
        // The bits are used directly as the enum's number, so the order of PatternType's values
        // and these bits must change together.
        element->Pattern = static_cast<PatternType>(open);
        return;
    }
    struct Diagonal {
        int32_t dx, dy;
        PatternType type;
    };
    // Reached only with all four sides filled, where an empty diagonal means an inner corner. The
    // first match wins, so a cell with several empty diagonals takes the kind listed earliest.
    static constexpr Diagonal kDiagonals[] = {{-1, -1, PatternType::InvCorner270},
                                              {1, -1, PatternType::InvCorner180},
                                              {1, 1, PatternType::InvCorner90},
                                              {-1, 1, PatternType::InvCorner0}};
    for (const Diagonal& d : kDiagonals) {
        if (empty(GetSafe(x + d.dx, y + d.dy))) {
            element->Pattern = d.type;
            return;
        }
    }
    element->Pattern = PatternType::Center;
}

void TiledAreaBase::MergeRows(Build& build) {
    for (int32_t cell : build.cells) {
        // A grid sized again during a soft rebuild may no longer hold the cell.
        if (!Element(cell, 0)) continue;
        const int32_t x = cell % widthReal, y = cell / widthReal;
        // Layers merge independently. For a lone 3 x 3 area given in ascending order, the
        // background ends as a single quad while the top layer keeps nine: four corners, four
        // sides and a centre.
        for (int32_t d = gridDepth - 1; d >= 0; --d) {
            GridElement* e = Element(cell, d);
            if (!e) continue;
            const bool sides = OptimizeSides != OptimizationType::Tiled;
            const bool takesPart = (e->Pattern == PatternType::Center && OptimizeCenter != OptimizationType::Tiled) ||
                                   (IsSide(e->Pattern, PatternType::Border90, PatternType::Border270) && sides) ||
                                   e->Pattern == PatternType::Background;
            // Beyond the grid stand only empty or centre cells, which no cell on the grid's edge matches.
            if (!takesPart || !InGrid(x - 1, y)) continue;
            GridElement* o = Element(cell - 1, d);
            // The cell swallows its left neighbour with all that one gathered. In ascending order,
            // cells 0, 1 and 2 of a row give cell 1 a width of 2 and then cell 2 a width of 3. The
            // block therefore belongs to its highest x, which CreateMesh counts on. Other orders
            // still cover the row, with more quads.
            if (o && o->Pattern == e->Pattern) {
                o->Pattern = PatternType::Empty;
                e->XScale += o->XScale;
                o->XScale = 0;
            }
        }
    }
}

void TiledAreaBase::MergeColumns(Build& build) {
    for (int32_t cell : build.cells) {
        // A grid sized again during a soft rebuild may no longer hold the cell.
        if (!Element(cell, 0)) continue;
        const int32_t x = cell % widthReal, y = cell / widthReal;
        for (int32_t d = gridDepth - 1; d >= 0; --d) {
            GridElement* e = Element(cell, d);
            if (!e) continue;
            const bool sides = OptimizeSides != OptimizationType::Tiled;
            const bool takesPart = (e->Pattern == PatternType::Center && OptimizeCenter != OptimizationType::Tiled) ||
                                   (IsSide(e->Pattern, PatternType::Border0, PatternType::Border180) && sides) ||
                                   e->Pattern == PatternType::Background;
            if (!takesPart || !InGrid(x, y - 1)) continue;
            GridElement* o = Element(cell - widthReal, d);
            // Equal widths at the same x mean both blocks span the same columns, so their union is
            // a rectangle. This needs the finished row widths: two rows of width 3 become one 3 x
            // 2 block held by the upper y.
            if (o && o->Pattern == e->Pattern && o->XScale == e->XScale) {
                o->Pattern = PatternType::Empty;
                e->YScale += o->YScale;
                o->YScale = 0;
            }
        }
    }
}

// Does no work; in a soft rebuild it gives one frame without load between merging and building.
void TiledAreaBase::Pause(Build& /*build*/) {}

void TiledAreaBase::SizeVertices(Build& build) {
    // Reserves room for one quad per cell and layer but adds no elements: CreateMesh appends and
    // uses the current size as its base index. Repeated sides may need more, and the vector then
    // grows.
    build.vertices.reserve(build.cells.size() * static_cast<size_t>(gridDepth) * 4);
}

void TiledAreaBase::SizeUVs(Build& build) {
    build.uvs.reserve(build.cells.size() * static_cast<size_t>(gridDepth) * 4);
}

void TiledAreaBase::SizeTriangles(Build& build) {
    // One index list per layer, which FinishMesh hands over as the submesh of the same number.
    build.triangles.assign(static_cast<size_t>(gridDepth), {});
    for (std::vector<int>& list : build.triangles)
        list.reserve(build.cells.size() * 6);
}

void TiledAreaBase::CreateMeshes(Build& build) {
    for (size_t i = build.cells.size(); i-- > 0;)
        CreateMesh(build.cells[i], build.vertices, build.uvs, build.triangles);
}

// Null means the kind draws nothing: its number is past the table, its slot is empty, or its
// pattern lacks corners.
const TiledAreaBase::Pattern* TiledAreaBase::PatternFor(PatternType type) const {
    const auto index = static_cast<size_t>(type);
    if (index >= patterns.size() || !patterns[index] || !patterns[index]->IsComplete()) return nullptr;
    return patterns[index].get();
}

void TiledAreaBase::CreateMesh(int32_t gridIndex, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                               std::vector<std::vector<int>>& triangles) const {
    if (gridIndex < 0 || static_cast<size_t>(gridIndex) >= grid.size() || widthReal <= 0) return;
    const int32_t x = gridIndex % widthReal, y = gridIndex / widthReal;
    // The added 1, 0, 1 moves to the cell's high corner. Merged blocks are held by their highest
    // cell, so they extend from here towards lower x and z.
    const Vector3 corner = startPosition + widthSize * static_cast<float>(x) + heightSize * static_cast<float>(y) +
                           Vector3(1.0f, 0.0f, 1.0f);
    const std::vector<GridElement>& cell = grid[static_cast<size_t>(gridIndex)];
    for (int32_t d = std::min<int32_t>(gridDepth, static_cast<int32_t>(cell.size())) - 1; d >= 0; --d) {
        // An announcement during a soft rebuild can raise gridDepth after the lists were sized;
        // the extra layer is passed over.
        if (static_cast<size_t>(d) >= triangles.size()) continue;
        const GridElement& e = cell[static_cast<size_t>(d)];
        const Pattern* p = PatternFor(e.Pattern);
        // A cell a merge took into its block has no extent of its own; it must not draw the lone-cell pattern.
        if (!p || e.XScale <= 0 || e.YScale <= 0) continue;
        Vector2 uvScale{1.0f, 1.0f};
        int repeatX = 1, repeatY = 1;
        const auto xScale = static_cast<float>(e.XScale), yScale = static_cast<float>(e.YScale);
        if (e.Pattern == PatternType::Center) {
            // OptimizedSimple leaves the scale at 1, stretching one picture over the block;
            // OptimizedRepeat multiplies the UVs by the cell counts.
            if (OptimizeCenter == OptimizationType::OptimizedRepeat) uvScale = {xScale, yScale};
        } else if (IsSide(e.Pattern, PatternType::Border0, PatternType::Border180)) {
            // With Tiling 2, a side merged over 3 cells becomes 6 quads, each half a cell long.
            if (OptimizeSides == OptimizationType::OptimizedTiled) repeatY = RepeatCount(p->Tiling * yScale);
            // Sides running either way scale u, the picture's length. With Ratio 2, a side 6 cells
            // long gets u times 3, and rounding keeps the repeats whole.
            if (OptimizeSides == OptimizationType::OptimizedRepeat) uvScale = {Nearest(yScale / p->Ratio), 1.0f};
        } else if (IsSide(e.Pattern, PatternType::Border90, PatternType::Border270)) {
            if (OptimizeSides == OptimizationType::OptimizedTiled) repeatX = RepeatCount(p->Tiling * xScale);
            if (OptimizeSides == OptimizationType::OptimizedRepeat) uvScale = {Nearest(xScale / p->Ratio), 1.0f};
        } else if (e.Pattern == PatternType::Background) {
            uvScale = {xScale, yScale};
        }
        const Vector3 size(xScale / static_cast<float>(repeatX), 0.0f, yScale / static_cast<float>(repeatY));
        // The centre of the quad nearest the high corner. For a block of 3 ending at x = 2, the
        // corner is at 3 and the centre at 1.5; split in three, the first centre is at 2.5.
        const Vector3 origin = corner - size * 0.5f;
        std::vector<int>& list = triangles[static_cast<size_t>(d)];
        for (int tx = repeatX - 1; tx >= 0; --tx) {
            for (int ty = repeatY - 1; ty >= 0; --ty) {
                const int b = static_cast<int>(vertices.size());
                for (int k = 3; k >= 0; --k) {
                    // The shift is in whole quads because it is applied before scaling by size;
                    // each further repeat lies one quad lower in x or z.
                    const Vector3 local = p->Vertex[static_cast<size_t>(k)] - widthSize * static_cast<float>(tx) -
                                          heightSize * static_cast<float>(ty);
                    vertices.push_back(origin + Vector3::Scale(local, size));
                    const Vector2 uv = p->UVs[static_cast<size_t>(k)];
                    uvs.push_back({uv.x * uvScale.x, uv.y * uvScale.y});
                }
                // Corners were pushed from 3 down to 0, so b is corner 3 and b + 3 is corner 0.
                // For an unturned pattern both triangles run clockwise with x to the right and z
                // up the page.
                list.insert(list.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
            }
        }
    }
}

void TiledAreaBase::FinishMesh(Build& build) {
    auto mesh = std::make_shared<Mesh>(Owner().Name());
    mesh->SetVertices(std::move(build.vertices));
    mesh->SetUV(std::move(build.uvs));
    mesh->SetSubMeshCount(gridDepth);
    for (int32_t d = 0; d < gridDepth && static_cast<size_t>(d) < build.triangles.size(); ++d)
        mesh->SetTriangles(std::move(build.triangles[static_cast<size_t>(d)]), d);
    // Bounds need the vertices in place. MeshCalculated then receives the complete mesh before it
    // goes on show.
    mesh->RecalculateBounds();
    MeshCalculated(*mesh);
    SwitchMeshes(std::move(mesh));
}

// ---- putting the mesh in place ----

void TiledAreaBase::SwitchMeshes(std::shared_ptr<Mesh> meshNew) {
    engine::MeshFilter* filter = Filter();
    SwitchMeshes(std::move(meshNew), filter ? filter->SharedMesh() : nullptr);
}

// The previous mesh comes in as an argument because setting the new one makes the filter let go of
// it. Without a fade the change is immediate, also on an inactive object.
void TiledAreaBase::SwitchMeshes(std::shared_ptr<Mesh> meshNew, std::shared_ptr<Mesh> meshPrevious) {
    engine::MeshFilter* filter = Filter();
    if (!filter) {
        engine::Log::Error("TiledAreaBase on '" + Owner().Name() + "' has no mesh filter to show its mesh");
        return;
    }
    filter->SetSharedMesh(std::move(meshNew));
    if (DoAnimate && meshPrevious && IsActiveAndEnabled()) {
        // Two fades at once would hide the copy under the newer one.
        StopRoutine(fade_);
        fade_ = StartRoutine(SwitchMeshesRoutine(std::move(meshPrevious)));
    }
    // Otherwise the old mesh goes with its last holder, this call.
}

// Works on the caller's own pointer and leaves it null. The fading object's filter is cleared only
// if it still shows this very mesh, so a newer one there stays.
void TiledAreaBase::DropMesh(std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return;
    if (engine::Object* shown = tempObj.Get())
        if (auto* filter = shown->GetComponent<engine::MeshFilter>(); filter && filter->SharedMesh() == mesh)
            filter->SetSharedMesh(nullptr);
    mesh = nullptr;
}

engine::Routine TiledAreaBase::SwitchMeshesRoutine(std::shared_ptr<Mesh> meshPrevious) {
    if (!meshPrevious) co_return;
    // A fade stopped halfway leaves its mesh in prevMesh; it is let go before the new one takes
    // its place.
    DropMesh(prevMesh);
    prevMesh = std::move(meshPrevious);
    // The fading object is created once, beside its template, and reused by later fades.
    if (!tempObj && HighlightPrefab) {
        engine::Object* prefab = HighlightPrefab.Get();
        tempObj = engine::Object::Instantiate(*prefab, prefab->Parent());
    }
    // Held as references and tested on each pass, since either object may be destroyed while the
    // routine waits.
    engine::Ref<engine::MeshRenderer> oldRenderer;
    if (engine::Object* shown = tempObj.Get()) {
        if (auto* filter = shown->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(prevMesh);
        oldRenderer = shown->GetComponent<engine::MeshRenderer>();
        shown->SetActive(true);
    }
    const engine::Ref<engine::MeshRenderer> renderer = Owner().GetComponent<engine::MeshRenderer>();
    float time = 0.0f;
    while (time < 1.0f) {
        if (renderer) renderer->OwnMaterial().SetColor({1.0f, 1.0f, 1.0f, time});
        if (oldRenderer) oldRenderer->OwnMaterial().SetColor({1.0f, 1.0f, 1.0f, 1.0f - time});
        // A fade lasts about a third of a second: at 60 frames per second, time grows by 0.05 a
        // frame.
        time += engine::FrameTime::Current().Delta() * 3.0f;
        co_await engine::Wait::NextFrame();
    }
    // The loop ends without drawing the last value, so full opacity is set here.
    if (renderer) renderer->OwnMaterial().SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (engine::Object* shown = tempObj.Get()) shown->SetActive(false);
    DropMesh(prevMesh);
}

// The position in the list becomes the enum's value, so the names must keep the order of
// OptimizationType. Matching is exact, and an unknown name gives no value instead of a default.
std::optional<int64_t> ReadEnumName(std::type_identity<TiledAreaBase::OptimizationType>, std::string_view name) {
    constexpr std::string_view names[] = {"Tiled", "OptimizedSimple", "OptimizedRepeat", "OptimizedTiled"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}
