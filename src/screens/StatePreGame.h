#pragma once

#include <array>

#include "app/State.h"
#include "weapons/WeaponCatalogue.h"

class DrawableObject;
class IUIButton;
class IUINumbers;
class IUIText;

// The weapon shop before every round: the score, the number of the coming round, the points of
// the last round and one button per weapon (buy with score, or select one owned). Start leads to
// the round, back to the main menu. The coming round's spawn points are generated on a worker
// thread meanwhile.
class StatePreGame : public State {
public:
    StatePreGame() = default;
    ~StatePreGame() override;

    // Starts generating the coming round's flock and builds the shop.
    bool Init() override;
    // Buys or selects a clicked weapon; starts the round or goes back to the menu.
    void Update(float dt) override;
    // The weapon buttons slide in from the left, the bottom buttons rise, the score block drops.
    bool TransitionIn(float dt) override;
    // Everything leaves the way it came, speeding up.
    bool TransitionOut(float dt) override;

    // Read access for tests and the scripted runs.
    IUIButton* GetWeaponButton(WeaponId id) const { return buttons[WeaponIndex(id)]; }
    IUIText* GetPriceLabel(WeaponId id) const { return priceLabels[WeaponIndex(id)]; }
    IUIButton* GetPlayButton() const { return playButton; }
    IUIButton* GetBackButton() const { return backButton; }
    IUIText* GetRoundText() const { return roundText; }
    IUIText* GetLastRoundText() const { return lastRoundText; }

private:
    // Gives every weapon button its look (current, owned, unaffordable, for sale) and, when
    // refreshing after a purchase, its disabled flag.
    void ApplyLook(int i, bool refresh);
    // Places weapon button i at (x, its row's y) with its icon and labels.
    void PlaceWeapon(int i, float x);
    void PlaceBottomButtons(float y);
    void PlaceScoreBlock(float y);

    // One of each per weapon, by catalogue index.
    std::array<IUIButton*, kWeaponCount> buttons{};
    std::array<IUIText*, kWeaponCount> priceLabels{};
    std::array<IUIText*, kWeaponCount> nameLabels{};
    std::array<DrawableObject*, kWeaponCount> nameTags{};
    std::array<DrawableObject*, kWeaponCount> icons{};
    IUIButton* playButton = nullptr;
    IUIButton* backButton = nullptr;
    IUIText* roundText = nullptr;
    IUIText* lastRoundText = nullptr;
    IUINumbers* scoreDisplay = nullptr;
};
