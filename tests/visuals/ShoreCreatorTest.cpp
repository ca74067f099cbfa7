#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/Operations.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "visuals/ShoreCreator.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The small terrains of tests/fixtures/shore, each a scene of a ground with a mesh collider on layer 11 and a
// water object "Water" with its creator.
class ShoreCreatorTest : public ::testing::Test {
protected:
    ShoreCreator* Load(const std::string& scene) {
        EXPECT_FALSE(loader.LoadScene("scenes/" + scene + ".json").empty()) << scene;
        water = runtime.Find("Water");
        creator = water ? water->GetComponent<ShoreCreator>() : nullptr;
        return creator;
    }
    std::vector<engine::Object*> Strips() const {
        std::vector<engine::Object*> found;
        for (engine::Object* child : water->Children())
            if (child->Name() == "shore") found.push_back(child);
        return found;
    }
    const engine::Mesh& Strip() const {
        static const engine::Mesh none;
        const engine::MeshFilter* holder = creator->shoreLine.Get();
        return holder && holder->SharedMesh() ? *holder->SharedMesh() : none;
    }
    std::vector<int> ShoreIndices() const {
        std::vector<int> shore;
        for (const ShoreCreator::Triangle& t : creator->myTriangles)
            if (t.shore) shore.push_back(t.idx);
        return shore;
    }
    long Lines() const {
        const auto infos = log.Texts(engine::LogLevel::Info);
        return std::count(infos.begin(), infos.end(), "LINE");
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float within = 1e-5f) {
        EXPECT_LT((actual - expected).Magnitude(), within)
            << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
    }

    engine::ResourceLoader resources{TOWN_FIXTURES_DIR "/shore"};
    engine::ResourceScope scope{resources};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::LogCapture log;
    engine::Object* water = nullptr;
    ShoreCreator* creator = nullptr;
};

TEST(ShoreCreatorGridTest, TheLongerSideTakesTheResolutionAndHalvesRoundToEven) {
    struct Case {
        Vector3 size;
        int resolution, x, z;
    };
    const Case cases[] = {
        {{20, 0, 10}, 150, 150, 75}, {{10, 0, 20}, 150, 75, 150}, {{7, 0, 7}, 150, 150, 150},
        {{4, 0, 2}, 5, 5, 2},        {{2, 0, 4}, 7, 4, 7},        {{5, 0, 2}, 5, 5, 2},
    };
    for (const Case& c : cases) {
        int x = 0, z = 0;
        ShoreCreator::GridSize(c.size, c.resolution, x, z);
        EXPECT_EQ(x, c.x) << c.size.x << " x " << c.size.z;
        EXPECT_EQ(z, c.z) << c.size.x << " x " << c.size.z;
    }
}

TEST(ShoreCreatorGridTest, AreaIsHeronsAndANearlyFlatTriangleNeverPassesTheThreshold) {
    EXPECT_FLOAT_EQ(ShoreCreator::areaTriangle({0, 0, 0}, {3, 0, 0}, {3, 0, 4}), 6.0f);
    for (const Vector3 c : {Vector3(2, 0, 0), Vector3(2.000001f, 0, 1e-7f), Vector3(1e3f, 0, 1e-4f)}) {
        const float area = ShoreCreator::areaTriangle({0, 0, 0}, {1, 0, 0}, c);
        EXPECT_FALSE(area > 0.03f) << c.x << ": " << area;
    }
}

TEST_F(ShoreCreatorTest, AWaterAreaTwiceAsLongAsWideSamples150By75WithEveryEdgeNeighbour) {
    ASSERT_NE(Load("long"), nullptr);
    creator->Generate();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    const int resX = 150, resZ = 75;
    ASSERT_EQ(creator->vertices.size(), size_t(resX * resZ));
    ASSERT_EQ(creator->triangles.size(), size_t((resX - 1) * (resZ - 1) * 6));
    ASSERT_EQ(creator->myTriangles.size(), creator->triangles.size() / 3);
    // The corners of the water's box, on the flat ground one below the level (a hit ten thousand units down the
    // ray is good to a thousandth).
    ExpectNear(creator->vertices.front(), {-10, -1, -5}, "first sample", 1e-2f);
    ExpectNear(creator->vertices.back(), {10, -1, 5}, "last sample", 1e-2f);
    ExpectNear(creator->vertices[resZ], {-10 + 20.0f / (resX - 1), -1, -5}, "next column", 1e-2f);

    // Neighbours are exactly the grid triangles sharing an edge: two corners in common, both ways round.
    const auto& all = creator->myTriangles;
    auto corners = [&](const ShoreCreator::Triangle& t) { return std::vector<int>{t.v1, t.v2, t.v3}; };
    size_t edges = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const ShoreCreator::Triangle& t = all[i];
        ASSERT_EQ(t.idx, int(i));
        EXPECT_EQ(corners(t), std::vector<int>(creator->triangles.begin() + long(3 * i),
                                               creator->triangles.begin() + long(3 * i + 3)));
        for (int n : t.neighbours) {
            ASSERT_GE(n, 0);
            ASSERT_LT(size_t(n), all.size());
            const auto mine = corners(t), theirs = corners(all[size_t(n)]);
            const auto shared = std::count_if(mine.begin(), mine.end(), [&](int v) {
                return std::find(theirs.begin(), theirs.end(), v) != theirs.end();
            });
            EXPECT_EQ(shared, 2) << i << " and " << n;
            const auto& back = all[size_t(n)].neighbours;
            EXPECT_NE(std::find(back.begin(), back.end(), int(i)), back.end()) << i << " and " << n;
        }
        edges += t.neighbours.size();
    }
    // Every inner edge counted from both sides: the diagonals, and the grid lines between the cells.
    const size_t cells = size_t((resX - 1) * (resZ - 1));
    EXPECT_EQ(edges, 2 * (cells + size_t((resX - 2) * (resZ - 1)) + size_t((resX - 1) * (resZ - 2))));
}

// The ground deep at x = -2 and -1, at the level at 0 and 1, above it at 2: a grid of 5 x 2 samples. Of the grid's
// four columns of cells only the second is cut; the third has all its corners exactly at the level and is dry.
TEST_F(ShoreCreatorTest, ATriangleCutByTheLevelIsShoreAndOneWithCornersAtTheLevelIsNot) {
    ASSERT_NE(Load("steps"), nullptr);
    creator->Generate();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Contains("4 vertices under water"));
    ASSERT_EQ(creator->myTriangles.size(), 8u);
    EXPECT_EQ(ShoreIndices(), (std::vector<int>{2, 3}));

    // 3's lone corner is under water; its crossing at x = 0 faces the sea at -x. 2's lone corner is its dry one,
    // exactly at the level, so 2 has no direction of its own: the average over two rings counts 3 and, through 3,
    // 2 itself again.
    const ShoreCreator::Triangle& lower = creator->myTriangles[2];
    const ShoreCreator::Triangle& upper = creator->myTriangles[3];
    ExpectNear(lower.directionToSea, {-1.0f / 3, 0, 0}, "2 averages 0, -1 and 0");
    // 3 then takes 2's averaged direction, not the one 2 had of its own.
    ExpectNear(upper.directionToSea, {-7.0f / 9, 0, 0}, "3 averages -1, -1/3 and -1");
    ExpectNear(lower.shoreVertex1, {0, 0, -1}, "2's inner point: the dry corner on steep ground");
    ExpectNear(upper.shoreVertex1, {0, 0, 0}, "3's inner point: the crossing");
    EXPECT_EQ(lower.leftIdx, 3);
    EXPECT_EQ(upper.rightIdx, 2);
    EXPECT_EQ(upper.leftIdx, -1);
    // Triangle 1, dry, beside 2: its first neighbour is 0, but a shore neighbour is preferred.
    EXPECT_EQ(creator->myTriangles[1].GetNeighbourhoodShore(creator->myTriangles), 1);
    EXPECT_EQ(creator->myTriangles[1].GetLeftNeighbour(creator->myTriangles), 2);
    EXPECT_EQ(creator->myTriangles[0].GetNeighbourhoodShore(creator->myTriangles), 0);

    // One open chain of count 3, from 2 (no right neighbour) to 3: 2's outer point is pulled in by f(0) = 1/2, the
    // whole way; 3's by f(1) = 1/6, a third of the way.
    EXPECT_EQ(Lines(), 1);
    const engine::Mesh& strip = Strip();
    ASSERT_EQ(strip.Vertices().size(), 4u);
    ExpectNear(strip.Vertices()[0], {0, 0, -1}, "2 inner");
    ExpectNear(strip.Vertices()[1], {0, 0, -1}, "2 outer, pulled back onto the inner point");
    ExpectNear(strip.Vertices()[2], {0, 0, 0}, "3 inner");
    ExpectNear(strip.Vertices()[3], {-14.0f / 27, 0, 0}, "3 outer, two thirds out");
    EXPECT_EQ(strip.Triangles(0), (std::vector<int>{3, 0, 1, 3, 2, 0}));
    EXPECT_TRUE(lower.lowerMade && lower.upperMade);
    EXPECT_EQ(lower.upperTri, 3);
    const float u = (1.0f + std::sqrt(97.0f) / 9) / 8;
    ASSERT_EQ(strip.UV().size(), 4u);
    EXPECT_EQ(strip.UV()[0], Vector2(0, 0));
    EXPECT_EQ(strip.UV()[1], Vector2(0, 1));
    EXPECT_NEAR(strip.UV()[2].x, u, 1e-5f);
    EXPECT_EQ(strip.UV()[2].y, 0.0f);
    EXPECT_NEAR(strip.UV()[3].x, u, 1e-5f);
    EXPECT_EQ(strip.UV()[3].y, 1.0f);
    ASSERT_EQ(strip.Normals().size(), 4u);

    // The strip stands in the world as computed, under the water, with the water's material.
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_EQ(&creator->shoreLine->Owner(), Strips()[0]);
    EXPECT_EQ(Strips()[0]->GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(Strips()[0]->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              water->GetComponent<engine::MeshRenderer>()->SharedMaterial());
}

// With the threshold between the two areas of the link, the lower strip triangle (1/6) is not made: 3's outer point
// is welded onto 2's, and only the upper one (7/18) is made.
TEST_F(ShoreCreatorTest, AStripTriangleAtTheThresholdIsWeldedShut) {
    ASSERT_NE(Load("steps"), nullptr);
    creator->threshold = 0.25f;
    creator->Generate();
    const ShoreCreator::Triangle& lower = creator->myTriangles[2];
    EXPECT_FALSE(lower.lowerMade);
    EXPECT_TRUE(lower.upperMade);
    EXPECT_EQ(lower.upperTri, 0);
    const engine::Mesh& strip = Strip();
    EXPECT_EQ(strip.Triangles(0), (std::vector<int>{3, 2, 0}));
    ASSERT_EQ(strip.Vertices().size(), 4u);
    // 2's outer point, then pulled by a sixth of the way: the sliver between the two outer points is gone.
    ExpectNear(strip.Vertices()[3], {-1.0f / 3 + 7.0f / 27, 0, -1}, "3 outer, on 2's");
}

TEST_F(ShoreCreatorTest, ALoneShoreTriangleIsAChainOfOneWithItsOuterPointPulledOntoTheInner) {
    ASSERT_NE(Load("corner"), nullptr);
    creator->Generate();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Contains("9 vertices under water"));
    ASSERT_EQ(ShoreIndices(), std::vector<int>{0});
    const ShoreCreator::Triangle& lone = creator->myTriangles[0];
    // Away from the raised corner, over the sea.
    ExpectNear(lone.directionToSea, Vector3(2, 0, 1).Normalized(), "towards the sea");
    ExpectNear(lone.shoreVertex1, {-1.75f, 0, -0.5f}, "inner point on the crossing");
    EXPECT_EQ(Lines(), 1);
    const engine::Mesh& strip = Strip();
    ASSERT_EQ(strip.Vertices().size(), 2u);
    ExpectNear(strip.Vertices()[1], {-1.75f, 0, -0.5f}, "outer point at the inner one's x and z, at the level");
    EXPECT_TRUE(strip.Triangles(0).empty());
    EXPECT_EQ(strip.UV(), (std::vector<Vector2>{{0, 0}, {0, 1}}));
}

TEST_F(ShoreCreatorTest, AnIslandsClosedLoopKeepsItsFullWidthAndTheTextureRunsRoundIt) {
    ASSERT_NE(Load("island"), nullptr);
    creator->Generate();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(Lines(), 0) << "no open chain";
    const engine::Mesh& strip = Strip();
    ASSERT_GT(strip.Triangles(0).size(), 60u);
    // No outer point was pulled in: each lies where some piece of the line put its own (welds move points onto
    // others'), one unit out from the line at the level.
    std::vector<Vector3> outer;
    for (int s : ShoreIndices())
        outer.push_back(creator->myTriangles[size_t(s)].shoreVertex2);
    float longest = 0.0f;
    for (size_t i = 1; i < strip.Vertices().size(); i += 2) {
        const Vector3 p = strip.Vertices()[i];
        EXPECT_NE(std::find(outer.begin(), outer.end(), p), outer.end()) << i;
        EXPECT_EQ(p.y, 0.0f) << i;
        EXPECT_GT(Vector3(p.x, 0, p.z).Magnitude(), 3.4f) << i << " lies outside the water line";
        longest = std::max(longest, strip.UV()[i].x);
        EXPECT_EQ(strip.UV()[i].y, 1.0f);
    }
    // Once round, a little over 24 units at the middle of the strip, in repeats of 4 units.
    EXPECT_GT(longest, 5.0f);
    EXPECT_LT(longest, 9.0f);
}

TEST_F(ShoreCreatorTest, ALoopWhoseSeaLiesInsideIsBlanked) {
    ASSERT_NE(Load("lake"), nullptr);
    creator->Generate();
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(Lines(), 0);
    const std::vector<int>& indices = Strip().Triangles(0);
    ASSERT_GT(indices.size(), 60u);
    // The walk stops at the loop's last piece, whose strip triangles stay.
    size_t shown = 0;
    for (size_t i = 0; i < indices.size(); i += 3)
        shown += indices[i] != 0 || indices[i + 1] != 0 || indices[i + 2] != 0;
    EXPECT_LE(shown, 2u);
}

// The loop's seam weld reads the strip triangles joining its last piece to its first. With these thresholds the last
// piece made only its lower one, or neither, or nothing was made at all: the weld must then neither read the index
// list at a position it never wrote (rewriting the first strip triangles' points) nor past its end.
TEST_F(ShoreCreatorTest, ALoopWhoseLastPieceMadeNoStripTrianglesWeldsNothingAtItsSeam) {
    ASSERT_NE(Load("island"), nullptr);
    struct Case {
        float threshold;
        bool lowerMade;
        size_t triangles;
    };
    const Case cases[] = {{0.15f, true, 54}, {0.2f, false, 12}, {std::numeric_limits<float>::max(), false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        creator->threshold = c.threshold;
        creator->Generate();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        const int first = ShoreIndices().at(0);
        const auto last =
            std::find_if(creator->myTriangles.begin(), creator->myTriangles.end(),
                         [first](const ShoreCreator::Triangle& t) { return t.shore && t.leftIdx == first; });
        ASSERT_NE(last, creator->myTriangles.end());
        EXPECT_EQ(last->lowerMade, c.lowerMade);
        EXPECT_FALSE(last->upperMade);
        const auto& points = Strip().Vertices();
        const auto& indices = Strip().Triangles(0);
        ASSERT_EQ(indices.size(), 3 * c.triangles);
        for (size_t i = 0; i < indices.size(); i += 3) {
            const float area = ShoreCreator::areaTriangle(points[size_t(indices[i])], points[size_t(indices[i + 1])],
                                                          points[size_t(indices[i + 2])]);
            EXPECT_GT(area, 0.1f) << "strip triangle " << i / 3 << " collapsed";
        }
    }
}

TEST_F(ShoreCreatorTest, AWaterThatCannotBeGriddedWritesOneLineNamingItAndKeepsItsStrip) {
    struct Case {
        const char* scene;
        void (*spoil)(ShoreCreator&);
        const char* line;
    };
    const Case cases[] = {
        {"line", [](ShoreCreator&) {}, "ShoreCreator: the water 'Water' has no extent in x or z; no shore is made"},
        {"steps", [](ShoreCreator& c) { c.meshResolution = 2; },
         "ShoreCreator: the water 'Water' gives fewer than two grid samples on a side; no shore is made"},
        {"steps", [](ShoreCreator& c) { engine::DestroyNow(c.GetComponent<engine::MeshRenderer>()); },
         "ShoreCreator: the water 'Water' has no mesh renderer; no shore is made"},
        {"steps", [](ShoreCreator& c) { c.mainTerrain = nullptr; },
         "ShoreCreator: the water 'Water' has no terrain to follow; no shore is made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        runtime.UnloadScene();
        ASSERT_NE(Load(c.scene), nullptr);
        const bool gridded = std::string(c.scene) != "line";
        if (gridded) creator->Generate();
        const engine::Object* before = gridded ? Strips().at(0) : nullptr;
        log.Clear();
        c.spoil(*creator);
        creator->Generate();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].context, "Water");
        EXPECT_EQ(Strips().size(), gridded ? 1u : 0u);
        if (gridded) {
            EXPECT_EQ(Strips()[0], before);
        }
    }
}

TEST_F(ShoreCreatorTest, RegenerateReadsFalseAndSettingItReplacesTheStripButNotAnInactiveOne) {
    ASSERT_NE(Load("steps"), nullptr);
    EXPECT_FALSE(creator->Regenerate());
    EXPECT_TRUE(Strips().empty()) << "the scene does not set it";
    runtime.Step(0.02f);
    EXPECT_TRUE(Strips().empty());

    creator->SetRegenerate(false);
    ASSERT_EQ(Strips().size(), 1u);
    engine::Object* first = Strips()[0];
    // The button of the authoring tool, with or without a value.
    EXPECT_TRUE(engine::Operations::Call(*creator, "Regenerate", engine::OperationArgument::Bool(true)));
    EXPECT_TRUE(engine::Operations::Call(*creator, "Regenerate"));
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_NE(Strips()[0], first);
    EXPECT_FALSE(creator->Regenerate());

    // The lookup sees only active objects: a strip switched off is left beside the new one.
    Strips()[0]->SetActive(false);
    creator->Generate();
    ASSERT_EQ(Strips().size(), 2u);
    EXPECT_FALSE(Strips()[0]->ActiveSelf());
    EXPECT_TRUE(Strips()[1]->ActiveSelf());
}

TEST_F(ShoreCreatorTest, GridPointsLieNoDeeperThanAHundredBelowTheLevel) {
    ASSERT_NE(Load("steps"), nullptr);
    // Far above the ground: every sample is lifted to 100 below the water.
    water->GetTransform().SetPosition({0, 150, 0});
    creator->Generate();
    for (const Vector3& v : creator->vertices)
        EXPECT_EQ(v.y, 50.0f);
    // Rays that find no ground on the terrain's layer leave the sample there too: a terrain on the water's own
    // layer, where no collider stands.
    water->GetTransform().SetPosition({0, 0, 0});
    creator->mainTerrain = water;
    creator->Generate();
    EXPECT_TRUE(log.Contains("10 vertices under water"));
    ExpectNear(creator->vertices[7], {1, -100, 1}, "no ground found");
}

}  // namespace
