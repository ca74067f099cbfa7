/*
 * The areas demo scene is loaded and its tiled areas are checked at three levels: the cells and
 * their patterns, the quads of the built mesh, and the final picture. The constructor loads the
 * scene and looks up the objects the tests share. Pressing the scene's button starts a rebuild
 * that takes several frames, followed by a fade, so that test steps frames between its checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AreasDemo.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "tests/support/DemoScene.h"
#include "visuals/TiledAreaBase.h"

using namespace engine;

namespace {

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_areas.png";
using Type = TiledAreaBase::PatternType;

// The areas demo drawn by the software renderer at half the phone's size.
class AreasDemoTest : public testsupport::DemoScene {
protected:
    AreasDemoTest() {
        Load("areas", 6);
        ExpectNoErrors();
        demo = runtime.Find("Demo")->GetComponent<AreasDemo>();
        ell = runtime.Find("Areas/L")->GetComponent<TiledAreaBase>();
        square = runtime.Find("Areas/Square")->GetComponent<TiledAreaBase>();
    }
    static std::shared_ptr<Mesh> Shown(TiledAreaBase* area) { return area->Filter()->SharedMesh(); }
    // A quad is two triangles, hence six indices; an area without a mesh counts as 0.
    static size_t QuadCount(TiledAreaBase* area) { return Shown(area) ? Shown(area)->Triangles(0).size() / 6 : 0; }

    AreasDemo* demo = nullptr;
    TiledAreaBase* ell = nullptr;
    TiledAreaBase* square = nullptr;
};

TEST_F(AreasDemoTest, TheAreasTakeTheirCellsFromTheSceneOnceTheMapHasAnnouncedItsGrid) {
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(ell, nullptr);
    ASSERT_NE(square, nullptr);
    ASSERT_TRUE(ell->IsInitialized());
    EXPECT_EQ(ell->widthReal, 8);
    EXPECT_EQ(ell->depthReal, 10);
    EXPECT_EQ(ell->currentList.size(), 14u);
    EXPECT_EQ(ell->Get(1, 6)[0].Pattern, Type::InvCorner90) << "the L's inner angle";
    EXPECT_EQ(square->currentList.size(), 16u);
    // Corners, one quad a side and the four centres as one.
    EXPECT_EQ(QuadCount(square), 4u + 2 + 2 + 2 + 2 + 1) << "the sides are split into a quad a cell";
    EXPECT_EQ(ell->patterns.size(), 21u);
}

TEST_F(AreasDemoTest, TheButtonFadesEveryAreaToItsNextShape) {
    // Holding the old mesh keeps its address from being reused, so a different pointer later
    // really means a new mesh.
    const std::shared_ptr<Mesh> before = Shown(square);
    auto* button = runtime.Find("GUI/Next")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(demo->ShapeIndex(), 1);
    // Steps just far enough for the rebuild to finish while the old shape is still fading.
    Frames(square->RebuildStepCount());
    EXPECT_NE(Shown(square), before);
    EXPECT_EQ(square->currentList.size(), 18u);
    ASSERT_NE(square->tempObj.Get(), nullptr);
    EXPECT_TRUE(square->tempObj->ActiveSelf()) << "the old shape fades out";
    // By now the fade is over, so the helper object is off and the old mesh let go.
    Frames(30);
    EXPECT_FALSE(square->tempObj->ActiveSelf());
    EXPECT_EQ(square->prevMesh, nullptr);
    EXPECT_EQ(ell->Get(6, 6)[0].Pattern, Type::InvCorner0) << "the mirrored L's inner angle";
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AreasDemoTest, TheDemoMatchesTheCommittedPicture) {
    Frames(2);
    Image shot = Shoot();
    ASSERT_EQ(shot.Width(), kWidth);
    ExpectMatchesGolden(shot, kGolden, "golden_areas");
}

}  // namespace
