#pragma once

// Texts of the framework that are compiled in (the rest come from messages.xml by key).
namespace appframeStrings {

inline constexpr char strCannotSaveLogToFile[] = "Nepodařilo se uložit log do souboru!";
inline constexpr char SDoException[] = "Nastala výjímka!";

} // namespace appframeStrings
