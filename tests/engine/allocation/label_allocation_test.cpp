// Readouts change their labels' text many times a second: once a label has laid out a text, laying out
// the same one again, or any other no longer than it, must not touch the heap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/allocation_counter.h"

namespace Ombrel::Engine {
namespace {

using Testing::AllocationsSoFar;

class LabelAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& object = world.CreateObject("Text");
        object.AddComponent<RectTransform>().SetLayout(
            {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {420, 300}});
        label = &object.AddComponent<Label>();
        label->FontSize = 40;
    }

    // Allocations made while the label's mesh is built again for `text`.
    std::int64_t Rebuild(const std::string& text) {
        label->Text = text;
        label->SetVerticesDirty();
        const std::int64_t before = AllocationsSoFar();
        label->Mesh(context);
        return AllocationsSoFar() - before;
    }

    std::unique_ptr<FontLibrary> fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
    GlyphAtlas atlas{*fonts};
    UiBuildContext context{2, &atlas, nullptr};
    World world;
    Label* label = nullptr;
};

TEST_F(LabelAllocationTest, TheCounterSeesEveryAllocation) {
    const std::int64_t before = AllocationsSoFar();
    const auto made = std::make_unique<int>(7);
    EXPECT_EQ(AllocationsSoFar() - before, 1) << *made;
}

TEST_F(LabelAllocationTest, AWarmLabelLaysOutTheSameOrAShorterTextWithoutAllocating) {
    // The first text is the longest: markup and a wrap over more than one line.
    const std::string warm =
        "WAVE 12  \xC2\xB7  1234 / 5000 <b>BLOCK</b> <color=#E04A5A>\xC3\x97"
        "3</color> and a tail that wraps";
    ASSERT_GT(Rebuild(warm), 0) << "the first layout grows the label's buffers";
    ASSERT_GT(label->Layout().Lines.size(), 1u);
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"the same text", warm},
        {"a timer's digits", "4.07"},
        {"the next digits", "4.06"},
        {"other markup", "<size=60%>+3</size> <b>points</b>"},
        {"one line for three", "DAMAGE 120"},
        {"nothing", ""},
        {"a break", "1\n2\n3"},
        {"the first again", warm},
    };
    // Faces and glyphs new to the atlas are its own first use, not the label's.
    for (const auto& c : cases)
        BuildGlyphQuads(LayOutText(c.Text, TextSettings{40}, {0, 0, 420, 300}, 2, *fonts), atlas);
    for (const auto& c : cases) EXPECT_EQ(Rebuild(c.Text), 0) << c.Name;
}

}  // namespace
}  // namespace Ombrel::Engine
