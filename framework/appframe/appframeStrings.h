/*
 * Holds fixed Czech and English texts as UTF-8 character arrays, with Text to turn one into a
 * QString. Some carry the markers %1 and %2, which QString::arg fills after the conversion:
 * Text(EDBForeignKey).arg("FIRMA") names the table FIRMA between the quotes. What a marker stands
 * for differs from text to text, so a changed wording must keep its markers. The constants are
 * inline, so the header can be included in many source files without duplicate definitions.
 */
#pragma once

// Texts of the framework that are compiled in (the rest come from messages.xml by key).
#include <QString>

namespace appframeStrings {

// A compiled-in text as a string.
inline QString Text(const char* utf8)
{
    // The bytes must be read as UTF-8, since a letter such as "ř" takes two of them and a Latin-1
    // conversion would show two wrong characters. The argument has to end with a zero byte, as the
    // arrays below do.
    return QString::fromUtf8(utf8);
}

// There is no marker for the file name, so a caller that wants to show it has to add it to the
// text.
inline constexpr char strCannotSaveLogToFile[] = "Nepodařilo se uložit log do souboru!";

// Framework exception and problem reports
inline constexpr char SDoException[] = "Nastala výjimka!";
inline constexpr char strCannotWorkWithProperty[] = "You cannot read from or write into this property!";
// The marker takes the name of the table that still uses the record; the quotes around it are part
// of the text, so the name is passed without any.
inline constexpr char EDBForeignKey[] = "Záznam je využíván v tabulce \"%1\"!";
// Here the marker is a table, while in the next text it is a field. The two look alike, and
// swapping them would give a sentence that reads well but names the wrong thing.
inline constexpr char EDBUniqueKey[] = "Hodnota pole v tabulce %1 musí být jedinečná!";
inline constexpr char EDBFieldUniqueKey[] = "Hodnota pole %1 musí být jedinečná!";
// The marker takes the name of the database object the user has no right to, again without quotes
// of its own.
inline constexpr char EDBUserHasntPrivileg[] =
    "Přihlášený uživatel nemá právo k databázovému objektu \"%1\"!";
// This wording comes back below under the names of other components. Each constant is separate, so
// changing the text here leaves the others as they are.
inline constexpr char ETransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char EDatabaseNotConnected[] = "Database is not connected!";

inline constexpr char ESettingNotActive[] = "Setting component is not active!";
inline constexpr char ESettingTransactionNotAssigned[] = "Transaction is not assigned!";
// The saving and deleting texts have no marker for a cause; the reason for the failure has to be
// reported by other means, such as the log.
inline constexpr char ESettingSavingFailed[] = "An error occured during saving the value!";
inline constexpr char ESettingDeletingFailed[] = "An error occured during deleting the value!";
// Unlike the index texts of documents and notations, this one has no %1. Calling arg on it would
// leave the text unchanged and make Qt print a warning about a missing argument.
inline constexpr char ESettingIndexOutOfRange[] = "Index out of range!";

inline constexpr char EStatesNotActive[] = "Componenta States není aktivní!";
inline constexpr char EStatesTransactionNotAssigned[] = "Transaction is not assigned.";
inline constexpr char EStatesErrorReading[] = "Chyba při načítání stavů dokladů!";
// The marker takes the table whose document states have no parameters set, so the user learns
// which table to set up.
inline constexpr char EStatesOptionsNotSet[] = "Nejsou nastaveny parametry stavů dokladů k tabulce %1!";
// A caption, not a message: it has no marker and no closing punctuation.
inline constexpr char csRecordState[] = "Stav záznamu";

// A query the user waits for and stops
inline constexpr char SQueryWaitCaption[] = "Načítání dat";
// The text names the button "Přerušit" and the Esc key. If the button gets another caption or the
// key stops working, this sentence must change with it.
inline constexpr char SQueryWaitText[] =
    "Databáze zpracovává dotaz. Přerušit jej můžete tlačítkem Přerušit nebo klávesou Esc.";
// Two stages of one stop: this text says that the query is still being interrupted, the next one
// that loading has been interrupted.
inline constexpr char SQueryStopping[] = "Dotaz se přerušuje...";
inline constexpr char SQueryCancelled[] = "Načítání dat bylo přerušeno.";

// Attached documents
inline constexpr char EDocumentsIndexOutOfRange[] = "Index %1 out of range!";
inline constexpr char EDocumentsNotActive[] = "Documents component is not active!";
inline constexpr char EDocumentsTransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char EDocumentsWriteError[] = "An error occured during saving the document!";
inline constexpr char EDocumentsReadError[] = "An error occured during read the document!";
inline constexpr char EDocumentsDeletingFailed[] = "An error occured during deleting the value!";
// Speaks of a record without a reference identity, to which no document can be attached;
// ENotationsNotSet says the same for notations, so the two are best kept alike.
inline constexpr char EDocumentsNotSet[] = "Dokumenty nelze přiřadit: záznam nemá referenční identitu!";
// %1 is the file and %2 the reason. Pass both in one call, arg(file, reason): with two chained
// calls a file named "a%2.txt" would get the reason put into its name.
inline constexpr char EDocumentsFileNotRead[] = "Soubor %1 nelze přečíst: %2";
// %1 is the document's name and %2 the path of its temporary copy, which stands on a line of its
// own so that a long path stays readable. The last sentence quotes the command "Uložit jako..", so
// it has to match the caption of that command.
inline constexpr char SDocumentNoViewer[] =
    "Dokument \"%1\" nelze otevřít: v systému není program, který by tento typ souboru zobrazil.\n"
    "Dokument je dočasně uložen v souboru\n%2\nTrvale jej uložíte příkazem \"Uložit jako..\".";
// A question, so it needs a box that offers a choice; the marker takes the document's name.
inline constexpr char SDocumentRunConfirmation[] =
    "Dokument \"%1\" je spustitelný soubor nebo skript. Opravdu jej chcete otevřít?";

// Notations
inline constexpr char ENotationsIndexOutOfRange[] = "Index %1 out of range.";
// The marker takes the index that was asked for. The text is the same as for notations, so the
// message alone does not show which of the two lists was meant.
inline constexpr char ENotationTypesIndexOutOfRange[] = "Index %1 out of range.";
inline constexpr char ENotationsNotActive[] = "Notations component is not active.";
inline constexpr char ENotationsTransactionNotAssigned[] = "Transaction is not assigned.";
inline constexpr char ENotationsDeletingFailed[] = "An error occured during deleting the value.";
inline constexpr char ENotationsNotSet[] = "Poznámky nelze přiřadit: záznam nemá referenční identitu!";
// This and the next two are bare captions without markers.
inline constexpr char csNotationValue[] = "Poznámka";
inline constexpr char csNotationCreated[] = "Vytvořeno";
inline constexpr char csNotationType[] = "Typ";

// Companies and company databases
inline constexpr char ECompanyReadError[] = "Chyba při načítání seznamu firem!";
inline constexpr char ECompanyActivateError[] = "Chyba při aktivaci seznamu firem!";
inline constexpr char ECompanyInsertError[] = "Chyba při ukládání firmy!";
inline constexpr char ECompanyUpdateError[] = "Chyba při ukládání změny firmy!";
inline constexpr char ECompanyDeleteError[] = "Chyba při mazání firmy!";
// Means that no such company was found, which differs from ECompanyReadError, where the list
// itself could not be read.
inline constexpr char ECompanyNotFoundError[] = "Firma nenalezena!";
inline constexpr char ECompanyDatabaseInsertError[] = "Chyba při ukládání databáze!";
inline constexpr char ECompanyDatabaseUpdateError[] = "Chyba při ukládání změny databáze!";
inline constexpr char ECompanyDatabaseDeleteError[] = "Chyba při mazání databáze!";
// The counterpart of ECompanyNotFoundError for a company's database.
inline constexpr char ECompanyDatabaseNotFoundError[] = "Databáze nenalezena!";

// Company information, contacts and logos
inline constexpr char ECompanyInfoActivateError[] = "Chyba při aktivaci infa firmy!";
inline constexpr char ECompanyInfoInsertError[] = "Chyba při ukládání kontaktu!";
inline constexpr char ECompanyInfoUpdateError[] = "Chyba při ukládání změny infa firmy!";
inline constexpr char ECompanyInfoDeleteError[] = "Chyba při mazání kinfa firmy!";
inline constexpr char ECompanyInfoPhoneInsertError[] = "Chyba při ukládání telefonu!";
inline constexpr char ECompanyInfoPhoneUpdateError[] = "Chyba při ukládání změny telefonu!";
inline constexpr char ECompanyInfoPhoneDeleteError[] = "Chyba při mazání telefonu!";
inline constexpr char ECompanyInfoPhoneExistError[] = "Telefon nenalezen!";
inline constexpr char ECompanyInfoPhoneNotFoundError[] = "Telefon nenalezen!";
inline constexpr char ECompanyInfoMailInsertError[] = "Chyba při ukládání mailu!";
inline constexpr char ECompanyInfoMailUpdateError[] = "Chyba při ukládání změny mailu!";
inline constexpr char ECompanyInfoMailDeleteError[] = "Chyba při mazání mailu!";
inline constexpr char ECompanyInfoMailExistError[] = "Mail nenalezen!";
inline constexpr char ECompanyInfoMailNotFoundError[] = "Mail nenalezen!";
inline constexpr char ECompanyInfoFaxInsertError[] = "Chyba při ukládání faxu!";
inline constexpr char ECompanyInfoFaxUpdateError[] = "Chyba při ukládání změny faxu!";
inline constexpr char ECompanyInfoFaxDeleteError[] = "Chyba při mazání faxu!";
inline constexpr char ECompanyInfoFaxExistError[] = "Fax nenalezen!";
inline constexpr char ECompanyInfoFaxNotFoundError[] = "Fax nenalezen!";
inline constexpr char ECompanyInfoLogoAddError[] = "Chyba při přidání loga!";
inline constexpr char ECompanyInfoLogoInsertError[] = "Chyba při ukládání loga!";
inline constexpr char ECompanyInfoLogoUpdateError[] = "Chyba při ukládání změny loga!";
inline constexpr char ECompanyInfoLogoDeleteError[] = "Chyba při mazání loga!";
// Reports a logo name that is already taken, so the user can mend it by choosing another name,
// unlike the failed operations above.
inline constexpr char ECompanyInfoLogoNameExists[] = "Název loga již existuje!";
inline constexpr char EContactTypeActivateError[] = "Chyba při aktivaci typu kontaktu";
inline constexpr char EContactTypeInsertError[] = "Chyba při ukládání typu kontaktu!";
inline constexpr char EContactTypeUpdateError[] = "Chyba při ukládání změny typu kontaktu!";
inline constexpr char EContactTypeDeleteError[] = "Chyba při mazání typu kontaktu!";

// Accounting periods and segments
inline constexpr char EPeriodsReadError[] = "Chyba při načítání období!";
inline constexpr char EPeriodDeleteError[] = "Chyba při mazání období!";
inline constexpr char EPeriodUpdateError[] = "Chyba při ukládání období!";
inline constexpr char EPeriodSegmentsReadError[] = "Chyba při načítání členění období!";
inline constexpr char EPeriodSegmentDeleteError[] = "Chyba při mazání členění období!";
inline constexpr char EPeriodSegmentUpdateError[] = "Chyba při ukládání členění období!";
// Means "all" and is a caption, not an error, in spite of the leading E. It must not be shown in
// an error box.
inline constexpr char EPeriodsAll[] = "Vše";

// Organisational units
inline constexpr char EUnitsReadError[] = "Chyba při načítání útvarů!";
inline constexpr char EUnitItemsReadError[] = "Chyba při načítání položek!";
inline constexpr char EUnitsActivationError[] = "Chyba při aktivaci útvarů!";
inline constexpr char EUnitsUnitCreateError[] = "Chyba při vytváření útvaru!";
inline constexpr char EUnitItemsItemCreateError[] = "Chyba při vytváření položky!";
inline constexpr char EUnitsUnitNotExist[] = "Odpovídající útvar neexistuje!";
// Says that the rights of a record are not a valid number, so it concerns the stored or entered
// value and not a failed reading.
inline constexpr char EUnitsRightsInvalid[] = "Oprávnění záznamu nejsou platné číslo!";

// Reference rights
inline constexpr char EIDCompanyNotAssigned[] = "Company is not assigned!";
inline constexpr char EReferencesRightsTransactionNotAssigned[] = "Transaction is not assigned!";
inline constexpr char EReferenceRightsNotAssigned[] = "ReferenceRights object is not assigned!";

// Books and number series
inline constexpr char EBooksCannotInsert[] = "Can't insert records!";
inline constexpr char EBooksCannotDelete[] = "Can't delete records!";
inline constexpr char EBooksReadError[] = "Chyba při načítání knih!";
inline constexpr char EBookTypesReadError[] = "Chyba při načítání typů knih!";
inline constexpr char EBookDetailsReadError[] = "Chyba při načítání detailů knih!";
inline constexpr char EBooksUpdateError[] = "Chyba při ukládání knihy!";
inline constexpr char EBookTypesUpdateError[] = "Chyba při ukládání typu knihy!";
inline constexpr char EBookDetailsUpdateError[] = "Chyba při ukládání detailu knihy!";
// The additional properties of a book have their own reading and saving texts, apart from those of
// the book, its type and its details, so the user can tell which part failed.
inline constexpr char EBooksAdditionalPropertiesReadError[] =
    "Chyba při načítání přidaných vlastností knihy!";
inline constexpr char EBooksAdditionalPropertiesUpdateError[] =
    "Chyba při ukládání přidaných vlastností knihy!";
inline constexpr char EBooksActivationError[] = "Chyba při aktivaci knih!";
// A caption for "all", like EPeriodsAll but a separate constant, so either can be reworded alone.
inline constexpr char EBooksAll[] = "Vše";

inline constexpr char EMailSendError[] = "Chyba při odesílání e-mailu!";
// Reads the same as EMailSendError, so only the constant used in the code tells the two cases
// apart.
inline constexpr char EMailSendAttachmentError[] = "Chyba při odesílání e-mailu!";

// Labels of the problem report, each its own name without the leading E.
inline constexpr char EMessage[] = "Message";
// The labels are plain ASCII names without spaces or markers; the value belonging to a label has
// to be put beside it by the caller.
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
// This text and the next give the two outcomes of sending a problem report. Neither has a marker,
// so the failure text cannot carry a reason.
inline constexpr char EMantisPostOk[] = "Informace o problému byly úspěšně odeslány.";
inline constexpr char EMantisPostError[] = "Informace o problému nelze odeslat!";

} // namespace appframeStrings
