// The UI tree: update order, relative positions, capture release, deletion, and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"
#include "ui/Cursor.h"
#include "ui/IUIImage.h"
#include "ui/UIRoot.h"

namespace {

// Must name the same picture that SetUpTestSuite writes.
constexpr char16_t kTexture[] = u"Graphics/UIBaseRed.png";

// An element without a sprite that notes its updates and its destruction.
class Probe : public IUIElement {
public:
    // The journal is held by reference and is written to by the destructor too, so it must outlive
    // the probe.
    Probe(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    // This body runs before the base class destructor, which deletes the children. A parent's
    // entry therefore stands before those of its children.
    ~Probe() override { journal.push_back("~" + name); }
    bool Update(float dt) override {
        // The base update runs the children's updates, so it has to come before the note for the
        // journal to show children first.
        IUIElement::Update(dt);
        journal.push_back(name);
        return true;
    }

private:
    std::string name;
    std::vector<std::string>& journal;
};

// Stands in for a scroll bar holding the pointer capture.
class CaptureProbe : public IUIElement {
public:
    // Setting the kind is enough to be treated as a scroll bar or a button, since UpdateUI decides
    // by that code whether a capture is released.
    explicit CaptureProbe(std::int32_t kindCode) { kind = kindCode; }
    void EndCapture() override { ++endCaptureCalls; }
    int endCaptureCalls = 0;
};

class UIBaseTest : public GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ASSERT_TRUE(WriteTextureFile("Graphics/UIBaseRed.png", 8, 8, SolidImage(8, 8, 255, 0, 0)));
    }
    void SetUp() override {
        GLTest::SetUp();
        InputManager::Get().ResetForTesting();
        // At scale 1 window pixels and virtual pixels are the same, so positions can be compared
        // with mouse messages directly.
        InputManager::Get().SetDisplayScale(1.0f);
        // The root is shared with other suites and may already hold children, so the tests count
        // relative to this number.
        baseline = UIRoot::Get().GetChildren().size();
    }
    void TearDown() override {
        // Only reports leftovers and doesn't delete them; each test has to remove its own elements
        // through UIRoot.
        EXPECT_EQ(UIRoot::Get().GetChildren().size(), baseline) << "test left elements behind";
    }

    // Makes a red 10 x 10 image whose top-left corner is at (x, y). It attaches itself to the
    // root, and the caller must delete it there.
    static IUIImage* Image(float x, float y) {
        auto* image = new IUIImage(kTexture, 20, x, y);
        image->SetSize(10, 10);
        image->SetTextureRect(0, 0, 8, 8);
        return image;
    }

    std::size_t baseline = 0;
};

TEST_F(UIBaseTest, ChildrenUpdateBeforeParentsInAttachOrder) {
    std::vector<std::string> journal;
    auto* a = new Probe("a", journal);
    auto* b = new Probe("b", journal);
    auto* a1 = new Probe("a1", journal);
    auto* a2 = new Probe("a2", journal);
    auto* a1x = new Probe("a1x", journal);
    a1->SetParent(a);
    a2->SetParent(a);
    a1x->SetParent(a1);
    EXPECT_EQ(a1x->GetParent(), a1);
    // Five probes attached themselves to the root when they were built. SetParent moved three of
    // them below others, which leaves a and b.
    EXPECT_EQ(UIRoot::Get().GetChildren().size(), baseline + 2);

    UpdateUI(0.1f);
    // The walk goes down a to a1 and a1x, notes a1x and a1 on the way back, then a2, a itself, and
    // last b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1x", "a1", "a2", "a", "b"}));

    journal.clear();
    EXPECT_TRUE(UIRoot::Get().DeleteChild(a));
    EXPECT_TRUE(UIRoot::Get().DeleteChild(b));
    // Children go last first, each after its own children.
    EXPECT_EQ(journal, (std::vector<std::string>{"~a", "~a2", "~a1", "~a1x", "~b"}));
}

TEST_F(UIBaseTest, DeleteChildFindsNestedElementsAndKeepsSiblingOrder) {
    std::vector<std::string> journal;
    auto* parent = new Probe("parent", journal);
    auto* first = new Probe("first", journal);
    auto* middle = new Probe("middle", journal);
    auto* last = new Probe("last", journal);
    auto* grandchild = new Probe("grandchild", journal);
    for (Probe* p : {first, middle, last}) {
        p->SetParent(parent);
    }
    grandchild->SetParent(middle);

    // middle is not a direct child of the root, so the search has to go down the tree. Its
    // grandchild goes with it, while first and last keep their order.
    EXPECT_TRUE(UIRoot::Get().DeleteChild(middle));
    EXPECT_EQ(journal, (std::vector<std::string>{"~middle", "~grandchild"}));
    EXPECT_EQ(parent->GetChildren(), (std::vector<IUIElement*>{first, last}));

    // Not in the tree (any more): reported, nothing changes.
    Probe outsider("outsider", journal);
    // The probe is a local object that attached itself on construction. It must be detached before
    // the scope ends, or the root would keep a pointer to a dead object.
    UIRoot::Get().DetachChild(&outsider);
    EXPECT_FALSE(UIRoot::Get().DeleteChild(&outsider));
    // middle has been deleted, so the search may compare this pointer but must not read through
    // it.
    EXPECT_FALSE(UIRoot::Get().DeleteChild(middle));
    EXPECT_FALSE(UIRoot::Get().DetachChild(&outsider));

    journal.clear();
    EXPECT_TRUE(UIRoot::Get().DeleteChild(parent));
    EXPECT_EQ(journal, (std::vector<std::string>{"~parent", "~last", "~first"}));
}

TEST_F(UIBaseTest, ChildrenFollowTheirParentWithinTheSameUpdate) {
    IUIImage* parent = Image(100, 50);
    IUIImage* child = Image(10, 20);
    child->SetParent(parent);
    // With a parent set, the position counts from the parent: (100, 50) + (10, 20) gives (110,
    // 70).
    child->SetPosition(10, 20);
    EXPECT_FLOAT_EQ(child->GetPosition().x, 110);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 70);
    EXPECT_FLOAT_EQ(child->GetLocalPosition().x, 10);

    parent->Move(Vector2{5, 5});
    parent->SetOffset(Vector2{100, 0});
    // A time step of zero is enough, because following the parent doesn't depend on elapsed time.
    UpdateUI(0.0f);
    // x is 100 + 5 from the move + 100 from the offset + 10 local = 215; y is 50 + 5 + 0 + 20 =
    // 75.
    EXPECT_FLOAT_EQ(child->GetPosition().x, 215);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 75);
    // The child's sprite (10x10, top-left anchored) was re-placed from the new absolute position.
    const Vector2 centre = child->GetSprite()->GetPosition();
    EXPECT_NEAR(centre.x, 220, 1e-3);
    EXPECT_NEAR(centre.y, 80, 1e-3);
    GraphicsEngine::Get().Render();
    // The child covers 215 to 225 across and 75 to 85 down, while the parent ends at y 65, so this
    // red comes from the child.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(218, 78), 255, 0, 0));
    // Without the parent's offset the child would start at x 115 and cover this pixel; it must
    // show the white background.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(118, 78), 255, 255, 255));

    EXPECT_TRUE(UIRoot::Get().DeleteChild(parent));
}

TEST_F(UIBaseTest, ShowAndHideReachEveryDescendant) {
    IUIImage* parent = Image(0, 0);
    IUIImage* child = Image(0, 0);
    IUIImage* grandchild = Image(0, 0);
    child->SetParent(parent);
    grandchild->SetParent(child);

    parent->Hide();
    EXPECT_FALSE(grandchild->IsVisible());
    // Showing passes down to the grandchild but not up to the parent.
    child->Show();
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_TRUE(grandchild->IsVisible());
    grandchild->Hide();

    // The parent's own sprite is already visible; its hidden descendants are still shown.
    parent->Show();
    // Hides the child below a parent that stays visible. If Show returned early for an element
    // already visible, the child and grandchild would stay hidden.
    child->Hide();
    parent->Show();
    EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(grandchild->IsVisible());

    EXPECT_TRUE(UIRoot::Get().DeleteChild(parent));
}

TEST_F(UIBaseTest, ScrollBarCaptureEndsOnceNoPressIsLeft) {
    InputManager& input = InputManager::Get();
    auto* bar = new CaptureProbe(kKindScrollBar);
    auto* button = new CaptureProbe(kKindButton);

    // The press has to be down before the first update, since a scroll bar's capture is dropped as
    // soon as no touch is listed.
    input.HandleMessage(kMsgLeftButtonDown, 0, PackMousePosition(10, 10));
    capturedElement = bar;
    input.BeginUpdate();
    UpdateUI(0.016f);
    EXPECT_EQ(capturedElement, bar);

    // Released this frame: the touch is still listed until EndFrame.
    input.HandleMessage(kMsgLeftButtonUp, 0, PackMousePosition(10, 10));
    input.BeginUpdate();
    UpdateUI(0.016f);
    EXPECT_EQ(capturedElement, bar);
    EXPECT_EQ(bar->endCaptureCalls, 0);

    // Removes the released touch from the list, so the next update is the first to find no press
    // and calls EndCapture once.
    input.EndFrame();
    input.BeginUpdate();
    UpdateUI(0.016f);
    EXPECT_EQ(capturedElement, nullptr);
    EXPECT_EQ(bar->endCaptureCalls, 1);

    // Only a scroll bar's capture is released here.
    capturedElement = button;
    // There is still no press here, the condition that ended the scroll bar's capture, so the kind
    // alone makes the difference.
    input.BeginUpdate();
    UpdateUI(0.016f);
    EXPECT_EQ(capturedElement, button);
    EXPECT_EQ(button->endCaptureCalls, 0);
    // Cleared by hand, since the button is about to be deleted and the global would go on pointing
    // at it.
    capturedElement = nullptr;

    EXPECT_TRUE(UIRoot::Get().DeleteChild(bar));
    EXPECT_TRUE(UIRoot::Get().DeleteChild(button));
}

TEST_F(UIBaseTest, CursorFollowsTheMouseInVirtualPixels) {
    auto* cursor = new Cursor(kTexture, 70, 0, 0);
    cursor->SetTextureRect(0, 0, 8, 8);
    cursor->SetSize(8, 8);
    EXPECT_EQ(cursor->GetKind(), kKindImage);
    EXPECT_FLOAT_EQ(cursor->GetTextureRect().width, 8);

    InputManager& input = InputManager::Get();
    input.HandleMessage(kMsgMouseMove, 0, PackMousePosition(300, 200));
    UpdateUI(0.016f);
    EXPECT_FLOAT_EQ(cursor->GetPosition().x, 300);
    EXPECT_FLOAT_EQ(cursor->GetPosition().y, 200);
    GraphicsEngine::Get().Render();
    // The sprite's top-left corner sits on the mouse, so it covers 300 to 308 and 200 to 208. A
    // cursor centred on the mouse would also colour (298, 198), which must stay white.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(301, 201), 255, 0, 0));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(298, 198), 255, 255, 255));

    // A 512-pixel-wide window: window pixel 100 is virtual pixel 200.
    input.SetDisplayScale(0.5f);
    // Positions are divided by the scale: 100 / 0.5 = 200 and 50 / 0.5 = 100.
    input.HandleMessage(kMsgMouseMove, 0, PackMousePosition(100, 50));
    UpdateUI(0.016f);
    EXPECT_FLOAT_EQ(cursor->GetPosition().x, 200);
    EXPECT_FLOAT_EQ(cursor->GetPosition().y, 100);
    // The input manager is shared, so the scale is put back for whatever runs next.
    input.SetDisplayScale(1.0f);

    EXPECT_TRUE(UIRoot::Get().DeleteChild(cursor));
}

}  // namespace
