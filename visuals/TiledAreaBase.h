#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "world/Map.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class Object;
class Sprite;
}  // namespace engine

// A flat ground mesh over any set of the map's cells. Each cell is drawn with the pattern of its kind (centre,
// straight border, outer corner, inner corner) so that the region gets clean edges from a small table of patterns;
// runs of equal cells merge into larger quads, an optional background layer goes in a submesh of its own, and a
// new mesh replaces the old one at once or with a short cross-fade. Its object carries a mesh filter and a mesh
// renderer whose material takes a colour with alpha; the mesh is in the map's world coordinates.
//
// The grid is sized when the map announces it; a caller then hands the area's cells as tiles through Apply (all at
// once) or ApplySoft (one step a frame).
class TiledAreaBase : public engine::Behaviour {
public:
    // The kind of a cell: for borders and corners the sum of its open sides, 1 = column x+1, 2 = row y-1,
    // 4 = column x-1, 8 = row y+1 (a side is open when the cell across it is not in the area). The angle in a name
    // is the turn about the vertical axis from the 0-degree kind. Masks with two opposite or three open sides have
    // no name and draw whatever `patterns` holds at their value.
    enum class PatternType : int32_t {
        Center = 0,
        Border0 = 1,
        Border90 = 2,
        Corner0 = 3,
        Border180 = 4,
        Corner90 = 6,
        Border270 = 8,
        Corner270 = 9,
        Corner180 = 12,
        Empty = 15,
        InvCorner0 = 16,
        InvCorner90 = 17,
        InvCorner180 = 18,
        InvCorner270 = 19,
        Background = 20,
    };
    static constexpr int kPatternCount = 21;

    enum class OptimizationType : int32_t {
        Tiled = 0,            // one quad a cell
        OptimizedSimple = 1,  // runs merged, the pattern stretched once over the run
        OptimizedRepeat = 2,  // runs merged, the texture repeated along the run
        OptimizedTiled = 3,   // sides split into equal quads with the whole pattern each; centres as Simple
    };

    // One cell of the area as the caller knows it.
    class ITile {
    public:
        virtual ~ITile() = default;
        // x + y * widthReal.
        virtual int32_t NodeInGridIndex() const = 0;
    };

    // One layer of one cell: its kind and how many cells along x and y the quad drawn for it covers; a cell that a
    // merge took into a block is Empty with no extent of its own along the merge.
    struct GridElement {
        PatternType Pattern = PatternType::Empty;
        int32_t XScale = 1;
        int32_t YScale = 1;
        void Reset(PatternType type) {
            Pattern = type;
            XScale = 1;
            YScale = 1;
        }
    };

    // The picture drawn for one kind of cell: a unit quad centred on the origin (x and z in -0.5 … 0.5) with a
    // texture coordinate for each of its four corners.
    class Pattern {
    public:
        std::vector<engine::Vector2> UVs;
        std::vector<engine::Vector3> Vertex;
        float Ratio = 1.0f;   // width over height of the pattern's picture
        float Tiling = 1.0f;  // repeats a cell for sides split into tiles

        Pattern() = default;
        Pattern(const Pattern&) = default;
        Pattern& operator=(const Pattern&) = default;
        virtual ~Pattern() = default;
        // The sprite's box in its texture.
        explicit Pattern(const engine::Sprite* sprite);
        // The texture box: the corners (xMin, yMin), (xMax, yMin), (xMin, yMax), (xMax, yMax).
        explicit Pattern(engine::Rect rect);

        bool IsInitialized() const { return !UVs.empty(); }
        // Whether the four corners can be read; a shorter pattern is left unset at creation.
        bool IsComplete() const { return UVs.size() >= 4 && Vertex.size() >= 4; }
        // Turns every vertex by `degrees` about the vertical axis; +90 takes the x+1 side to the y-1 side.
        Pattern& Rotate(float degrees);

        static void Describe(engine::ClassBuilder<Pattern>& c);
    };

    // ---- authored ----
    // Indexed by PatternType value; an unset entry draws nothing for cells of that kind.
    std::vector<std::shared_ptr<Pattern>> patterns;
    OptimizationType OptimizeCenter = OptimizationType::OptimizedSimple;
    OptimizationType OptimizeSides = OptimizationType::OptimizedSimple;
    bool BackgroundAsSubmesh = false;
    bool DoAnimate = false;
    // What lies beyond the grid for the diagonal test and the merges: empty cells, or centre cells.
    bool EmptyOutsideBorders = true;
    // Shows the old mesh while it fades out; made at creation when unset.
    engine::Ref<engine::Object> HighlightPrefab;

    // ---- run time ----
    int32_t width = 0;
    int32_t widthReal = 0;
    int32_t depthReal = 0;
    int32_t gridDepth = 1;
    // One entry per cell at x + y * widthReal, one element per layer (0: the cell's pattern, 1: the background).
    std::vector<std::vector<GridElement>> grid;
    engine::Vector3 startPosition;
    engine::Vector3 widthSize{1.0f, 0.0f, 0.0f};
    engine::Vector3 heightSize{0.0f, 0.0f, 1.0f};
    // The cell indices of the tiles last applied (inside the grid); empty when none.
    std::vector<int32_t> currentList;
    std::shared_ptr<engine::Mesh> prevMesh;
    engine::Ref<engine::Object> tempObj;

    // Stand for cells beyond the grid.
    static const std::vector<GridElement> emptyElement;
    static const std::vector<GridElement> centerElement;

    TiledAreaBase() = default;
    TiledAreaBase(const TiledAreaBase& other);
    ~TiledAreaBase() override;

    engine::MeshFilter* Filter();
    bool IsInitialized() const { return gridMade_; }

    void UpdateGrid(engine::Vector3 center, float mapWidth, float mapDepth, float angle);

    template <class T>
    requires std::derived_from<T, ITile>
    void Apply(const std::vector<T*>& nodes) { ApplyCells(CellsOf(nodes)); }
    template <class T>
    requires std::derived_from<T, ITile>
    void ApplySoft(const std::vector<T*>& nodes) { ApplySoftCells(CellsOf(nodes)); }
    // The tiles' cell indices, read when the rebuild is asked for.
    void ApplyCells(std::vector<int32_t> cells);
    void ApplySoftCells(std::vector<int32_t> cells);
    // The rebuild as a routine: a frame's wait, then one step a frame.
    engine::Routine ApplyRoutine(std::vector<int32_t> cells);

    void ResetCurrentList();
    void ApplyToNode(int32_t nodeIndex, PatternType type, int32_t depth);
    static int32_t GetNodeIndex(const ITile& tile) { return tile.NodeInGridIndex(); }
    // The elements of cell (x, y); beyond the grid the empty elements, so a side towards the outside is open.
    const std::vector<GridElement>& Get(int32_t x, int32_t y) const;
    // Beyond the grid the empty or the centre elements, as EmptyOutsideBorders says.
    const std::vector<GridElement>& GetSafe(int32_t x, int32_t y) const;
    void CalculateType(int32_t nodeIndex);
    void CreateMesh(int32_t gridIndex, std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uvs,
                    std::vector<std::vector<int>>& triangles) const;
    void SwitchMeshes(std::shared_ptr<engine::Mesh> meshNew);
    engine::Routine SwitchMeshesRoutine(std::shared_ptr<engine::Mesh> meshPrevious);
    static void DestroyObject(engine::Object* object);

    // Steps of a whole rebuild, the frame's wait not counted.
    int RebuildStepCount() const;

    static void Describe(engine::ClassBuilder<TiledAreaBase>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    // Called with every new mesh just before it is switched in.
    virtual void MeshCalculated(engine::Mesh& /*mesh*/) {}
    virtual void SwitchMeshes(std::shared_ptr<engine::Mesh> meshNew, std::shared_ptr<engine::Mesh> meshPrevious);

private:
    // What a rebuild gathers over its steps.
    struct Build {
        std::vector<int32_t> cells;
        std::vector<engine::Vector3> vertices;
        std::vector<engine::Vector2> uvs;
        std::vector<std::vector<int>> triangles;
    };
    using Step = void (TiledAreaBase::*)(Build&);

    template <class T>
    static std::vector<int32_t> CellsOf(const std::vector<T*>& nodes) {
        std::vector<int32_t> cells;
        cells.reserve(nodes.size());
        for (const T* node : nodes)
            cells.push_back(node ? GetNodeIndex(*node) : -1);
        return cells;
    }

    std::vector<Step> Steps() const;
    bool CanRebuild() const;
    bool InGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < widthReal && y < depthReal; }
    GridElement* Element(int32_t nodeIndex, int32_t depth);
    const Pattern* PatternFor(PatternType type) const;
    void CleanPatterns();
    void MakeHighlightPrefab();
    void DropMesh(std::shared_ptr<engine::Mesh>& mesh);

    void TakeTiles(Build& build);
    void MarkTiles(Build& build);
    void ClassifyTiles(Build& build);
    void MergeRows(Build& build);
    void MergeColumns(Build& build);
    void Pause(Build& build);
    void SizeVertices(Build& build);
    void SizeUVs(Build& build);
    void SizeTriangles(Build& build);
    void CreateMeshes(Build& build);
    void FinishMesh(Build& build);

    bool gridMade_ = false;
    engine::Ref<engine::MeshFilter> filter_;
    engine::RoutineHandle fade_;
    Callback<Map::GridUpdateEventHandler>::Token gridToken_;
};

std::optional<int64_t> ReadEnumName(std::type_identity<TiledAreaBase::OptimizationType>, std::string_view name);
