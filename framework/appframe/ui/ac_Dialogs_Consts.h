/*
 * Holds the dialogs' wording, mostly Czech, as constants that several sources can include without
 * clashing definitions. The exception form decodes the ones it shows with QString::fromUtf8, so
 * accented letters need this file to stay in UTF-8.
 */
#pragma once

// Captions and texts of the message, input and exception dialogs.
namespace ac_Dialogs_Consts {

inline constexpr char SMsgDlgWarning[] = "Varování";
inline constexpr char SMsgDlgError[] = "Chyba";
inline constexpr char SMsgDlgInformation[] = "Informace";
inline constexpr char SMsgDlgConfirm[] = "Potvrzení";

// In a Qt button text an ampersand makes the next letter the Alt shortcut, as Alt+A for "&Ano".
inline constexpr char SMsgDlgYes[] = "&Ano";
inline constexpr char SMsgDlgNo[] = "&Ne";
inline constexpr char SMsgDlgOK[] = "&OK";
inline constexpr char SMsgDlgCancel[] = "&Zrušit";
inline constexpr char SMsgDlgAbort[] = "Přerušit";
inline constexpr char SMsgDlgRetry[] = "Opakovat";
inline constexpr char SMsgDlgIgnore[] = "Ignorovat/Nedbat";
inline constexpr char SMsgDlgAll[] = "Vše";
inline constexpr char SMsgDlgNoToAll[] = "Ne všem";
inline constexpr char SMsgDlgYesToAll[] = "Ano všem";
inline constexpr char SMsgDlgHelp[] = "Ná&pověda";

inline constexpr char SUnHandledError[] = "Došlo k neočekávané chybě v aplikaci!";
// The exception form appends the error text directly, hence the blank at the end.
inline constexpr char SErrorText[] = "Stručný popis chyby: ";
inline constexpr char SExceptionInformations[] =
    "Omlouváme se za vzniklé potíže. O chybě byl vytvořen podrobný protokol.\n"
    "Jeho zasláním nám pomůžete tuto chybu rychleji odstranit.";
inline constexpr char SDetailReport[] = "Pro zobrazení protokolu o chybě klikněte zde.";
// This shortcut letter, N, must differ from the O of SSend, as both buttons stand in one dialog.
inline constexpr char SDontSend[] = "&Neodesílat";
inline constexpr char SSend[] = "&Odeslat protokol o problému";
inline constexpr char SDetailReportFormCaption[] = "Protokol o chybě";
inline constexpr char SOKButton[] = "&OK";
inline constexpr char SCannotOpenClipboard[] = "Cannot open clipboard";

} // namespace ac_Dialogs_Consts
