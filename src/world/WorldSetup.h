#pragma once

// Builds the shared game world at start-up: the six-piece town strip (shown on piece 1), the
// pool of 500 crows, the feather pool, and the perch table (registered on the first call of the
// run, reset on later calls). Needs the graphics engine started. False when a town texture
// could not be loaded (the loader has logged it and set the engine's textureLoadFailed flag).
bool SetupWorld();
