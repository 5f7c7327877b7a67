/*
 * Drives StateManager frame by frame with scripted screens and transitions that add a line to one
 * shared list when their hooks run or they are destroyed. Comparing that list with the expected
 * one checks both the order of calls and who deletes what. A screen asks for a switch by setting
 * its nextState and transition fields, usually during Update; the manager begins the transition in
 * that frame and ticks it in later ones until it ends. Tests clear the list again wherever only
 * the later events matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/State.h"
#include "app/StateManager.h"

namespace {

// Every call of a scripted screen or transition is recorded here, in order.
std::vector<std::string> events;

// A screen whose answers are set through its fields, mostly before the manager gets it. It is made
// with new, because the manager deletes the screens it is given.
struct ScriptedState : State {
    std::string name;
    bool initResult = true;
    int transitionInFramesLeft = 0;  // frames of in-animation before it reports done
    int transitionOutFramesLeft = 0;
    State* requestNext = nullptr;  // set nextState to this on the given update
    Transition* requestTransition = nullptr;
    // Counted from 0, so 0 asks during the first update; the default -1 never matches.
    int requestOnUpdate = -1;
    bool requestNull = false;
    int updates = 0;

    explicit ScriptedState(std::string n) : name(std::move(n)) {}
    // Logging the destruction shows a screen that is deleted too early, too late or not at all.
    ~ScriptedState() override { events.push_back(name + ".destroy"); }

    bool Init() override {
        events.push_back(name + ".init");
        // The inherited flag is set to the same value that is returned, so a scripted failure
        // looks the same both ways.
        initialised = initResult;
        return initResult;
    }
    void Update(float) override {
        events.push_back(name + ".update");
        // The old count is compared and then raised, so the request is made on one update only and
        // the fields are left alone afterwards.
        if (updates++ == requestOnUpdate) {
            nextState = requestNull ? nullptr : requestNext;
            transition = requestTransition;
            animationDone = false;
        }
    }
    bool TransitionIn(float) override {
        events.push_back(name + ".in");
        // A count of n gives n answers of false and then true: with 1, the first call returns
        // false and the second true.
        if (transitionInFramesLeft > 0) {
            --transitionInFramesLeft;
            return false;
        }
        return true;
    }
    bool TransitionOut(float) override {
        events.push_back(name + ".out");
        if (transitionOutFramesLeft > 0) {
            --transitionOutFramesLeft;
            return false;
        }
        return true;
    }
};

// A transition that lasts a set number of ticks and then hands over to chainTo, or to nothing when
// that is null.
struct ScriptedTransition : State::Transition {
    std::string name;
    int frames;
    bool beginResult = true;
    bool endResult = true;
    Transition* chainTo = nullptr;

    ScriptedTransition(std::string n, int f) : name(std::move(n)), frames(f) {}
    ~ScriptedTransition() override { events.push_back(name + ".delete"); }
    bool Begin() override {
        events.push_back(name + ".begin");
        return beginResult;
    }
    Transition* Update(float) override {
        events.push_back(name + ".tick");
        // Returning itself means still running. With frames = 3 the first two ticks return this
        // and the third returns chainTo; with 1 the very first tick ends it.
        if (--frames > 0) {
            return this;
        }
        return chainTo;
    }
    bool End() override {
        events.push_back(name + ".end");
        return endResult;
    }
};

using Events = std::vector<std::string>;

class StateManagerTest : public ::testing::Test {
protected:
    // The list outlives a test, so entries left by the one before would spoil the comparison.
    void SetUp() override { events.clear(); }
    // Runs frames until one returns false or the limit is reached; returns the frame results.
    std::vector<bool> Run(StateManager& manager, int frames) {
        std::vector<bool> results;
        for (int i = 0; i < frames; ++i) {
            results.push_back(manager.Update(0.016f));
            // The false is stored before the loop stops, so {true, false} means that the game
            // ended in the second frame.
            if (!results.back()) {
                break;
            }
        }
        return results;
    }
};

TEST_F(StateManagerTest, ScreenStillSlidingInIsNeverUpdated) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    // Far more than the five frames run, so the slide cannot finish. Init appears once, from
    // SetState, and no update follows.
    a->transitionInFramesLeft = 1000;
    manager.SetState(a);
    Run(manager, 5);
    EXPECT_EQ(events, (Events{"a.init", "a.in", "a.in", "a.in", "a.in", "a.in"}));
}

TEST_F(StateManagerTest, SwitchWithoutTransitionInitialisesTheNextScreenInTheSameFrame) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* b = new ScriptedState("b");
    a->requestNext = b;
    a->requestOnUpdate = 0;
    manager.SetState(a);
    // Drops a.init, which SetState has already logged.
    events.clear();
    EXPECT_TRUE(manager.Update(0.016f));
    // The old screen is gone before the new one's Init runs, and b gets no slide or update until a
    // later frame.
    EXPECT_EQ(events, (Events{"a.in", "a.update", "a.destroy", "b.init"}));
    EXPECT_EQ(manager.GetCurrent(), b);
}

TEST_F(StateManagerTest, IncomingScreenSlidesInOnlyAfterOutgoingFinishedAndBeforeItsInit) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* b = new ScriptedState("b");
    auto* t = new ScriptedTransition("t", 3);
    a->requestNext = b;
    a->requestTransition = t;
    a->requestOnUpdate = 0;
    // One false answer from a, in frame 2, holds b back until frame 3. The transition's third tick
    // falls in frame 4, where its end, its deletion and the destruction of a all come before
    // b.init.
    a->transitionOutFramesLeft = 1;
    manager.SetState(a);
    events.clear();
    EXPECT_EQ(Run(manager, 4), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(events,
              (Events{"a.in", "a.update", "t.begin",  // frame 1
                      "a.out", "t.tick",              // frame 2: a still leaving
                      "a.out", "b.in", "t.tick",      // frame 3: b starts sliding
                      "a.out", "b.in", "t.tick", "t.end", "t.delete", "a.destroy", "b.init"}));
}

// Closing the game in the middle of a switch: the screen being left, the running transition and
// the screen the switch leads to are all destroyed, and the manager is left empty.
TEST_F(StateManagerTest, ClearDuringASwitchDestroysBothScreensAndTheTransition) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* b = new ScriptedState("b");
    // Long enough to be still running after the three frames below.
    auto* t = new ScriptedTransition("t", 100);
    a->requestNext = b;
    a->requestTransition = t;
    a->requestOnUpdate = 0;
    manager.SetState(a);
    Run(manager, 3);
    ASSERT_EQ(manager.GetTransition(), t);
    events.clear();
    manager.Clear();
    // The screen being left goes last, after the transition and the screen it leads to.
    EXPECT_EQ(events, (Events{"t.delete", "b.destroy", "a.destroy"}));
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_EQ(manager.GetTransition(), nullptr);
    EXPECT_FALSE(manager.Update(0.016f));
}

TEST_F(StateManagerTest, TransitionWithoutChangeOfScreenKeepsTheScreenAndClearsItsField) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* t = new ScriptedTransition("t", 1);
    a->transition = t;  // already set when it becomes current
    manager.SetState(a);
    // SetState takes up the waiting transition at once, without needing a frame.
    EXPECT_EQ(manager.GetTransition(), t);
    events.clear();
    EXPECT_TRUE(manager.Update(0.016f));
    EXPECT_EQ(manager.GetCurrent(), a);
    // The transition is deleted by now, so a pointer left in the field would dangle.
    EXPECT_EQ(a->transition, nullptr);
    EXPECT_EQ(manager.GetTransition(), nullptr);
    EXPECT_TRUE(manager.Update(0.016f));
    // The same screen plays both parts, so a.out and a.in share one frame. Its update waits for
    // the frame after the transition has ended.
    EXPECT_EQ(events, (Events{"a.out", "a.in", "t.tick", "t.end", "t.delete", "a.in", "a.update"}));
}

TEST_F(StateManagerTest, SettingOnlyTheTransitionWhileStayingHasNoEffect) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* t = new ScriptedTransition("t", 1);
    // Update copies this into nextState, and null there would end the game, so staying has to be
    // asked for by naming the screen itself.
    a->requestNext = a;
    a->requestTransition = t;
    a->requestOnUpdate = 0;
    manager.SetState(a);
    events.clear();
    EXPECT_TRUE(manager.Update(0.016f));
    EXPECT_EQ(manager.GetTransition(), nullptr);
    EXPECT_EQ(events, (Events{"a.in", "a.update"}));
    // The manager never took this transition over, so the test deletes it. The field is emptied
    // first because clearing the manager destroys a transition still waiting in a screen, which
    // would delete it twice.
    a->transition = nullptr;
    delete t;
}

TEST_F(StateManagerTest, ChainedTransitionStartsInTheFrameTheFirstEnds) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* b = new ScriptedState("b");
    auto* second = new ScriptedTransition("second", 1);
    auto* first = new ScriptedTransition("first", 1);
    first->chainTo = second;
    a->requestNext = b;
    a->requestTransition = first;
    a->requestOnUpdate = 0;
    manager.SetState(a);
    // This frame updates a and begins the first transition; its only tick comes in the next frame.
    manager.Update(0.016f);
    events.clear();
    EXPECT_TRUE(manager.Update(0.016f));
    // The second transition begins only after the first is deleted, and gets its own first tick a
    // frame later.
    EXPECT_EQ(events,
              (Events{"a.out", "b.in", "first.tick", "first.end", "first.delete", "second.begin"}));
    EXPECT_EQ(manager.GetTransition(), second);
    EXPECT_TRUE(manager.Update(0.016f));
    EXPECT_EQ(manager.GetCurrent(), b);
}

TEST_F(StateManagerTest, NullNextStateEndsTheGame) {
    struct Case {
        const char* name;
        bool withTransition;
        std::vector<bool> frames;
    };
    // Both cases give the same results for different reasons. Without a transition the switch to
    // null is made in frame 1 and shows as false in frame 2; with one, frame 1 begins it and frame
    // 2 ends it and returns false at once.
    const Case cases[] = {
        {"without a transition: one frame later", false, {true, false}},
        {"after a transition: at once", true, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        StateManager manager;
        auto* a = new ScriptedState("a");
        a->requestNull = true;
        a->requestOnUpdate = 0;
        if (c.withTransition) {
            a->requestTransition = new ScriptedTransition("t", 1);
        }
        manager.SetState(a);
        EXPECT_EQ(Run(manager, 5), c.frames);
    }
}

TEST_F(StateManagerTest, FailuresEndTheGame) {
    struct Case {
        const char* name;
        bool initFails, beginFails, endFails;
    };
    const Case cases[] = {
        {"Init of the next screen", true, false, false},
        {"Begin of the transition", false, true, false},
        {"End of the transition", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateManager manager;
        auto* a = new ScriptedState("a");
        auto* b = new ScriptedState("b");
        b->initResult = !c.initFails;
        a->requestNext = b;
        a->requestOnUpdate = 0;
        if (c.beginFails || c.endFails) {
            auto* t = new ScriptedTransition("t", 1);
            t->beginResult = !c.beginFails;
            t->endResult = !c.endFails;
            a->requestTransition = t;
        }
        manager.SetState(a);
        std::vector<bool> results = Run(manager, 5);
        // Run stops at the first false, so only the last result can be false; five good frames
        // would leave true here.
        EXPECT_FALSE(results.back());
        // A failing End cannot show before frame 2, because the transition begins in frame 1 and
        // is ticked in the next one.
        EXPECT_LE(results.size(), 2u);
    }
}

TEST_F(StateManagerTest, SetStateWithFailingInitLeavesTheManagerEmpty) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    a->initResult = false;
    manager.SetState(a);
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_FALSE(manager.Update(0.016f));
    // The failed screen is destroyed inside SetState, so the pointer held here must not be used
    // afterwards.
    EXPECT_EQ(events, (Events{"a.init", "a.destroy"}));
}

// Replacing a screen with SetState ends the switch it asked for: the transition and the screen
// the switch led to are destroyed before the replaced screen, unless that very screen is the one
// shown now. The manager then runs the new screen alone.
TEST_F(StateManagerTest, SetStateDiscardsTheSwitchTheReplacedScreenAskedFor) {
    struct Case {
        const char* name;
        bool managerActed;  // a frame ran after the request, so the transition is running
        bool showAskedFor;  // SetState is given the screen the switch leads to
        Events events;
    };
    const Case cases[] = {
        {"running switch", true, false, {"t.delete", "b.destroy", "a.destroy", "c.init"}},
        {"request not acted on yet",
         false,
         false,
         {"t.delete", "b.destroy", "a.destroy", "c.init"}},
        {"the screen asked for", true, true, {"t.delete", "a.destroy", "b.init"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        StateManager manager;
        auto* a = new ScriptedState("a");
        auto* b = new ScriptedState("b");
        auto* t = new ScriptedTransition("t", 100);
        manager.SetState(a);
        if (c.managerActed) {
            a->requestNext = b;
            a->requestTransition = t;
            a->requestOnUpdate = 0;
            manager.Update(0.016f);
            ASSERT_EQ(manager.GetTransition(), t);
        } else {
            // Writing the fields directly leaves a request that no frame has seen, so t has not
            // begun when SetState is called.
            a->nextState = b;
            a->transition = t;
        }
        // In the last case b is both the pending screen and the new one, so it has to survive the
        // cleanup and be initialised.
        State* shown = c.showAskedFor ? static_cast<State*>(b) : new ScriptedState("c");
        events.clear();
        manager.SetState(shown);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(manager.GetCurrent(), shown);
        EXPECT_EQ(manager.GetTransition(), nullptr);

        events.clear();
        EXPECT_TRUE(manager.Update(0.016f));
        const std::string name = static_cast<ScriptedState*>(shown)->name;
        // One frame logs nothing but the new screen's own calls, so no part of the old switch is
        // still running.
        EXPECT_EQ(events, (Events{name + ".in", name + ".update"}));
    }
}

// Closing the game destroys every screen and transition the manager holds or a screen asked for
// and that never became current, each exactly once, the screen being left last.
TEST_F(StateManagerTest, ClearDestroysWhatEveryPendingRequestHolds) {
    struct Case {
        const char* name;
        bool chain;         // the switch's transition hands over to a second one
        bool incomingAsks;  // the screen being switched to asked for a transition itself
        bool switchTo;      // a asks for b (otherwise it asks for a transition but stays)
        Events events;
    };
    const Case cases[] = {
        {"chained transition running",
         true,
         false,
         true,
         {"second.delete", "b.destroy", "a.destroy"}},
        {"incoming screen's own transition",
         false,
         true,
         true,
         {"t.delete", "own.delete", "b.destroy", "a.destroy"}},
        {"transition asked for while staying", false, false, false, {"t.delete", "a.destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        StateManager manager;
        auto* a = new ScriptedState("a");
        auto* b = new ScriptedState("b");
        // The first of a chain needs just one tick, so that the second is running after two
        // frames; a lone transition must outlast them.
        auto* t = new ScriptedTransition(c.chain ? "first" : "t", c.chain ? 1 : 100);
        if (c.chain) {
            t->chainTo = new ScriptedTransition("second", 100);
        }
        if (c.incomingAsks) {
            // This one never begins, as b does not become current, so Clear has to find it through
            // b and delete it before b.
            b->transition = new ScriptedTransition("own", 1);
        }
        a->requestNext = c.switchTo ? static_cast<State*>(b) : a;
        a->requestTransition = t;
        a->requestOnUpdate = 0;
        manager.SetState(a);
        // Frame 1 makes the request and frame 2 ticks the transition. In the chained case frame 2
        // also deletes "first", which is why only "second" remains for Clear.
        Run(manager, 2);
        // When a stays, b never reaches the manager and still belongs to the test. Deleting it
        // before the list is cleared keeps b.destroy out of the comparison.
        if (!c.switchTo) {
            delete b;
        }
        events.clear();
        manager.Clear();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(manager.GetCurrent(), nullptr);
        EXPECT_EQ(manager.GetTransition(), nullptr);
    }
}

TEST_F(StateManagerTest, TransitionChainedByAFailingEndIsDeletedWithoutBeginning) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    auto* b = new ScriptedState("b");
    auto* first = new ScriptedTransition("first", 1);
    first->chainTo = new ScriptedTransition("second", 1);
    first->endResult = false;
    a->requestNext = b;
    a->requestTransition = first;
    a->requestOnUpdate = 0;
    manager.SetState(a);
    manager.Update(0.016f);
    events.clear();
    EXPECT_FALSE(manager.Update(0.016f));
    // The tick has already handed over "second" when End fails, so it must be deleted although it
    // never began. Neither b.init nor a deletion of "first" happens within this frame.
    EXPECT_EQ(events, (Events{"a.out", "b.in", "first.tick", "first.end", "second.delete"}));
}

TEST_F(StateManagerTest, SetStateWithFailingInitDestroysTheTransitionTheScreenAskedFor) {
    StateManager manager;
    auto* a = new ScriptedState("a");
    a->initResult = false;
    a->transition = new ScriptedTransition("t", 1);
    manager.SetState(a);
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    // The transition goes before the screen whose field holds it, and there is no t.begin because
    // Init failed first.
    EXPECT_EQ(events, (Events{"a.init", "t.delete", "a.destroy"}));
}

TEST(SlideTowardsTest, StepIsCappedAtFiftyMillisecondsAndSnapsWithinOnePixel) {
    float slow = 0.0f;
    float fast = 0.0f;
    // A frame of 0.2 seconds moves no further than one of 0.05, 20 of the 100 pixels, so a long
    // pause cannot make a screen jump.
    State::SlideTowards(slow, 100.0f, 0.05f);
    State::SlideTowards(fast, 100.0f, 0.2f);
    EXPECT_FLOAT_EQ(slow, 20.0f);
    EXPECT_FLOAT_EQ(fast, 20.0f);

    // With no time passing only the snap can act: 98.9 is 1.1 pixels away and is not done, while
    // 99.5 is half a pixel away and lands on exactly 100.
    float near = 98.9f;
    EXPECT_FALSE(State::SlideTowards(near, 100.0f, 0.0f));
    float close = 99.5f;
    EXPECT_TRUE(State::SlideTowards(close, 100.0f, 0.0f));
    EXPECT_EQ(close, 100.0f);
}

}  // namespace
