#pragma once

// Texts of the framework that are compiled in (the rest come from messages.xml by key).
namespace appframeStrings {

inline constexpr char strCannotSaveLogToFile[] = "Nepodařilo se uložit log do souboru!";
inline constexpr char SDoException[] = "Nastala výjímka!";
inline constexpr char strCannotWorkWithProperty[] = "You cannot read from or write into this property!";
inline constexpr char EDBForeignKey[] = "Záznam je využíván v tabulce \"%1\"!";
inline constexpr char EDBUniqueKey[] = "Hodnota pole v tabulce %1 musí být jedinečná!";
inline constexpr char EDBFieldUniqueKey[] = "Hodnota pole %1 musí být jedinečná!";
inline constexpr char EDBUserHasntPrivileg[] =
    "Přihlášený uživatel nemá právo k databázovému objektu \"%1\"!";
inline constexpr char ETransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char EDatabaseNotConnected[] = "Database is not connected!";

inline constexpr char ESettingNotActive[] = "Setting component is not active!";
inline constexpr char ESettingTransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char ESettingSavingFailed[] = "An error occured during saving the value!";
inline constexpr char ESettingDeletingFailed[] = "An error occured during deleting the value!";
inline constexpr char ESettingIndexOutOfRange[] = "Index out of range!";

inline constexpr char EStatesNotActive[] = "Componenta States není aktivní!";
inline constexpr char EStatesTransactionNotAssigned[] = "Transaction is not assigned.";
inline constexpr char EStatesErrorReading[] = "Chyba při načítání stavů dokladů!";
inline constexpr char EStatesOptionsNotSet[] = "Nejsou nastaveny parametry stavů dokladů k tabulce %1!";
inline constexpr char csRecordState[] = "Stav záznamu";

} // namespace appframeStrings
