#pragma once

// The framework's shared Czech texts.
inline constexpr char csNoData[] = "Nejsou data k zobrazení";
// Check boxes show these instead of "True" and "False".
inline constexpr char csTrueText[] = "Ano";
inline constexpr char csFalseText[] = "Ne";
