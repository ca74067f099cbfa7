// What the interface toolkit costs a frame: the layout of a long scroll list and its relayout after one row
// changed, a raycast over a thousand elements, and the draw list of a HUD whose elements did not change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Each case steps its runtime once by this much before timing, so first-frame work stays out of
// the measured loops.
constexpr float kDelta = 1.0f / 60.0f;

// Returns the rect rather than the object; callers reach the object again through Owner() to add
// components or parent further elements.
RectTransform* Element(const std::string& name, Object* parent) {
    return Object::Create(name, parent)->AddComponent<RectTransform>();
}

// The runtime is not read; asking for it obliges a case to have one alive before any object is
// created. The screen size is fixed here because the raycast grid is laid out against 720 units of
// width.
Canvas* MakeCanvas(Runtime&) {
    Screen::SetSize(720, 1280);
    Object* o = Object::Create("Canvas");
    Canvas* canvas = o->AddComponent<Canvas>();
    o->AddComponent<GraphicRaycaster>();
    return canvas;
}

// A list of `rows` rows, each a row group with an icon and two labels, in a column with a fitter.
struct ScrollList {
    RectTransform* content = nullptr;
    // The label of row i sits at index i, which lets a case change one row without searching the
    // tree.
    std::vector<Text*> names;
};

ScrollList MakeList(Canvas& canvas, int rows) {
    ScrollList list;
    list.content = Element("Content", &canvas.Owner());
    // Anchors spanning 0 to 1 in x with a zero size delta give the content its parent's width.
    // Anchors and pivot share y = 1, so that edge stays put when the fitter changes the height.
    list.content->SetAnchors({0, 1}, {1, 1});
    list.content->SetPivot({0.5f, 1});
    list.content->SetSizeDelta({0, 0});
    auto* column = list.content->Owner().AddComponent<VerticalLayoutGroup>();
    // Rows are stretched across the column but not along it, so spare height never inflates them
    // beyond their preferred 48.
    column->SetChildForceExpand(true, false);
    column->SetSpacing(4);
    list.content->Owner().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = Element("Row", &list.content->Owner());
        row->Owner().AddComponent<HorizontalLayoutGroup>()->SetSpacing(8);
        row->Owner().AddComponent<LayoutElement>()->SetPreferredHeight(48);
        Element("Icon", &row->Owner())->Owner().AddComponent<UIImage>();
        auto* name = Element("Name", &row->Owner())->Owner().AddComponent<Text>();
        name->SetText("Row " + std::to_string(i));
        list.names.push_back(name);
        Element("Count", &row->Owner())->Owner().AddComponent<Text>()->SetText(std::to_string(i * 7));
    }
    return list;
}

void FullLayout(benchmark::State& state) {
    Runtime runtime;
    Canvas* canvas = MakeCanvas(runtime);
    ScrollList list = MakeList(*canvas, 500);
    runtime.Step(kDelta);  // warm: the labels know their sizes
    std::vector<RectTransform*> all;
    list.content->Owner().GetComponentsInChildren(all);
    for (auto _ : state) {
        // Everything marked, as in the first layout of the list.
        state.PauseTiming();
        // The marks are set afresh each iteration with the clock stopped, leaving the rebuild as
        // the only work timed.
        for (RectTransform* r : all)
            r->SetLayoutDirtyFlags(true, true);
        state.ResumeTiming();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*list.content);
    }
    // A lower bound that guards against timing a rebuild that did nothing: 500 rows of 48 make
    // 24,000, and the 499 gaps of 4 would bring the list to 25,996.
    if (list.content->Size().y < 500 * 48) state.SkipWithError("the list was not laid out");
}

void RelayoutOneRow(benchmark::State& state) {
    Runtime runtime;
    Canvas* canvas = MakeCanvas(runtime);
    ScrollList list = MakeList(*canvas, 500);
    runtime.Step(kDelta);
    int n = 0;
    for (auto _ : state) {
        // The text has to differ from the last one each time, or there would be no change to lay
        // out. The row starts as "Row 250", so n = 0 picks the long text and n = 1 the short one
        // again.
        list.names[250]->SetText(n++ % 2 ? "Row 250" : "Row two hundred and fifty");
        // Marking is part of the timed work here, unlike in the full layout.
        LayoutRebuilder::MarkLayoutForRebuild(*list.names[250]->Rect());
        LayoutRebuilder::ForceRebuildLayoutImmediate(*list.content);
    }
}

void RaycastThousand(benchmark::State& state) {
    Runtime runtime;
    Canvas* canvas = MakeCanvas(runtime);
    EventSystem* events = Object::Create("EventSystem")->AddComponent<EventSystem>();
    // A grid of 40 x 25 images over the whole screen, each an element of its own.
    for (int i = 0; i < 1000; ++i) {
        RectTransform* r = Element("Cell", &canvas->Owner());
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        // Cells of 18 by 51 touch without overlapping and cover 720 by 1,275. Cell 500 is column
        // 20, row 12, with its corner at (360, 612).
        r->SetAnchoredPosition({static_cast<float>(i % 40) * 18.0f, static_cast<float>(i / 40) * 51.0f});
        r->SetSizeDelta({18, 51});
        r->Owner().AddComponent<UIImage>();
    }
    runtime.Step(kDelta);
    PointerEventData data;
    // One unit inside the left edge of cell 500, which spans 360 to 378 and 612 to 663, so exactly
    // one image is hit.
    data.position = {361, 641};
    std::vector<RaycastResult> results;
    for (auto _ : state) {
        events->RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    // Looks at the last iteration's results, so a count of one also requires that hits do not pile
    // up across calls.
    if (results.size() != 1) state.SkipWithError("the raycast did not find the one cell");
}

void HudDrawList(benchmark::State& state) {
    Runtime runtime;
    Canvas* canvas = MakeCanvas(runtime);
    // 300 elements: panels with an icon and a label each, as a HUD has.
    for (int i = 0; i < 100; ++i) {
        RectTransform* panel = Element("Panel", &canvas->Owner());
        panel->SetSizeDelta({60, 40});
        // Ten panels to a row, with gaps of 4 both ways. Panel 37 is column 7, row 3, and lands at
        // (148, 132).
        panel->SetAnchoredPosition({static_cast<float>(i % 10) * 64.0f - 300, static_cast<float>(i / 10) * 44.0f});
        panel->Owner().AddComponent<UIImage>();
        Element("Icon", &panel->Owner())->Owner().AddComponent<UIImage>();
        Element("Label", &panel->Owner())->Owner().AddComponent<Text>()->SetText(std::to_string(i));
    }
    runtime.Step(kDelta);
    DrawList list;
    // An untimed first draw, so the loop measures only repeats over unchanged elements.
    CanvasDrawer::DrawOverlays(list);
    for (auto _ : state) {
        list.Clear();
        CanvasDrawer::DrawOverlays(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    // 100 panels with three drawn elements each: the panel's own image, the icon and the label.
    if (CanvasDrawer::LastDrawn().size() != 300) state.SkipWithError("not every element drew");
}

// The initialiser runs during static initialisation, which puts the cases on the library's list
// before main starts.
const bool registered = [] {
    benchmark::RegisterBenchmark("layout of a 500-row scroll list|ours", FullLayout)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("relayout of the list after one row changed|ours", RelayoutOneRow)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raycast over 1,000 interface elements|ours", RaycastThousand)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("draw list of a 300-element HUD, unchanged|ours", HudDrawList)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
