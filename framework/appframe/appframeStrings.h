#pragma once

// Texts of the framework that are compiled in (the rest come from messages.xml by key).
namespace appframeStrings {

inline constexpr char strCannotSaveLogToFile[] = "Nepodařilo se uložit log do souboru!";

// Framework exception and problem reports
inline constexpr char SDoException[] = "Nastala výjímka!";
inline constexpr char EMailSendError[] = "Chyba při odesílání e-mailu!";
inline constexpr char EMailSendAttachmentError[] = "Chyba při odesílání e-mailu!";

// Labels of the problem report, each its own name without the leading E.
inline constexpr char EMessage[] = "Message";
inline constexpr char ESenderClass[] = "SenderClass";
inline constexpr char ESenderName[] = "SenderName";
inline constexpr char EClassName[] = "ClassName";
inline constexpr char EParentClassName[] = "ParentClassName";
inline constexpr char EAddress[] = "Address";
inline constexpr char EAppName[] = "AppName";
inline constexpr char EAppPath[] = "AppPath";
inline constexpr char EAppVer[] = "AppVer";
inline constexpr char EDate[] = "Date";
inline constexpr char EUser[] = "User";
inline constexpr char EComputer[] = "Computer";
inline constexpr char EOperatingSystem[] = "OperatingSystem";
inline constexpr char EModuleName[] = "ModuleName";
inline constexpr char ESourceFile[] = "SourceFile";
inline constexpr char ESourceLine[] = "SourceLine";
inline constexpr char ESourceProc[] = "SourceProc";
inline constexpr char ESourceModule[] = "SourceModule";

// Exception dialog
inline constexpr char SError[] = "Chyba v aplikaci";
inline constexpr char EMantisPostOk[] = "Informace o problému byly úspěšně odeslány.";
inline constexpr char EMantisPostError[] = "Informace o problému nelze odeslat!";

} // namespace appframeStrings
