#include "world/WorldSetup.h"

#include <string>

#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/Level.h"
#include "world/SilhouetteManager.h"

namespace {

constexpr int kPieceCount = 6;
constexpr int kCrowPool = 500;
// Every town piece uses the same part of its texture: one pixel in from the left edge.
constexpr Rect kPieceSource{1.0f, 0.0f, 1022.0f, 768.0f};

}  // namespace

bool SetupWorld() {
    SilhouetteManager& silhouettes = SilhouetteManager::Get();
    silhouettes.Clear();
    bool loaded = true;
    for (int i = 0; i < kPieceCount; ++i) {
        const std::u16string name =
            u"Graphics/Siluett" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".png";
        loaded = silhouettes.AddPiece(name, kPieceSource) && loaded;
    }
    silhouettes.ResetView();
    silhouettes.Update(0.0f);

    CrowManager::Get().Init(kCrowPool);
    FeatherManager::Get();

    Level::Get().PreparePositions();
    return loaded;
}
