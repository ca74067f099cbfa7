/*
 * Builds a strip of mesh along the line where the terrain meets the water. Generate lays a grid of
 * world points over the terrain, picks the grid triangles that cross the water level, gives each
 * an inner point and an outer point towards the sea, and joins these points between neighbours.
 * The joined triangles are then followed as chains to set texture coordinates, taper open lines
 * and blank loops around water. The steps hand on their results in height, vertices, myTriangles
 * and shoreLine, so their order matters.
 */
#include "visuals/ShoreCreator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(ShoreCreator, engine::Behaviour)

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr const char* kShoreName = "shore";
constexpr float kRayTop = 10000.0f;
constexpr float kRayLength = 20000.0f;
// How far below the water a grid point may lie: missed rays and deep ground end here.
constexpr float kDeepest = 100.0f;
constexpr int kMaxChains = 100;
// The walks need a limit: each triangle chooses its neighbours by itself, so the links can lead
// into a ring that misses the start.
constexpr int kMaxChainLength = 999;
constexpr int kMaxMappingSteps = 1000;

void RemoveFrom(std::vector<int>& list, int value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) list.erase(found);
}

// The grid point lies under water; a point exactly at the level is dry.
bool Under(const Vector3& v, float level) {
    return v.y < level;
}

}  // namespace

// ---- Triangle ----

ShoreCreator::Triangle::Triangle(int idx_, int i, int j, int resX, int resY, bool lower) : idx(idx_) {
    // A cell holds a lower triangle with an even index and an upper one with the next odd index,
    // so a column along z has 2 * (resY - 1) of them. The tests on i and j leave out neighbours
    // beyond the grid's edge. With resY 4, the lower triangle 6 at i 1, j 0 gets 7, the upper one
    // of its own cell, and 6 + 3 - 8 = 1, the upper one of the cell before it in x.
    if (j > 0 || !lower) neighbours.push_back(idx - 1);
    if (j < resY - 2 || lower) neighbours.push_back(idx + 1);
    if (i > 0 && lower)
        neighbours.push_back(idx + 3 - 2 * resY);
    else if (i < resX - 2 && !lower)
        neighbours.push_back(idx + 2 * resY - 3);
}

void ShoreCreator::Triangle::SetVertices(int a, int b, int c) {
    v1 = a;
    v2 = b;
    v3 = c;
}

bool ShoreCreator::Triangle::GetLeftShoreNeighbour(const std::vector<Triangle>& all, int& index) {
    return FindShoreNeighbour(all, -1.0f, leftIdx, index);
}

bool ShoreCreator::Triangle::GetRightShoreNeighbour(const std::vector<Triangle>& all, int& index) {
    return FindShoreNeighbour(all, 1.0f, rightIdx, index);
}

// Positive on one side of directionToSea, negative on the other, and 0 for a triangle straight
// ahead or behind. An averaged direction may be shorter than 1, but that scales all products of
// one triangle alike and keeps their order.
float ShoreCreator::Triangle::Side(const Triangle& other) const {
    const Vector3 side = Vector3::Cross(directionToSea, Vector3::Up());
    return Vector3::Dot((other.shoreVertex1 - shoreVertex1).Normalized(), side);
}

// The first answer found is kept in cache, so directions and inner points must be final before the
// first call. A failed search leaves index at -1 and is made anew next time.
bool ShoreCreator::Triangle::FindShoreNeighbour(const std::vector<Triangle>& all, float sign, int& cache, int& index) {
    if (cache >= 0) {
        index = cache;
        return true;
    }
    index = -1;
    // Left looks for the lowest side product below zero, right for the highest above it.
    float best = 0.0f;
    for (int n : neighbours) {
        const Triangle& other = all[static_cast<size_t>(n)];
        if (!other.shore) continue;
        const float s = Side(other) * sign;
        if (s > best) {
            best = s;
            cache = index = n;
        }
    }
    return index >= 0;
}

int ShoreCreator::Triangle::GetLeftNeighbour(const std::vector<Triangle>& all) const {
    if (neighbours.empty()) return -1;
    int found = neighbours[0];
    float best = 1.0f;
    for (int n : neighbours) {
        const Triangle& other = all[static_cast<size_t>(n)];
        if (!other.shore) continue;
        const float s = Side(other);
        if (s < best) {
            best = s;
            found = n;
        }
    }
    return found;
}

int ShoreCreator::Triangle::GetNeighbourhoodShore(const std::vector<Triangle>& all) const {
    return static_cast<int>(std::count_if(neighbours.begin(), neighbours.end(),
                                          [&all](int n) { return all[static_cast<size_t>(n)].shore; }));
}

// ---- ShoreCreator ----

void ShoreCreator::Start() {
    if (regenerateAtStart_) Generate();
}

// The longer side gets the full resolution and the shorter one its share, which keeps the cells
// nearly square: 10 by 40 at resolution 50 gives 0.25 * 50 = 12.5, rounded to 12, by 50 samples.
void ShoreCreator::GridSize(Vector3 size, int resolution, int& resX, int& resZ) {
    const float ratio = size.x / size.z;
    const auto r = static_cast<float>(resolution);
    // The default rounding mode takes halves to the even number.
    if (ratio < 1.0f) {
        resX = static_cast<int>(std::nearbyint(ratio * r));
        resZ = resolution;
    } else if (ratio > 1.0f) {
        resX = resolution;
        resZ = static_cast<int>(std::nearbyint(r / ratio));
    } else {
        resX = resZ = resolution;
    }
}

// Heron's formula on squared side lengths: sides 3, 4 and 5 give 0.25 * sqrt(1538 - 962) = 6. If
// rounding takes the difference below zero for a flat triangle, the result is not a number and
// fails the callers' threshold test, as a tiny area does.
float ShoreCreator::areaTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const float ab = (b - a).SqrMagnitude(), bc = (c - b).SqrMagnitude(), ca = (a - c).SqrMagnitude();
    return 0.25f * std::sqrt(2.0f * (ab * bc + bc * ca + ca * ab) - (ab * ab + bc * bc + ca * ca));
}

void ShoreCreator::Generate() {
    engine::Object& water = Owner();
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    // Every reason not to build is found before the old strip goes, so a refused generation leaves it standing.
    std::string refusal;
    int resX = 0, resZ = 0;
    if (!renderer) {
        refusal = "has no mesh renderer";
    } else if (!mainTerrain) {
        refusal = "has no terrain to follow";
    } else {
        const Vector3 size = renderer->WorldBounds().size;
        if (!(size.x > 0.0f) || !(size.z > 0.0f)) {
            refusal = "has no extent in x or z";
        } else {
            GridSize(size, meshResolution, resX, resZ);
            // adaptPlaneToTerrain works out the same grid again and divides by resX - 1 and resZ -
            // 1, so neither may be 1.
            if (resX < 2 || resZ < 2) refusal = "gives fewer than two grid samples on a side";
        }
    }
    if (!refusal.empty()) {
        engine::Log::Error("ShoreCreator: the water '" + water.Name() + "' " + refusal + "; no shore is made", &water);
        return;
    }

    // A water object named like its strip is not destroyed with it.
    engine::Object* old = Extensions::FindChildGameObject(&water, kShoreName);
    if (old != &water) engine::DestroyNow(old);
    engine::Object* shore = engine::Object::Create(kShoreName);
    shore->GetTransform().SetLocalPosition(Vector3::Zero());
    shoreLine = shore->AddComponent<engine::MeshFilter>();
    shore->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(renderer->SharedMaterial());

    // Both steps below measure the terrain against this level, so it is set before them.
    height = GetTransform().Position().y;
    adaptPlaneToTerrain();
    extractShoreTriangles();
}

void ShoreCreator::adaptPlaneToTerrain() {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    const engine::Bounds bounds = renderer->WorldBounds();
    const Vector3 min = bounds.Min(), size = bounds.size;
    int resX = 0, resZ = 0;
    GridSize(size, meshResolution, resX, resZ);
    const Vector3 step(size.x / static_cast<float>(resX - 1), 0.0f, size.z / static_cast<float>(resZ - 1));

    vertices.assign(static_cast<size_t>(resX) * static_cast<size_t>(resZ), Vector3::Zero());
    triangles.assign(static_cast<size_t>(resX - 1) * static_cast<size_t>(resZ - 1) * 6, 0);
    myTriangles.clear();
    myTriangles.reserve(triangles.size() / 3);

    const uint32_t mask = engine::LayerMask::Bit(mainTerrain->Layer());
    const float deepest = height - kDeepest;
    for (int x = 0; x < resX; ++x) {
        for (int z = 0; z < resZ; ++z) {
            const float gx = min.x + step.x * static_cast<float>(x), gz = min.z + step.z * static_cast<float>(z);
            engine::RaycastHit hit;
            const engine::Ray ray({gx, kRayTop, gz}, Vector3::Down());
            vertices[static_cast<size_t>(x * resZ + z)] =
                engine::Physics::Raycast(ray, hit, kRayLength, mask)
                    ? Vector3(hit.point.x, std::max(deepest, hit.point.y), hit.point.z)
                    : Vector3(gx, deepest, gz);
        }
    }

    for (int x = 0; x < resX - 1; ++x) {
        for (int z = 0; z < resZ - 1; ++z) {
            // Points are numbered along z first, and each triangle must sit in myTriangles at its
            // own idx, since neighbours are looked up by it. With resZ 4, x 1 and z 2, a is 6 and
            // cell is 5: the indices start at 30, and triangles 10 and 11 share the edge from
            // point 7 to point 10.
            const int a = x * resZ + z;
            const int cell = (resZ - 1) * x + z;
            const auto b = static_cast<size_t>(6 * cell);
            const int corners[6] = {a + 1, a + resZ, a, a + 1, a + resZ + 1, a + resZ};
            std::copy(std::begin(corners), std::end(corners), triangles.begin() + static_cast<std::ptrdiff_t>(b));
            const int c = 2 * cell;
            myTriangles.emplace_back(c, x, z, resX, resZ, true).SetVertices(corners[0], corners[1], corners[2]);
            myTriangles.emplace_back(c + 1, x, z, resX, resZ, false).SetVertices(corners[3], corners[4], corners[5]);
        }
    }

    engine::Object& shore = shoreLine->Owner();
    engine::Transform& placement = shore.GetTransform();
    // The mesh holds world coordinates, so its object is put at the world origin, unturned and
    // unscaled, before it gets its parent.
    placement.SetPosition(Vector3::Zero());
    placement.SetLocalScale(Vector3::One());
    placement.SetRotation(engine::Quaternion::Identity());
    shore.SetParent(&Owner(), true);

    auto grid = std::make_shared<engine::Mesh>(kShoreName);
    grid->SetVertices(vertices);
    grid->SetTriangles(triangles);
    grid->RecalculateNormals();
    shoreLine->SetSharedMesh(std::move(grid));
}

void ShoreCreator::extractShoreTriangles() {
    const auto underCount =
        std::count_if(vertices.begin(), vertices.end(), [this](const Vector3& v) { return Under(v, height); });
    engine::Log::Info(std::to_string(underCount) + " vertices under water", &Owner());

    std::vector<int> shoreList;
    for (Triangle& t : myTriangles) {
        const bool a = Under(vertices[static_cast<size_t>(t.v1)], height);
        const bool b = Under(vertices[static_cast<size_t>(t.v2)], height);
        const bool c = Under(vertices[static_cast<size_t>(t.v3)], height);
        t.shore = !(a == b && b == c);
        if (t.shore) shoreList.push_back(t.idx);
    }
    // The averaging reads the neighbours' directions, so all of them are worked out first.
    // Averages are written in place: a triangle later in the list reads those of earlier ones, so
    // the list order shapes the strip.
    for (int s : shoreList)
        calculateShoreVertices(myTriangles[static_cast<size_t>(s)]);
    for (int s : shoreList)
        averageDirectionToSeaOverNeighbourhood(myTriangles[static_cast<size_t>(s)], neighbourhood);

    std::vector<Vector3> strip;
    std::vector<Vector2> uvs;
    strip.reserve(shoreList.size() * 2);
    uvs.reserve(shoreList.size() * 2);
    for (size_t k = 0; k < shoreList.size(); ++k) {
        Triangle& t = myTriangles[static_cast<size_t>(shoreList[k])];
        strip.push_back(t.shoreVertex1);
        strip.push_back(t.shoreVertex2);
        uvs.emplace_back(0.0f, 0.0f);
        uvs.emplace_back(0.0f, 1.0f);
        // Entry k of the list owns strip points 2k (inner) and 2k + 1 (outer). All are numbered
        // before the joining, as a left neighbour may come later in the list.
        t.shoreVertexIdx1 = static_cast<int>(2 * k);
        t.shoreVertexIdx2 = static_cast<int>(2 * k + 1);
    }

    std::vector<int> indices;
    int count = 0;
    // A triangle t and its left neighbour l span a quad, cut into a lower triangle (l2, t1, t2)
    // and an upper one (l2, l1, t1). Those with an area not above threshold are left out: without
    // the lower one l2 moves onto t2, and without just the upper one l1 moves onto t1. count stays
    // equal to the size of indices, so lowerTri and upperTri tell produceUVMapping where each
    // triangle begins.
    for (int s : shoreList) {
        Triangle& t = myTriangles[static_cast<size_t>(s)];
        int left = -1;
        if (!t.GetLeftShoreNeighbour(myTriangles, left)) continue;
        const Triangle& l = myTriangles[static_cast<size_t>(left)];
        const auto at = [](int i) { return static_cast<size_t>(i); };
        const float a1 = areaTriangle(l.shoreVertex2, t.shoreVertex1, t.shoreVertex2);
        if (a1 > threshold) {
            indices.insert(indices.end(), {l.shoreVertexIdx2, t.shoreVertexIdx1, t.shoreVertexIdx2});
            t.lowerTri = count;
            t.lowerMade = true;
            const float a2 = areaTriangle(l.shoreVertex2, l.shoreVertex1, t.shoreVertex1);
            if (a2 > threshold) {
                indices.insert(indices.end(), {l.shoreVertexIdx2, l.shoreVertexIdx1, t.shoreVertexIdx1});
                t.upperTri = count + 3;
                t.upperMade = true;
                count += 6;
            } else {
                strip[at(l.shoreVertexIdx1)] = strip[at(t.shoreVertexIdx1)];
                count += 3;
            }
        } else {
            strip[at(l.shoreVertexIdx2)] = strip[at(t.shoreVertexIdx2)];
            const float a3 = areaTriangle(l.shoreVertex2, l.shoreVertex1, t.shoreVertex1);
            if (a3 > threshold) {
                indices.insert(indices.end(), {l.shoreVertexIdx2, l.shoreVertexIdx1, t.shoreVertexIdx1});
                t.upperTri = count;
                t.upperMade = true;
                count += 3;
            }
        }
    }

    produceUVMapping(uvs, strip, indices, shoreList);

    auto mesh = std::make_shared<engine::Mesh>(kShoreName);
    mesh->SetVertices(std::move(strip));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    shoreLine->SetSharedMesh(std::move(mesh));
}

// Takes shore triangles only: the lone corner then lies on the other side of the level from both
// others, so its height differs from theirs and the divisions below are never by zero.
void ShoreCreator::calculateShoreVertices(Triangle& t) {
    const float h = height;
    const Vector3 p1 = vertices[static_cast<size_t>(t.v1)], p2 = vertices[static_cast<size_t>(t.v2)],
                  p3 = vertices[static_cast<size_t>(t.v3)];
    const bool u1 = Under(p1, h), u2 = Under(p2, h), u3 = Under(p3, h);
    // The corner alone on its side, then the other two in the same cyclic order.
    Vector3 a = p1, b = p2, c = p3;
    if (u2 != u1 && u2 != u3) {
        a = p2, b = p3, c = p1;
    } else if (u3 != u1 && u3 != u2) {
        a = p3, b = p1, c = p2;
    }
    // d1 and d2 lead from a to where its edges cross the level, and m is the middle between the
    // crossings. With level 0, a.y 3 and b.y -1 the factor is |3 / -4| = 0.75, three quarters
    // along the edge.
    const Vector3 d1 = (b - a) * std::fabs((a.y - h) / (b.y - a.y));
    const Vector3 d2 = (c - a) * std::fabs((a.y - h) / (c.y - a.y));
    const Vector3 m = a + (d1 + d2) / 2.0f;
    Vector3 p, d;
    // p lies on the dry side in both cases: the lone corner, or the middle of the opposite edge
    // when the lone corner is wet. The subtraction for d swaps with it, so that the cross product
    // below points to the water; this relies on all grid triangles having the same winding.
    if (a.y >= h) {
        p = a;
        d = (d2 - d1).Normalized();
    } else {
        p = (b + c) / 2.0f;
        d = (d1 - d2).Normalized();
    }
    t.directionToSea = Vector3::Cross(d, Vector3::Up()).Normalized();
    // Steeper edges raise w: nearly flat ground keeps the inner point close to p, while w 1 puts
    // it on m. Slope parts of 0.3 and 0.2 give 0.5, halfway between.
    const float w = std::clamp(std::fabs((b - a).Normalized().y) + std::fabs((c - a).Normalized().y), 0.0f, 1.0f);
    t.shoreVertex1 = p * (1.0f - w) + m * w;
}

// Degree 0 keeps the triangle's own direction and 1 adds its shore neighbours; from 2 on the walk
// comes back to t through a neighbour and counts it once more. The mean is not normalised: two
// directions at right angles give a length of about 0.71, so the outer point lies only 0.71 *
// scaling away.
void ShoreCreator::averageDirectionToSeaOverNeighbourhood(Triangle& t, int degree) {
    Vector3 sum = t.directionToSea;
    int num = 1;
    std::vector<int> used;
    if (degree > 0) averageDirectionToSea(t, degree - 1, num, sum, used);
    t.directionToSea = sum / static_cast<float>(num);
    Vector3 outer = t.shoreVertex1 + t.directionToSea * static_cast<float>(scaling);
    outer.y = height;
    t.shoreVertex2 = outer;
}

void ShoreCreator::averageDirectionToSea(const Triangle& t, int degree, int& num, Vector3& sum,
                                         std::vector<int>& used) {
    for (int n : t.neighbours) {
        const Triangle& other = myTriangles[static_cast<size_t>(n)];
        if (!other.shore || std::find(used.begin(), used.end(), n) != used.end()) continue;
        used.push_back(n);
        sum += other.directionToSea;
        ++num;
        if (degree > 0) averageDirectionToSea(other, degree - 1, num, sum, used);
    }
}

void ShoreCreator::produceUVMapping(std::vector<Vector2>& uvs, std::vector<Vector3>& strip, std::vector<int>& indices,
                                    std::vector<int>& shoreList) {
    struct Chain {
        int start, end;
        float dot;
        int count;
    };
    std::vector<Chain> chains;
    const auto tri = [this](int i) -> Triangle& { return myTriangles[static_cast<size_t>(i)]; };
    const auto at = [](int i) { return static_cast<size_t>(i); };

    // Phase 1: the chains, each taken out of the shore list.
    while (!shoreList.empty() && static_cast<int>(chains.size()) < kMaxChains) {
        const int first = shoreList.front();
        shoreList.erase(shoreList.begin());
        int cur = first, n = 1, left = -1;
        Vector3 sum;
        bool closed = false, overlong = false;
        // Goes left until the links end or lead back to first. That test stands before the length
        // check, so a loop of exactly 999 triangles still closes, and sum then holds the outer
        // points of all n triangles.
        while (tri(cur).GetLeftShoreNeighbour(myTriangles, left)) {
            RemoveFrom(shoreList, left);
            sum += tri(cur).shoreVertex2;
            if (left == first) {
                closed = true;
                break;
            }
            if (n == kMaxChainLength) {
                engine::Log::Error("Error in shore genereation 1", &Owner());
                overlong = true;
                break;
            }
            cur = left;
            ++n;
        }
        // An overlong walk ends the tracing altogether: triangles still in the list keep their
        // first texture coordinates and are not tapered.
        if (overlong) break;

        // For an open line cur is the left end, and the walk right from it finds the end to start
        // from, because phase 2 moves by left links. Its dot of 0 keeps it from being blanked.
        // Reaching the limit here only cuts the walk short; the chain is still recorded.
        if (!closed) {
            int r = n, t = cur, right = -1;
            while (tri(t).GetRightShoreNeighbour(myTriangles, right)) {
                RemoveFrom(shoreList, right);
                t = right;
                if (r == kMaxChainLength) {
                    r = kMaxChainLength + 1;
                    engine::Log::Error("Error in shore genereation 2", &Owner());
                    break;
                }
                ++r;
            }
            engine::Log::Info("LINE", &Owner());
            chains.push_back({t, cur, 0.0f, r});
            continue;
        }

        // The seam: cur's two strip points go onto first's, so the quad joining the loop's ends collapses and the
        // texture does not run backwards across it. Only strip triangles that were made say where those are.
        const Triangle& last = tri(cur);
        if (last.lowerMade && last.upperMade) {
            // Places 1 and 2 of the lower triangle are cur's inner and outer points; places 1 and
            // 0 of the upper one are first's.
            strip[at(indices[at(last.lowerTri + 1)])] = strip[at(indices[at(last.upperTri + 1)])];
            strip[at(indices[at(last.lowerTri + 2)])] = strip[at(indices[at(last.upperTri)])];
        }
        const Vector3 centre = sum / static_cast<float>(n);
        // Above zero when the loop's centre lies seaward of its first triangle, so that the loop
        // encloses water; an island gives a value below zero. The count of -1 stored for a loop
        // makes f answer 0, so it is not tapered.
        const float dot =
            Vector3::Dot((centre - tri(first).shoreVertex1).Normalized(), tri(first).directionToSea.Normalized());
        chains.push_back({first, cur, dot, -1});
    }

    // Phase 2: texture coordinates along each chain, or a loop around water blanked.
    const auto pull = [&](const Triangle& t, float f) {
        // Takes back part of the offset that placed the outer point, all of it for f 0.5 and none
        // for f 0. With a count of 20, k 0 gives 0.5 and no width, k 5 gives 0.25 and half width,
        // and k 10 gives 0 and full width.
        strip[at(t.shoreVertexIdx2)] -= t.directionToSea * f * 2.0f * static_cast<float>(scaling);
    };
    for (const Chain& chain : chains) {
        if (chain.dot > 0.0f) {
            int t = chain.start, left = -1;
            while (t != chain.end && tri(t).GetLeftShoreNeighbour(myTriangles, left)) {
                const Triangle& walked = tri(t);
                for (const auto& [made, first] :
                     {std::pair{walked.upperMade, walked.upperTri}, std::pair{walked.lowerMade, walked.lowerTri}}) {
                    if (!made) continue;
                    // Three equal indices make a triangle without area. Erasing them instead would
                    // shift the places that other triangles keep in lowerTri and upperTri.
                    for (int i = first; i < first + 3; ++i)
                        indices[at(i)] = 0;
                }
                t = left;
            }
            continue;
        }
        const auto f = [&chain](int k) {
            return chain.count >= 1 ? std::fabs(static_cast<float>(k) / static_cast<float>(chain.count) - 0.5f) : 0.0f;
        };
        const Triangle& start = tri(chain.start);
        uvs[at(start.shoreVertexIdx1)] = {0.0f, 0.0f};
        uvs[at(start.shoreVertexIdx2)] = {0.0f, 1.0f};
        pull(start, f(0));
        int t = chain.start, k = 1, steps = 0, left = -1;
        while (t != chain.end && tri(t).GetLeftShoreNeighbour(myTriangles, left)) {
            const Triangle& from = tri(t);
            const Triangle& to = tri(left);
            // The texture advances by the mean distance of the inner and outer points over four
            // times scaling: with scaling 2, distances 1 and 3 give 2 / 8 = 0.25. Both points take
            // the same step, which keeps the texture straight across the strip.
            const float d = (Vector3::Distance(from.shoreVertex1, to.shoreVertex1) +
                             Vector3::Distance(from.shoreVertex2, to.shoreVertex2)) *
                            0.5f / (static_cast<float>(scaling) * 4.0f);
            uvs[at(to.shoreVertexIdx1)] = uvs[at(from.shoreVertexIdx1)] + Vector2(d, 0.0f);
            uvs[at(to.shoreVertexIdx2)] = uvs[at(from.shoreVertexIdx2)] + Vector2(d, 0.0f);
            pull(to, f(k));
            t = left;
            ++k;
            // An open line's start was found by right links, and the left links followed here need
            // not lead to the recorded end; the limit stops such a walk.
            if (++steps == kMaxMappingSteps) {
                engine::Log::Error("Error in shore genereation", &Owner());
                break;
            }
        }
    }
}
