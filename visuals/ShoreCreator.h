#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/MeshFilter.h"

// Builds a textured strip along the line where a terrain meets the flat water of its object: the terrain is
// sampled on a grid under the water's area, the grid triangles the water level cuts become short pieces of the
// water line with a direction towards the sea, neighbouring pieces are linked into chains, and each link becomes a
// quad from the line out towards the sea. U runs along the shore, V from 0 at the line to 1 at the sea edge. The
// strip is a child "shore" of the water object with the water's material.
class ShoreCreator : public engine::Behaviour {
public:
    // One grid triangle with what the strip needs to know of it.
    class Triangle {
    public:
        // Cell (i, j) of a grid of resX × resY samples; the lower triangle of a cell and the upper one share its
        // diagonal. The neighbours are exactly the grid triangles sharing an edge with it.
        Triangle(int idx, int i, int j, int resX, int resY, bool lower);

        void SetVertices(int v1, int v2, int v3);

        // The shore neighbour farthest to the left (right) of the sea direction, remembered once found; a search
        // that finds none is repeated at the next call.
        bool GetLeftShoreNeighbour(const std::vector<Triangle>& all, int& index);
        bool GetRightShoreNeighbour(const std::vector<Triangle>& all, int& index);
        // The first neighbour, or a shore neighbour more to the left than it.
        int GetLeftNeighbour(const std::vector<Triangle>& all) const;
        // How many of the neighbours are shore triangles.
        int GetNeighbourhoodShore(const std::vector<Triangle>& all) const;

        int idx = 0;
        int v1 = 0, v2 = 0, v3 = 0;
        std::vector<int> neighbours;
        bool shore = false;
        engine::Vector3 shoreVertex1;
        engine::Vector3 shoreVertex2;
        int shoreVertexIdx1 = 0, shoreVertexIdx2 = 0;
        engine::Vector3 directionToSea;
        int leftIdx = -1, rightIdx = -1;
        // Where in the strip's index list the two strip triangles joining it to its left neighbour start; only
        // meaningful for those the made flags say exist.
        int lowerTri = 0, upperTri = 0;
        bool lowerMade = false, upperMade = false;

    private:
        // How far the other's inner point lies to the right of the sea direction, seen from this one's (-1..1).
        float Side(const Triangle& other) const;
        bool FindShoreNeighbour(const std::vector<Triangle>& all, float sign, int& cache, int& index);
    };

    // Reads false; setting it, to any value, rebuilds the strip.
    bool Regenerate() const { return false; }
    void SetRegenerate(bool /*value*/) { Generate(); }
    // Replaces the "shore" child with a new strip; an error line naming the water object, and no strip, when the
    // water has no renderer or its area cannot be divided into a grid.
    void Generate();

    engine::Ref<engine::Object> mainTerrain;
    float threshold = 0.03f;
    int neighbourhood = 2;
    int meshResolution = 150;
    int scaling = 1;
    bool regenerate = false;

    engine::Ref<engine::MeshFilter> shoreLine;
    float height = 0.0f;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Triangle> myTriangles;

    // The grid's sample counts for the water's area of that size: the longer side gets the resolution.
    static void GridSize(engine::Vector3 size, int resolution, int& resX, int& resZ);
    // A quarter of the root of what Heron's formula squares; not a number for nearly degenerate triangles.
    static float areaTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);

    static void Describe(engine::ClassBuilder<ShoreCreator>& c) {
        c.Field("mainTerrain", &ShoreCreator::mainTerrain)
            .Field("threshold", &ShoreCreator::threshold)
            .Field("neighbourhood", &ShoreCreator::neighbourhood)
            .Field("meshResolution", &ShoreCreator::meshResolution)
            .Field("scaling", &ShoreCreator::scaling)
            .Field("regenerate", &ShoreCreator::regenerate)
            .Field("shoreLine", &ShoreCreator::shoreLine)
            .Field("Regenerate", &ShoreCreator::regenerateAtStart_)
            // Any argument sets the property; it is not read.
            .Operation("Regenerate", &ShoreCreator::Generate);
    }

protected:
    // Authored data that sets Regenerate builds the strip here, once every object of the scene is built and
    // active, so that the terrain's collider takes ray casts.
    void Start() override;

private:
    void adaptPlaneToTerrain();
    void extractShoreTriangles();
    void calculateShoreVertices(Triangle& t);
    void averageDirectionToSeaOverNeighbourhood(Triangle& t, int degree);
    void averageDirectionToSea(const Triangle& t, int degree, int& num, engine::Vector3& sum, std::vector<int>& used);
    void produceUVMapping(std::vector<engine::Vector2>& uvs, std::vector<engine::Vector3>& strip,
                          std::vector<int>& indices, std::vector<int>& shoreList);

    bool regenerateAtStart_ = false;
};
