#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "app/Types.h"
#include "world/SpawnPosition.h"

// The level: the fixed perches of the town and the generator that turns them into a round's
// spawn points. Perches sit in two lists: available (can still give a spot) and used (points
// already given, full lines). A generation draws random spots, sorts them by x (largest first)
// and sets levelReady; it can run on a worker thread so the shop stays responsive.
//
// Threads: at most one generation runs at a time. While a worker runs it alone owns the perch
// lists and the spawn points; every other operation here first waits for it to end (it takes a
// few milliseconds), and so does the program's exit. The play screen polls IsLevelReady (acquire)
// and only then pops the spawn points. Everything else runs on the main thread.
class Level {
public:
    // The game's level.
    static Level& Get();

    // A separate, empty level (the game uses only Get(); tests build their own). Destroying a
    // level waits for its worker.
    Level() = default;
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Creates the 96 perches of the built-in table, in table order, into available (once per
    // run; later calls do nothing).
    void BuildPositions();
    // BuildPositions on the first call of the run, ResetPositions on every later call.
    void PreparePositions();
    bool ArePositionsBuilt() const { return positionsBuilt; }
    // Makes every perch available again (the last used first, appended in that order), makes
    // the lines forget their spots (keeping them as the last generation's, to stay off them)
    // and empties the spawn points.
    void ResetPositions();
    // One random spot of a random available perch, taking points and full lines out of use;
    // scale -1 when no perch is left.
    SpawnPoint TakeRandomSpawnPoint();
    // Puts every perch back as the table lists them, as if never used: no spot taken, no line
    // remembering an earlier generation. A new game starts from here, so that its flocks depend
    // on its seed alone.
    void RestoreTableOrder();
    // Draws up to count spots on the calling thread (stopping early when the perches run out),
    // sorts them by x, largest first, and sets levelReady. Draws from the calling thread's
    // random sequence as it stands.
    void GenerateSpawnPoints(int count);
    // The same after restarting the calling thread's sequence from seed: exactly the spots that
    // StartGeneration(count, seed) makes from the same perches.
    void GenerateSpawnPoints(int count, unsigned int seed);
    // Clears levelReady and runs GenerateSpawnPoints(count, seed) on a new worker thread (after
    // waiting for any earlier one): the worker seeds its own thread's sequence before it draws,
    // so the spots depend on the seed and the perches only, never on timing. The game passes a
    // number drawn from the main thread's sequence, one per round.
    void StartGeneration(int count, unsigned int seed);
    // Waits until a running worker has finished; returns at once when none runs.
    void WaitForGeneration();
    // Whether the last generation has finished (acquire: its spawn points are then visible).
    bool IsLevelReady() const { return levelReady.load(std::memory_order_acquire); }
    // Removes and returns the spawn point with the smallest x; scale -1 when none is left.
    SpawnPoint PopSpawnPoint();

    // A spawn point in level coordinates placed on screen for the given strip scroll.
    static SpawnPoint ToScreen(SpawnPoint levelPoint, float scroll);

    // Read access for inspection; each waits for a running worker first.
    const std::vector<std::unique_ptr<SpawnPosition>>& GetAvailable();
    const std::vector<std::unique_ptr<SpawnPosition>>& GetUsed();
    const std::vector<SpawnPoint>& GetSpawnPoints();

private:
    // The bodies of TakeRandomSpawnPoint and GenerateSpawnPoints, without waiting (the worker
    // runs these).
    SpawnPoint DrawSpawnPoint();
    void Generate(int count);
    // Moves the available perch at index i to the end of used.
    void RetirePerch(std::size_t i);

    std::vector<std::unique_ptr<SpawnPosition>> available;
    std::vector<std::unique_ptr<SpawnPosition>> used;
    std::vector<SpawnPoint> spawnPoints;
    std::atomic<bool> levelReady{false};
    bool positionsBuilt = false;
    // The running or finished-but-not-joined worker; touched by the main thread only.
    std::thread worker;
};
