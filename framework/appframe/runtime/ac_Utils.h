#pragma once

#include "core/Variant.h"
#include "fb/SystemAccount.h"

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <optional>

class QFileInfo;
class QIODevice;

// Names of columns read by name from result sets.
inline constexpr char csActive[] = "ACTIVE";
inline constexpr char csCaption[] = "CAPTION";
inline constexpr char csCislo_Dokladu[] = "CISLO_DOKLADU";
inline constexpr char csDatum[] = "DATUM";
inline constexpr char csDatum_Aktivovano[] = "DATUM_AKTIVOVANO";
inline constexpr char csDatum_Aktivovano_B[] = "DATUM_AKTIVOVANO_B";
inline constexpr char csDatum_Aktivovano_U[] = "DATUM_AKTIVOVANO_U";
inline constexpr char csDatum_Kontrolovano[] = "DATUM_KONTROLOVANO";
inline constexpr char csDatum_Porizeno[] = "DATUM_PORIZENO";
inline constexpr char csDatum_Uzavreno[] = "DATUM_UZAVRENO";
inline constexpr char csDatum_Zarazeno[] = "DATUM_ZARAZENO";
inline constexpr char csDatumVytvoreni[] = "DATUM_VYTVORENI";
inline constexpr char csDescription[] = "DESCRIPTION";
inline constexpr char csID[] = "ID";
inline constexpr char csIDBook[] = "ID_KNIHY";
inline constexpr char csIDCompany[] = "ID_COMPANY";
inline constexpr char csIDFolder[] = "ID_FOLDER";
inline constexpr char csIDGroup[] = "ID_GROUP";
inline constexpr char csIDIcon[] = "ID_ICON";
inline constexpr char csIDParent[] = "ID_PARENT";
inline constexpr char csIDPeriod[] = "ID_OBDOBI";
inline constexpr char csIDPolozkyUtvaru[] = "ID_POLOZKY_UTVARU";
inline constexpr char csIDRecord[] = "ID_RECORD";
inline constexpr char csIDReference[] = "ID_REFERENCE";
inline constexpr char csIDReferencePrim[] = "ID_REFERENCE_PRIM";
inline constexpr char csIDSELECTION[] = "ID_SELECTION";
inline constexpr char csIDUtvaru[] = "ID_UTVARU";
inline constexpr char csKodNazevPolozky[] = "POLOZKA_KOD_NAZEV";
inline constexpr char csKodNazevUtvaru[] = "UTVAR_KOD_NAZEV";
inline constexpr char csKodPolozky[] = "KOD_POLOZKY";
inline constexpr char csKodUtvaru[] = "KOD_UTVARU";
inline constexpr char csMode[] = "MODE";
inline constexpr char csModified[] = "MODIFIED";
inline constexpr char csName[] = "NAME";
inline constexpr char csNazevPolozky[] = "NAZEV_POLOZKY";
inline constexpr char csNazevUtvaru[] = "NAZEV_UTVARU";
inline constexpr char csParamaters[] = "PARAMETERS";
inline constexpr char csPlne_Cislo_Dokladu[] = "PLNE_CISLO_DOKLADU";
inline constexpr char csReport[] = "REPORT";
inline constexpr char csResult[] = "RESULT";
inline constexpr char csRoleName[] = "ROLE_NAME";
inline constexpr char csSchvaleno[] = "SCHVALENO";
inline constexpr char csSize[] = "SIZE";
inline constexpr char csState[] = "STAV_ZAZNAMU";
inline constexpr char csSystem[] = "SYSTEM";
inline constexpr char csTableName[] = "TABLE_NAME";
inline constexpr char csType[] = "TYPE";
inline constexpr char csUserName[] = "USER_NAME";
inline constexpr char csValue[] = "VALUE";
inline constexpr char csVytvoril[] = "VYTVORIL";

// Names of stored-procedure input parameters: "A" and the column name.
inline constexpr char csACaption[] = "ACAPTION";
inline constexpr char csACislo_Dokladu[] = "ACISLO_DOKLADU";
inline constexpr char csADatum[] = "ADATUM";
inline constexpr char csADatum_Aktivovano[] = "ADATUM_AKTIVOVANO";
inline constexpr char csADatum_Aktivovano_B[] = "ADATUM_AKTIVOVANO_B";
inline constexpr char csADatum_Aktivovano_U[] = "ADATUM_AKTIVOVANO_U";
inline constexpr char csADatum_Kontrolovano[] = "ADATUM_KONTROLOVANO";
inline constexpr char csADatum_Porizeno[] = "ADATUM_PORIZENO";
inline constexpr char csADatum_Uzavreno[] = "ADATUM_UZAVRENO";
inline constexpr char csADatum_Zarazeno[] = "ADATUM_ZARAZENO";
inline constexpr char csADescription[] = "ADESCRIPTION";
inline constexpr char csAID[] = "AID";
inline constexpr char csAIDBook[] = "AID_KNIHY";
inline constexpr char csAIDCompany[] = "AID_COMPANY";
inline constexpr char csAIDFolder[] = "AID_FOLDER";
inline constexpr char csAIDICON[] = "AID_ICON";
inline constexpr char csAIDParent[] = "AID_PARENT";
inline constexpr char csAIDPeriod[] = "AID_OBDOBI";
inline constexpr char csAIDPolozkyUtvaru[] = "AID_POLOZKY_UTVARU";
inline constexpr char csAIDRecord[] = "AID_RECORD";
inline constexpr char csAIDReference[] = "AID_REFERENCE";
inline constexpr char csAIDUtvaru[] = "AID_UTVARU";
inline constexpr char csAName[] = "ANAME";
inline constexpr char csAPlne_Cislo_Dokladu[] = "APLNE_CISLO_DOKLADU";
inline constexpr char csAResult[] = "ARESULT";
inline constexpr char csARoleName[] = "AROLE_NAME";
inline constexpr char csASchvaleno[] = "ASCHVALENO";
inline constexpr char csAState[] = "ASTAV_ZAZNAMU";
inline constexpr char csATableName[] = "ATABLE_NAME";
inline constexpr char csAType[] = "ATYPE";
inline constexpr char csAUserName[] = "AUSER_NAME";
inline constexpr char csAValue[] = "AVALUE";
inline constexpr char csAID_Selection[] = "AID_SELECTION";

// Background of required input fields, and of fields that will become required.
inline const QColor clRequiredColor{252, 236, 205};
inline const QColor clFutureRequiredColor{204, 255, 204};

// Time, number and text routines

enum TRoundTimeType
{
    rtMinute,
    rtFiveMinute,
    rtTenMinute,
    rtQuaterHour,
    rtHalfHour,
    rtHour
};

// Rounds a time of day; minute steps round half to even; past 23 hours gives 23:59:59.
QTime RoundTime(QTime time, TRoundTimeType kind);
// Total hours and minutes of a duration in days ("36:00"); empty for a value that is no number.
QString GetFormatTimeAsHourMinute(double days);
// "1023 bajtů", "1,50 KB", "2,00 MB", "1,00 GB".
QString BytesToWords(quint32 size);

bool GetBit(quint32 value, int bit);
quint32 SetBit(quint32 value, int bit, bool on);
quint64 Shl64(int bit);
bool GetBit64(quint64 mask, int bit);
quint64 SetBit64(quint64 mask, int bit, bool on);
// A 64-bit rights mask from decimal text, unsigned ("9223372036854775808" for bit 63 alone) or as
// the signed value the database keeps ("-9223372036854775808"); none for any other text.
std::optional<quint64> RightsMaskFromText(const QString& text);
// The mask as the decimal text the database takes: that of the signed value ("-1" for all bits).
QString RightsMaskToText(quint64 mask);

QString AddSpaceToStart(const QString& text);
QString AddSpaceToEnd(const QString& text);
QString AddSpaceToBoundary(const QString& text);
QString UpCaseFirst(const QString& text);
void AllTrim(QString& text);
// Appends the pieces between separators (the list is not cleared) and returns the list.
QStringList& BreakApart(const QString& text, const QString& separator, QStringList& list);
QString PutTogether(const QStringList& list, const QString& separator);
bool IsNumber(const QString& text);
QString ValidateIdent(const QString& text);
QString DotToPoint(const QString& text);

// Czech birth numbers (rodné číslo)

// The birth date, or a null date when the number is invalid. With correctFutureDates a date
// after today is moved 100 years back.
QDate BirthdayFromRC(const QString& number, bool correctFutureDates);
bool ValidateRodCis(const QString& number);

// Files, folders, processes and the desktop

// Adds a trailing "/" unless the text is empty or has one.
QString NormalDir(const QString& folder);
// Removes a trailing "/" unless the text is shorter than 2 characters ("/" stays).
QString RemoveBackSlash(const QString& folder);
QString GetTempDir();
// Creates a new empty file "~XXXXXX" + extension in the temporary folder atomically and gives
// its name; the caller removes it. Raises EacException when no file can be created.
QString GetTempFile(const QString& extension);
// Raises EacException when the file cannot be opened.
qint64 FileSizeByName(const QString& fileName);
bool CanWriteToFile(const QString& fileName);
// Deletes the files matching a mask such as "/path/*.tmp"; False when none matches or one fails.
bool DeleteFiles(const QString& fileMask);
bool DeleteFilesEx(const QStringList& fileMasks);
// Folders whose content must never be wiped or overwritten wholesale: none given, the root,
// the user's home folder and every folder above it.
bool IsProtectedFolder(const QString& folder);
// Deletes a folder's content (and the folder itself when asked); False for a protected folder.
bool ClearDir(const QString& folder, bool removeFolder);
bool DeleteToRecycleBin(const QString& fileName);
bool DeleteFileToRecykleBin(const QString& fileName);
// Copies the content of a folder into another, creating folders and replacing files. False
// when either folder is protected.
bool MoveFolderContent(const QString& source, const QString& destination);
// 0 on success.
int RenameDir(const QString& oldName, const QString& newName);
// The program registered to open a document of this type; empty when none.
QString FindExecutabeApp(const QString& documentFileName);
// The small icon of a file type (the file need not exist).
QIcon GetShellIcon(const QString& fileNameOrExtension);
// The program's data (databases, backups, logs) is its owner's: a folder the program makes is for
// the owner alone; a folder that the owner shares with a group on purpose (writable by the group or
// set-group-ID) stays shared with that group; nobody else gets in. False when that cannot be made so.
bool MakePrivateFolder(const QString& folder);
// Read and write for the owner of the file alone, and for the group when its folder is shared so.
bool RestrictFileAccess(const QString& file);
// Starts a program detached with its arguments, or opens a document with its application.
bool StartApp(const QString& file, const QStringList& arguments = {}, const QString& workingFolder = {});
// Runs a program and waits for its end; its exit code, -1 when it cannot start or crashes.
int WinExecAndWait(const QString& program, const QStringList& arguments = {});

// Database accounts

using kis::fb::DefaultSystemPassword;
using kis::fb::IsOwnerOnlyFile;
using kis::fb::SystemAdmin;
using kis::fb::SystemPasswordFileName;
using kis::fb::SystemPasswordVariable;
// The installation's administrator password (kis::fb::SystemPassword); a password file that others
// may read is named in the log.
QString SystemPassword();
bool IsSystemUser(const QString& userName);
bool CheckUserName(const QString& text);
bool CheckPassword(const QString& text);

// Pictures

enum class TGraphicClass
{
    Jpeg,
    Metafile,
    Png,
    Bitmap,
    Icon
};

// A picture the databases keep (a person's photo, a firm's or a company's logo) holds at most this
// many bytes; the databases refuse a larger one.
constexpr qint64 MaxPictureBytes = 4 * 1024 * 1024;
// The picture of a file the user chose: its bytes when the file holds a picture within
// MaxPictureBytes; nullopt and the Czech reason (naming the file) when it is larger (not read), not
// readable or no picture.
std::optional<QByteArray> ReadPictureFile(const QString& fileName, QString& error);

// The picture format from the first bytes; nullopt when unknown (GIF included).
std::optional<TGraphicClass> DetectGraphicClass(const kis::Variant& blob);
std::optional<TGraphicClass> DetectGraphicClass(QIODevice* stream);
