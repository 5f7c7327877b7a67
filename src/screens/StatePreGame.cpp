/*
 * Builds the shop between rounds and starts the generation of the coming level, which runs while
 * the player chooses. The arrays share one index per weapon, and the session holds what is owned,
 * current and affordable, from which ApplyLook works out each button afresh. Both animations read
 * the position of one leading element per group and let the Place methods set the rest from it. A
 * click on a bottom button sets transition and nextState and clears animationDone, which lets
 * TransitionOut run.
 */
#include "screens/StatePreGame.h"

#include <algorithm>
#include <string>

#include "app/InputManager.h"
#include "app/Random.h"
#include "app/WideString.h"
#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "screens/ScreenConstants.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenParts.h"
#include "screens/StateMenu.h"
#include "screens/StatePlay.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUINumbers.h"
#include "ui/IUIText.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Level.h"
#include "world/ScrollTransition.h"
#include "world/SilhouetteManager.h"

namespace {

constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
// Below the view: the bottom buttons start here, and TransitionOut waits until they are back.
constexpr float kBottomStartY = 798.0f;
constexpr float kBottomTargetY = 648.0f;
constexpr float kScoreStartY = -80.0f;
constexpr int kFlockSize = 250;

// The buttons stand in two columns of five rows, and the picture sheet has one row per weapon.
static_assert(kWeaponCount == 10, "the shop's grid and its weapon pictures hold ten weapons");

// Indexes run across before down: i = 5 gives column 1 and row 2, which TargetX and RowY turn into
// the place (520, 288).
int Column(int i) {
    return i % 2;
}
int Row(int i) {
    return i / 2;
}
float RowY(int i) {
    return 128.0f + 80.0f * static_cast<float>(Row(i));
}
float TargetX(int i) {
    return 289.0f + 231.0f * static_cast<float>(Column(i));
}

std::u16string Decimal(std::int32_t value) {
    return Widen(std::to_string(value));
}

}  // namespace

StatePreGame::~StatePreGame() {
    for (int i = 0; i < kWeaponCount; ++i) {
        DeleteElement(buttons[i]);
        DeleteElement(priceLabels[i]);
        DeleteElement(nameLabels[i]);
        // Name tags and icons are plain drawables outside the UI tree, so they are deleted
        // directly, unlike the elements above.
        delete nameTags[i];
        delete icons[i];
    }
    DeleteElement(playButton);
    DeleteElement(backButton);
    DeleteElement(roundText);
    DeleteElement(lastRoundText);
    DeleteElement(scoreDisplay);
}

bool StatePreGame::Init() {
    // Every round draws from all perches again: the last round's and the menu's spots are freed.
    // The worker's sequence starts from one number of the game's own sequence, so each round
    // gets spots of its own and a game stays a function of the game's seed.
    Level& level = Level::Get();
    // Has to come before StartGeneration, whose worker draws from these positions on another
    // thread.
    level.ResetPositions();
    level.StartGeneration(kFlockSize, static_cast<unsigned int>(Rand()));

    GameSession& session = GameSession::Get();
    for (int i = 0; i < kWeaponCount; ++i) {
        // Starts at -400 or -250; at a width of 215 even the right column ends at -35, outside the
        // view. The y below holds only until PlaceWeapon first puts the row at RowY.
        const float x = 150.0f * static_cast<float>(Column(i)) - 400.0f;
        const float y = 80.0f * static_cast<float>(Row(i)) + 64.0f;
        buttons[i] = new IUIButton(u"Graphics/VapenBakgrund.png", 20, x, y);
        const WeaponEntry* entry = GetWeaponEntry(WeaponAt(i));
        nameLabels[i] = new IUIText(kUiFont, entry->name, 23, Vector2{x, y}, kBlack, true);
        nameTags[i] = new DrawableObject(u"Graphics/NameBG.png", 22, x, y);
        nameTags[i]->SetTextureRect(0.0f, 0.0f, 176.0f, 22.0f);
        nameTags[i]->SetSize(176.0f, 22.0f);
        nameTags[i]->SetCentered(true);

        const bool forSale = !session.IsOwned(WeaponAt(i));
        priceLabels[i] =
            new IUIText(kUiFont, forSale ? Decimal(entry->price) : u"", 22, Vector2{x, y});
        priceLabels[i]->SetTextColor(kBlack);
        // Needs buttons[i] to exist, and touches no other button, as the later ones are not built
        // yet.
        ApplyLook(i, false);
        buttons[i]->SetSize(215.0f, 64.0f);

        // Layers rise from the button at 20 over this picture at 21 to the name tag at 22 and its
        // text at 23.
        icons[i] = new DrawableObject(u"Graphics/Vapen.png", buttons[i]->GetLayer() + 1, x, y);
        // Each weapon's picture is a row 64 high, so index 3 starts at 192.
        icons[i]->SetTextureRect(0.0f, 64.0f * static_cast<float>(i), 215.0f, 64.0f);
        icons[i]->SetSize(215.0f, 64.0f);
    }

    playButton = MakeMenuButton(768.0f, kBottomStartY, 3);
    backButton = MakeMenuButton(32.0f, kBottomStartY, 2);

    scoreDisplay = new IUINumbers(u"Graphics/Numbers36.png", 458.0f, kScoreStartY, 24.0f, 38.0f);
    scoreDisplay->value = session.score;
    scoreDisplay->SetColor(kBlack);
    scoreDisplay->hideLeadingZeros = false;

    // The session counts from 0, so the first shop reads "Round 1 / 20". The 20 has to agree with
    // kLastRound + 1 in the round screen.
    roundText = new IUIText(kUiFont, u"Round " + Decimal(session.round + 1) + u" / " + Decimal(20),
                            20, Vector2{512.0f, -32.0f});
    roundText->SetTextColor(kBlack);
    roundText->SetCentered(true);
    // Before the first round there is no earlier score to show, so the line holds a single space.
    const std::u16string lastRound =
        session.round != 0 ? u"Last round: +" + Decimal(session.roundScore) : u" ";
    lastRoundText = new IUIText(kUiFont, lastRound, 20, Vector2{512.0f, -32.0f});
    lastRoundText->SetTextColor(kBlack);
    lastRoundText->SetCentered(true);

    ScreenHost::Get().ShowCursor();

    initialised = !GraphicsEngine::Get().textureLoadFailed;
    return initialised;
}

void StatePreGame::ApplyLook(int i, bool refresh) {
    GameSession& session = GameSession::Get();
    const WeaponId id = WeaponAt(i);
    Rect rect{0.0f, 0.0f, 215.0f, 64.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool disabled = false;
    // The order of the cases matters: the current weapon comes before the owned ones, and owned
    // ones come before the price test, so an owned weapon stays clickable however low the score
    // is.
    if (session.currentWeapon != nullptr && session.currentWeapon->GetWeaponIndex() == id) {
        rect.y = 128.0f;
    } else if (session.IsOwned(id)) {
        // Owned weapons share the picture of those for sale and differ only by this tint.
        color = Color{1.0f, 0.7f, 0.7f, 1.0f};
    } else if (GetWeaponEntry(id)->price > session.score) {
        rect.y = 64.0f;
        disabled = true;
    }
    IUIButton* button = buttons[i];
    button->SetTextureRect(rect);
    // Pressed and hover states get the same rectangle, so the mouse does not change a look that
    // stands for the weapon's state.
    button->pressedRect = rect;
    button->hoverRect = rect;
    button->SetColor(color);
    // While building, the flag is only set; a refresh also clears it.
    if (refresh || disabled) {
        button->disabled = disabled;
    }
}

void StatePreGame::Update(float /*dt*/) {
    InputManager::Get().EndFrame();
    GameSession& session = GameSession::Get();
    scoreDisplay->value = session.score;

    for (int i = 0; i < kWeaponCount; ++i) {
        if (!buttons[i]->clicked) {
            continue;
        }
        // Each click makes a new weapon object, also for one that is owned or current, and hands
        // it to the session.
        session.SelectWeapon(CreateWeapon(WeaponAt(i)));
        // One click can change the current weapon, the owned ones and what the score still
        // affords, so every button is worked out again.
        for (int j = 0; j < kWeaponCount; ++j) {
            ApplyLook(j, true);
        }
        priceLabels[i]->SetText(u"");
    }

    // Comes after the weapon clicks, because StatePlay::Init takes whatever weapon the session
    // holds at that moment.
    if (playButton->clicked) {
        SilhouetteManager::Get().BeginTransition(3, 1.5f, 0.0f);
        animationDone = false;
        transition = new ScrollTransition;
        auto* play = new StatePlay;
        // Places the flock at once if the worker has finished; otherwise the round shows its
        // loading window and places it later.
        play->Init();
        nextState = play;
        Channel* music = SoundManager::Get().Play(SoundId::AmbientBackground, true, 0.0f);
        // Without a channel there is nothing to fade to, so the music is left as it is.
        if (music != nullptr) {
            ScreenHost::Get().CrossfadeMusic(music, 3.0f);
        }
    } else if (backButton->clicked) {
        animationDone = false;
        transition = new ScrollTransition;
        auto* menu = new StateMenu;
        menu->Init();
        nextState = menu;
        SilhouetteManager::Get().BeginTransition(1, 1.5f, 0.0f);
    }
}

// The x is the button's left edge, and 107.5 is half its width of 215, which centres the name. The
// tag, 22 high and centred at y - 7, reaches from y - 18 to y + 4 and so overlaps the top edge.
void StatePreGame::PlaceWeapon(int i, float x) {
    const float y = RowY(i);
    buttons[i]->SetPosition(x, y);
    icons[i]->SetPosition(x, y);
    priceLabels[i]->SetPosition(x + 16.0f, y + 48.0f);
    nameLabels[i]->SetPosition(x + 107.5f, y - 7.0f);
    nameTags[i]->SetPosition(x + 107.5f, y - 7.0f);
}

void StatePreGame::PlaceBottomButtons(float y) {
    // These x values replace the ones given when the buttons were built: back was made at 32 but
    // stands at 64 from the first call on.
    backButton->SetPosition(64.0f, y);
    playButton->SetPosition(768.0f, y);
}

// The score leads and the two lines keep their distance below it: at the resting y of 20, the last
// round stands at 62 and the round number at 82.
void StatePreGame::PlaceScoreBlock(float y) {
    scoreDisplay->SetPosition(458.0f, y);
    roundText->SetPosition(512.0f, y + 62.0f);
    lastRoundText->SetPosition(512.0f, y + 42.0f);
}

bool StatePreGame::TransitionIn(float dt) {
    if (animationDone) {
        return true;
    }
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    const float y = Approach(backButton->GetPosition().y, kBottomTargetY, s);
    PlaceBottomButtons(y);
    // Ends only on the exact target value, while the tests further down accept anything that has
    // reached or passed it.
    if (y != kBottomTargetY) {
        animationDone = false;
    }

    // The weapon buttons come in at twice the usual rate.
    for (int i = 0; i < kWeaponCount; ++i) {
        const float target = TargetX(i);
        // Only the button's x is read back; the icon, labels and tag get theirs from PlaceWeapon,
        // so moving one of them alone would not last.
        const float x = Approach(buttons[i]->GetPosition().x, target, s, 8.0f);
        PlaceWeapon(i, x);
        if (x < target) {
            animationDone = false;
        }
    }

    const float scoreY = Approach(scoreDisplay->GetPosition().y, 20.0f, s);
    PlaceScoreBlock(scoreY);
    if (scoreY < 20.0f) {
        animationDone = false;
    }
    return animationDone;
}

bool StatePreGame::TransitionOut(float dt) {
    if (animationDone) {
        return true;
    }
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    // The reference lies 10 from the resting place, on the side away from the exit: 638 against
    // 648 here, 299 against 289 for the weapons and 30 against 20 for the score. A new resting
    // place needs its reference moved along with it.
    const float y = RecedeTo(backButton->GetPosition().y, 638.0f, kBottomStartY, s);
    PlaceBottomButtons(y);
    if (y < kBottomStartY) {
        animationDone = false;
    }

    // The weapon buttons leave to the left without holding up the end of the animation.
    for (int i = 0; i < kWeaponCount; ++i) {
        const float reference = 299.0f + 231.0f * static_cast<float>(Column(i));
        PlaceWeapon(i, Recede(buttons[i]->GetPosition().x, reference, s, 8.0f));
    }

    const float scoreY = Recede(scoreDisplay->GetPosition().y, 30.0f, s);
    PlaceScoreBlock(scoreY);
    // The score has to be back at its starting height, so the end waits for the slower of this
    // block and the bottom buttons.
    if (scoreY > kScoreStartY) {
        animationDone = false;
    }

    // After a click on the play button, StatePlay::Init has already selected the weapon while this
    // screen is still leaving, so the crosshair is kept on the mouse from here. The round's
    // TransitionIn then does the same.
    if (Weapon::crosshair != nullptr) {
        const Vector2 mouse = InputManager::Get().GetMousePosition();
        Weapon::crosshair->SetPosition(mouse);
        Weapon::lastCrosshairPosition = mouse;
    }
    return animationDone;
}
