#pragma once

// The help pages of the framework's own window kinds: a list or an editor that names no page of
// its own shows the one about working in such a window.
inline constexpr int GridFormHelpContext = 8010;
inline constexpr int EditFormHelpContext = 8020;
