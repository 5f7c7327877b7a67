// A click whose button-down and button-up arrive before one update (touchpads, remote desktops,
// xdotool) acts on every control exactly as the same click made slowly, one frame apart.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "ui/IUIButton.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUITextbox.h"
#include "ui/ToolkitFixture.h"

namespace {

// One frame's mouse messages, all at the control's point: d left down, u left up.
using Script = std::vector<std::string>;

struct Shape {
    const char* name;
    Script quick;  // the shape as the window system delivers it
    Script slow;   // the same presses, one change per frame
};

const Shape kShapes[] = {
    {"down and up in one frame", {"du", "", "", ""}, {"d", "u", "", ""}},
    {"down and up in two frames", {"d", "u", "", ""}, {"d", "u", "", ""}},
    {"down, up, down in one frame: a click, then a held press",
     {"dud", "", "", ""},
     {"d", "u", "d", ""}},
    {"two clicks in one frame", {"dudu", "", "", "", ""}, {"d", "u", "d", "u", ""}},
    {"up without down", {"u", "", "", ""}, {"", "", "", ""}},
};

// What a player could see of a control after a script: a text that differs when the outcome
// does.
using Outcome = std::function<std::string()>;

// A control under test: made fresh for each run at its point, with what to compare.
struct Control {
    const char* name;
    int x, y;
    // Makes the control, returns how to read its outcome and how to delete it.
    std::function<std::pair<Outcome, IUIElement*>()> make;
};

std::string Play(const Control& control, const Script& script) {
    InputManager::Get().ResetForTesting();
    InputManager::Get().EndFrame();
    auto [outcome, element] = control.make();
    frames::Move(control.x, control.y);
    frames::Run();
    std::string seen;
    for (const std::string& frame : script) {
        for (char m : frame) {
            if (m == 'd') {
                frames::Press(control.x, control.y);
            } else {
                frames::Release(control.x, control.y);
            }
        }
        frames::Run(0.05f);
        seen += outcome() + "; ";
    }
    UIRoot::Get().DeleteChild(element);
    capturedElement = nullptr;
    focusedTextbox = nullptr;
    return seen;
}

// The high-score panel's bar: a vertical track at (700, 100), 256 pixels long, its value the
// outcome.
std::pair<Outcome, IUIElement*> MakeScrollBar() {
    auto* bar = new IUIScrollBar(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
    bar->SetTextureRect(0, 80, 20, 20);
    bar->SetSize(20, 20);
    bar->Configure(u"Graphics/Scrollbar.png", IUIScrollBar::kVertical, Rect{0, 0, 20, 20},
                   Rect{700, 100, 20, 256});
    return std::make_pair(Outcome([bar] { return std::to_string(bar->value); }),
                          static_cast<IUIElement*>(bar));
}

class QuickClickTest : public ToolkitTest {};

TEST_F(QuickClickTest, EveryClickShapeActsOnEveryControlAsTheSlowClick) {
    const Control controls[] = {
        {"button", 130, 115,
         [] {
             auto* button = new IUIButton(u"Graphics/MenyKnapparEN.png", 20u, 100.0f, 100.0f);
             button->SetTextureRect(Rect{0, 0, 192, 64});
             button->pressedRect = Rect{192, 0, 192, 64};
             button->SetSize(64, 32);
             auto clicks = std::make_shared<int>(0);
             return std::make_pair(Outcome([button, clicks] {
                                       *clicks += button->clicked ? 1 : 0;
                                       return std::to_string(*clicks) +
                                              (button->pressed ? " down" : " up");
                                   }),
                                   static_cast<IUIElement*>(button));
         }},
        {"text box", 500, 610,
         [] {
             auto* box = new IUITextbox(u"Graphics/White.png", 404.5f, 600.0f);
             box->SetTextureRect(0, 0, 2, 2);
             box->SetSize(215, 22);
             box->SetText(u"", kFixtureFont);
             return std::make_pair(Outcome([box] { return box->IsFocused() ? "focus" : "none"; }),
                                   static_cast<IUIElement*>(box));
         }},
        {"scroll bar's down arrow", 710, 346, MakeScrollBar},
        {"scroll bar's track", 710, 300, MakeScrollBar},
    };
    for (const Control& control : controls) {
        // A slow click does something to each control, so equal outcomes mean something.
        EXPECT_NE(Play(control, kShapes[0].slow), Play(control, {"", "", "", ""})) << control.name;
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(control.name) + ", " + shape.name);
            const std::string slow = Play(control, shape.slow);
            EXPECT_EQ(Play(control, shape.quick), slow);
        }
    }
}

}  // namespace
