/*
 * Holds user-visible messages and captions as plain char arrays, shared as one copy by the code
 * that includes them. The Czech texts contain non-ASCII letters, so a conversion to QString has to
 * use the encoding the literals were compiled in; Latin-1 would garble them. %1 and %2 are places
 * to be filled in before a text is shown.
 */
#pragma once

// Compiled-in texts of the stored reports, their folders and icons, and of running them.
namespace appframeStrings {

inline constexpr char EReportsTransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char EReportsIndexOutOfRange[] = "Index je mimo povolený rozsah!";
inline constexpr char EReportsNotActive[] = "Komponenta reports není aktivní!";
inline constexpr char EReportsComponentNotActive[] = "%1 není aktivní";
inline constexpr char EReportFolderExists[] = "Složka s názvem %1 již v této větvi existuje!";
inline constexpr char EReportFolderNameEmpty[] = "Název složky není definován!";
inline constexpr char EReportFolderMoveFailed[] = "Nepodařilo se přesunout složku!";
inline constexpr char EReportFolderIntoItself[] =
    "Složku nelze přesunout do ní samotné ani do její podsložky.";
inline constexpr char EReportIconsReadFailed[] = "Nepodařilo se načíst ikony tiskových sestav!";
inline constexpr char EReportReadFailed[] = "Nepodařilo se načíst sestavu!";
inline constexpr char EReportQueriesReadFailed[] = "Nepodařilo se načíst dotazy sestavy!";
inline constexpr char EReportDataFailed[] = "Nepodařilo se načíst data tiskové sestavy!";
inline constexpr char EReportQueryNotSelect[] =
    "Dotaz \"%1\" tiskové sestavy musí být jediný příkaz SELECT (nebo WITH … SELECT): sestava data jen čte.";
// A SELECT can still step a generator, and in Firebird a rollback does not take that step back.
inline constexpr char EReportQueryStepsSequence[] =
    "Dotaz \"%1\" tiskové sestavy posouvá generátor (%2): sestava data jen čte.";
inline constexpr char EReportNoEditRight[] = "Nemáte právo upravovat tiskovou sestavu \"%1\"!";
inline constexpr char ReportSaveChanges[] = "Chcete uložit změny?";
// The ampersand makes the letter after it the button's shortcut key in Qt.
inline constexpr char ReportDesignButton[] = "Ná&vrh...";
inline constexpr char ReportDesignHint[] = "Upravit sestavu v návrháři";
inline constexpr char ReportParametersCaption[] = " Parametry tiskové sestavy [ %1 ]";
inline constexpr char ReportDefaultName[] = "report";
inline constexpr char ReportFolderDefaultName[] = "Složka";

} // namespace appframeStrings
