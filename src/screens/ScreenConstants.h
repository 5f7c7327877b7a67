#pragma once

// Names shared by the screens.
inline constexpr const char16_t* kUiFont = u"Graphics/FranklinGothicDemiCond18";
// The picture of every screen's image buttons (English labels).
inline constexpr const char16_t* kMenuButtonsTexture = u"Graphics/MenyKnapparEN.png";
inline constexpr const char16_t* kTitleTexture = u"Graphics/TitleEN.png";
